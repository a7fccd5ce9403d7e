/*
 * Turns the command line into one run of the program: Qt parses it, main refuses combinations that
 * do not belong together, and a Run function gets the data folder and option values and supplies
 * the exit status. The language is settled before main begins, in a constant that the text helpers
 * share. The order of the checks matters: help and version are answered first, then the number of
 * forms is tested, then each form's own needs, and the window session is what is left when no form
 * was chosen.
 */
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string_view>
#include <utility>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

#include "app/commands.h"
#include "app/data_folder.h"
#include "app/process_end.h"
#include "app/program_start.h"
#include "app/sessions.h"
#include "app/version.h"
#include "store/picture_names.h"
#include "text/utf8.h"

namespace {

/// Whether the person's locale is Japanese: LC_ALL when set, else LANG, beginning with "ja";
/// with neither set, the system's own language (a Japanese display language on Windows).
bool JapaneseLocale() {
  for (const char* name : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      // The first variable with a value decides alone: LC_ALL=C with LANG=ja_JP.UTF-8 gives false,
      // and LANG is not looked at. An empty variable counts as unset and passes the decision on.
      return std::string_view(value).starts_with("ja");
    }
  }
  return stablora::SystemLanguageIsJapanese();
}

/// The command line speaks the person's language: Japanese under a Japanese locale.
const bool japanese = JapaneseLocale();

/// The text in the person's language.
QString Text(const char* english, const char* inJapanese) {
  // Depends on `japanese` being initialised already. That holds for Options, which is made inside
  // main; a static object in another source file could not rely on it.
  return japanese ? QString::fromUtf8(inJapanese) : QString::fromUtf8(english);
}

/// The parser's own messages in Japanese (Qt gives them in English); others as they are.
QString ParserMessage(const QString& message) {
  if (!japanese) {
    return message;
  }
  struct Pattern {
    const char* english;
    const char* inJapanese;
  };
  // The patterns follow Qt's English wording and are anchored at both ends, so a message worded
  // otherwise falls through and is shown in English. The part in brackets is the piece carried
  // over to %1.
  static const Pattern patterns[] = {
      {"^Unknown option '(.*)'\\.$", "不明なオプションです: %1"},
      {"^Unknown options: (.*)\\.$", "不明なオプションです: %1"},
      {"^Missing value after '(.*)'\\.$", "%1 の後に値がありません"},
      {"^Unexpected value after '(.*)'\\.$", "%1 は値をとりません"},
  };
  for (const Pattern& p : patterns) {
    QRegularExpressionMatch match = QRegularExpression(QString::fromUtf8(p.english)).match(message);
    if (match.hasMatch()) {
      // For example, "Unknown option 'foo'." captures foo and becomes "不明なオプションです: foo".
      return QString::fromUtf8(p.inJapanese).arg(match.captured(1));
    }
  }
  return message;
}

/// A wrong command line: the reason, the hint, status 2.
int Usage(const QString& message) {
  // Written to standard error, so that output piped from a form never contains it. The status is
  // returned rather than ending the process, which lets main write `return Usage(...)`.
  std::cerr << "stablora: " << message.toStdString() << "\n"
            << Text("Try 'stablora --help' for more information.",
                    "詳しくは 'stablora --help' を見てください。")
                   .toStdString()
            << "\n";
  return 2;
}

/// The help of the parser with Qt's own headings and lines in the person's language.
QString HelpText(const QCommandLineParser& parser) {
  QString help = parser.helpText();
  if (!japanese) {
    return help;
  }
  // Two English wordings share one Japanese line, so that either is translated, whichever this Qt
  // uses.
  const std::pair<const char*, const char*> words[] = {
      {"Usage:", "使い方:"},
      {"[options]", "[オプション]"},
      {"Options:", "オプション:"},
      {"Arguments:", "引数:"},
      {"Displays help on commandline options.", "コマンドラインのオプションの説明を表示します。"},
      {"Displays help, including generic Qt options.",
       "Qt 共通のオプションも含めて説明を表示します。"},
      {"Displays help including Qt specific options.",
       "Qt 共通のオプションも含めて説明を表示します。"},
      {"Displays version information.", "バージョンを表示します。"},
  };
  // Replaces each phrase wherever it stands in the whole help, including the program's own
  // description and option texts. A phrase listed here should therefore not be used there unless
  // it is meant to change too. A phrase that the help lacks has no effect.
  for (const auto& [english, inJapanese] : words) {
    help.replace(QString::fromUtf8(english), QString::fromUtf8(inJapanese));
  }
  return help;
}

/// The options of every form. Each form's own options are declared here, in one place, and read
/// by name in main.
struct Options {
  QCommandLineOption dataDir{"data-dir",
                             Text("The data folder (where Stablora_m.txt and the other data files "
                                  "lie); every form takes it. Default: the current directory.",
                                  "データフォルダ（Stablora_m.txt などのデータファイルのある所）。"
                                  "どの形でも使えます。既定はカレントディレクトリ。"),
                             "DIR"};
  QCommandLineOption script{"script",
                            Text("Runs a scripted session from FILE ('-': standard input).",
                                 "FILE の台本で操作します（'-' は標準入力）。"),
                            "FILE"};
  QCommandLineOption screenshot{
      "screenshot",
      Text("With --script: saves the active window to PNG at the end.",
           "--script と一緒に: 最後に前面のウィンドウを PNG に保存します。"),
      "PNG"};
  QCommandLineOption exportDir{"export",
                               Text("Writes the tables as loaded to CSV files in OUT.",
                                    "読み込んだ表を OUT に CSV ファイルで書き出します。"),
                               "OUT"};
  // Has no value name, so the parser treats it as a switch. The two horse names arrive as
  // positional arguments, and main counts them.
  QCommandLineOption evaluate{"evaluate",
                              Text("Rates the pairing of STALLION with MARE (two names).",
                                   "種馬 STALLION と肌馬 MARE の配合を評価します（馬名二つ）。")};
  QCommandLineOption explain{
      "explain", Text("With --evaluate: where each cross stands and its share of the foal.",
                      "--evaluate と一緒に: クロスの位置と産駒に占める血量も示します。")};
  QCommandLineOption candidates{"candidates", Text("Lists the partners that fulfil conditions.",
                                                   "条件に合う相手を一覧にします。")};
  QCommandLineOption rank{"rank", Text("Ranks every partner of a horse, best first.",
                                       "相手をすべて、よい順に並べます。")};
  QCommandLineOption plans{"plans", Text("Prints the planned pairs, each rated afresh.",
                                         "配合予定を、その場で評価して表示します。")};
  QCommandLineOption stallion{
      "stallion",
      Text("With --candidates or --rank: the stallion.", "--candidates か --rank と一緒に: 種馬。"),
      "NAME"};
  QCommandLineOption mare{
      "mare",
      Text("With --candidates or --rank: the mare.", "--candidates か --rank と一緒に: 肌馬。"),
      "NAME"};
  QCommandLineOption require{
      "require",
      Text("With --candidates or --rank: nick,inbreed,outbreed,miracle.",
           "--candidates か --rank と一緒に: nick,inbreed,outbreed,miracle の組み合わせ。"),
      "LIST"};
  // The last argument is a default: without --origin, the parser's value is "all" although isSet
  // is false. The other options have no default and read as an empty string when not given.
  QCommandLineOption origin{
      "origin",
      Text("With --candidates or --rank: all, system, other or own.",
           "--candidates か --rank と一緒に: all（全部）、system（シス）、other（他家）、"
           "own（自家）。"),
      "ORIGIN", "all"};

  // Declaring a member is not enough. An option left out of this list is unknown to the parser,
  // and using it on the command line would fail the parse.
  void AddTo(QCommandLineParser& parser) const {
    parser.addOptions({dataDir, script, screenshot, exportDir, evaluate, explain, candidates, rank,
                       plans, stallion, mare, require, origin});
  }
};

// Keep in step with kDescription below: main shows one of the two, so a form or exit status
// changed in one alone is told wrongly in the other language.
constexpr const char* kDescriptionJa =
    "Gallopia 配合検索ツール: 種馬と肌馬、その配合。\n"
    "\n"
    "  stablora [DIR]                  データフォルダ DIR でウィンドウを開きます\n"
    "  stablora --script FILE [--screenshot PNG] [DIR]\n"
    "                                  台本で操作します\n"
    "  stablora --export OUT           表を OUT に CSV で書き出します\n"
    "  stablora --evaluate STALLION MARE [--explain]\n"
    "                                  一つの配合を評価します。--explain で理由も\n"
    "  stablora --candidates (--stallion NAME | --mare NAME) --require LIST [--origin ORIGIN]\n"
    "                                  条件に合う相手を一覧にします\n"
    "  stablora --rank (--stallion NAME | --mare NAME) [--require LIST] [--origin ORIGIN]\n"
    "                                  相手をすべて、印とともによい順に並べます\n"
    "  stablora --plans                配合予定を、その場で評価して表示します\n"
    "\n"
    "DIR も --data-dir もないとき、ウィンドウはカレントディレクトリにデータファイルがあれば\n"
    "そこを、なければ前回開いたフォルダを開き、それもなければフォルダを尋ねます。'-' で始まる\n"
    "馬名はオプションの終わりを示す '--' の後に書きます: stablora --evaluate -- -NAME MARE\n"
    "終了ステータス: 0 完了、1 データを読めない・馬名が見つからない、2 コマンドラインや台本の\n"
    "行が正しくない。";

// The paragraph on the folder describes the case in which main passes an empty `dataDir` to
// RunDesktopSession.
constexpr const char* kDescription =
    "Gallopia 配合検索ツール: stallions, broodmares and their matings.\n"
    "\n"
    "  stablora [DIR]                  the window, on the data folder DIR\n"
    "  stablora --script FILE [--screenshot PNG] [DIR]\n"
    "                                  a scripted session\n"
    "  stablora --export OUT           the tables as CSV files in OUT\n"
    "  stablora --evaluate STALLION MARE [--explain]\n"
    "                                  rates one pairing; --explain adds why\n"
    "  stablora --candidates (--stallion NAME | --mare NAME) --require LIST [--origin ORIGIN]\n"
    "                                  the partners that fulfil conditions\n"
    "  stablora --rank (--stallion NAME | --mare NAME) [--require LIST] [--origin ORIGIN]\n"
    "                                  every partner with its marks, best first\n"
    "  stablora --plans                the planned pairs, each rated afresh\n"
    "\n"
    "Without DIR or --data-dir the window opens the current directory when it holds the data\n"
    "files, else the folder it opened last, else it asks for a folder. A horse name that begins\n"
    "with '-' goes after '--', which ends the options: stablora --evaluate -- -NAME MARE.\n"
    "Exit status: 0 done, 1 the data could not be read or a name was not found, 2 a wrong\n"
    "command line or script line.";

}  // namespace

// Each failed check returns at once, so a command line with several mistakes reports the first one
// in the order below: a stray --screenshot and a stray --explain together give the message about
// --screenshot.
int main(int argc, char** argv) {
  // The parser reads the arguments as the person gave them (program_start.h), with the program
  // named "stablora" however it was started. No application object is made
  // here: the command-line forms need none, and the sessions make their own.
  stablora::PrepareStandardStreams();
  QStringList arguments = stablora::ProgramArguments(argc, argv);
  // The assignment to arguments[0] below needs an element to replace; indexing an empty list would
  // be out of range.
  if (arguments.isEmpty()) {
    arguments.append(QString());
  }
  // The parser takes the first element as the program's name and does not parse it as an argument.
  arguments[0] = QStringLiteral("stablora");
  QCoreApplication::setApplicationName("stablora");
  QCoreApplication::setApplicationVersion(STABLORA_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(japanese ? kDescriptionJa : kDescription));
  // The returned option stands for the short help; the longer one is asked for by its name,
  // "help-all", below.
  QCommandLineOption help = parser.addHelpOption();
  parser.addVersionOption();
  Options options;
  options.AddTo(parser);
  // Positional arguments declared here serve the help text, where their syntax parts read "[DIR] |
  // STALLION MARE". The parser does not enforce them, so main checks their number itself.
  parser.addPositionalArgument("DIR",
                               Text("The window's (or a scripted session's) data folder.",
                                    "ウィンドウ（または台本）のデータフォルダ。"),
                               "[DIR]");
  parser.addPositionalArgument("STALLION MARE",
                               Text("With --evaluate: the two names ('--' first when one begins "
                                    "with '-').",
                                    "--evaluate と一緒に: 馬名二つ（'-' で始まるときは先に "
                                    "'--'）。"),
                               "| STALLION MARE");
  // parse() reports an error by its result, whereas process() would print Qt's own message and
  // exit. That leaves the wording and status 2 to Usage, and also means that --help and --version
  // must be answered by hand below.
  if (!parser.parse(arguments)) {
    return Usage(ParserMessage(parser.errorText()));
  }
  if (parser.isSet(help) || parser.isSet("help-all")) {
    // The help names the program by the application's first argument, so only this form makes
    // an application object.
    char programName[] = "stablora";
    // QCoreApplication keeps referring to its argc and argv, so these variables must outlive
    // `helpApp`; declared before it, they are destroyed after it.
    char* helpArgv[] = {programName, nullptr};
    int helpArgc = 1;
    QCoreApplication helpApp(helpArgc, helpArgv);
    std::cout << HelpText(parser).toStdString();
    return 0;
  }
  if (parser.isSet("version")) {
    std::cout << "stablora " << STABLORA_VERSION << "\n";
    return stablora::EndProcess(0);
  }

  const QStringList positional = parser.positionalArguments();
  // Each isSet adds 0 or 1, so --rank with --plans makes 2 and is refused, while the same option
  // given twice still counts once. A sum of 0 means the window form.
  int forms = parser.isSet(options.script) + parser.isSet(options.exportDir) +
              parser.isSet(options.evaluate) + parser.isSet(options.candidates) +
              parser.isSet(options.rank) + parser.isSet(options.plans);
  if (forms > 1) {
    return Usage(
        Text("--script, --export, --evaluate, --candidates, --rank and --plans exclude each other",
             "--script、--export、--evaluate、--candidates、--rank、--plans は一緒に使えません"));
  }
  // The screenshot path is read in the script branch alone; without this check the option would be
  // dropped silently in the other forms.
  if (parser.isSet(options.screenshot) && !parser.isSet(options.script)) {
    return Usage(
        Text("--screenshot goes with --script", "--screenshot は --script と一緒に使います"));
  }
  if (parser.isSet(options.explain) && !parser.isSet(options.evaluate)) {
    return Usage(
        Text("--explain goes with --evaluate", "--explain は --evaluate と一緒に使います"));
  }
  std::filesystem::path dataDir =
      stablora::PathFromUtf8(parser.value(options.dataDir).toStdString());
  // Without --data-dir the path is empty too, and an empty path tells the Run functions that no
  // folder was named. An empty value given explicitly is refused here, so that it does not pass
  // for the default.
  if (parser.isSet(options.dataDir) && dataDir.empty()) {
    return Usage(Text("--data-dir needs a folder", "--data-dir にはフォルダが要ります"));
  }
  // Handled before the general check on positional arguments, because here they are horse names
  // and not a folder. The folder can then come from --data-dir alone.
  if (parser.isSet(options.evaluate)) {
    if (positional.size() != 2) {
      return Usage(Text("--evaluate takes two names: STALLION MARE",
                        "--evaluate には馬名が二つ要ります: STALLION MARE"));
    }
    return stablora::RunEvaluate(dataDir, positional[0].toStdString(), positional[1].toStdString(),
                                 parser.isSet(options.explain));
  }
  // The window form and a scripted session take the data folder as their only argument too.
  bool takesFolder = forms == 0 || parser.isSet(options.script);
  // One argument is allowed for the window and the script, none for the remaining forms, so
  // `--rank DIR` stops here. The message names the last argument: for `a b` it shows b.
  if (positional.size() > (takesFolder ? 1 : 0)) {
    return Usage(Text("unexpected argument: ", "余分な引数です: ") + positional.back());
  }
  if (!positional.isEmpty()) {
    // A folder given both ways is refused, even if both are the same, rather than letting one
    // override the other.
    if (parser.isSet(options.dataDir)) {
      return Usage(Text("give the data folder once: DIR or --data-dir DIR",
                        "データフォルダは一度だけ指定してください: DIR か --data-dir DIR"));
    }
    dataDir = stablora::PathFromUtf8(positional[0].toStdString());
    if (dataDir.empty()) {
      return Usage(Text("the data folder is empty", "データフォルダが空です"));
    }
  }
  if (parser.isSet(options.candidates)) {
    // Equal answers mean neither or both, so one comparison refuses both cases. Past it, the
    // option that was not given reads as an empty string, which is how RunCandidates learns which
    // side was named.
    if (parser.isSet(options.stallion) == parser.isSet(options.mare)) {
      return Usage(Text("--candidates takes exactly one of --stallion and --mare",
                        "--candidates には --stallion か --mare のどちらか一つを指定します"));
    }
    // Tests presence, not content: a list that is empty or has an unknown mark goes on to
    // RunCandidates, where OpenPartnerQuery judges it.
    if (!parser.isSet(options.require)) {
      return Usage(Text("--candidates needs --require", "--candidates には --require が要ります"));
    }
    return stablora::RunCandidates(dataDir, parser.value(options.stallion).toStdString(),
                                   parser.value(options.mare).toStdString(),
                                   parser.value(options.require).toStdString(),
                                   parser.value(options.origin).toStdString());
  }
  if (parser.isSet(options.rank)) {
    if (parser.isSet(options.stallion) == parser.isSet(options.mare)) {
      return Usage("--rank takes exactly one of --stallion and --mare");
    }
    // --require is optional here, unlike for --candidates: left out, it reads as an empty string,
    // which RunRank takes as no marks required.
    return stablora::RunRank(dataDir, parser.value(options.stallion).toStdString(),
                             parser.value(options.mare).toStdString(),
                             parser.value(options.require).toStdString(),
                             parser.value(options.origin).toStdString());
  }
  // Both partner forms have returned by now, so one of these options here belongs to no chosen
  // form.
  if (parser.isSet(options.stallion) || parser.isSet(options.mare) ||
      parser.isSet(options.require)) {
    return Usage(Text("--stallion, --mare and --require go with --candidates or --rank",
                      "--stallion、--mare、--require は --candidates か --rank と一緒に使います"));
  }
  if (parser.isSet(options.plans)) {
    return stablora::RunPlans(dataDir);
  }
  if (parser.isSet(options.exportDir)) {
    return stablora::RunExport(dataDir, parser.value(options.exportDir).toStdString());
  }
  if (parser.isSet(options.script)) {
    const std::filesystem::path picture =
        stablora::PathFromUtf8(parser.value(options.screenshot).toStdString());
    // Checked before the session starts, so that a refused picture path ends with status 2 and no
    // script line has run. Without --screenshot the path stays empty and is not tested.
    if (parser.isSet(options.screenshot) &&
        !stablora::MayWritePictureAt(dataDir, picture, stablora::PictureKinds::kPngOnly)) {
      std::cerr << stablora::RefusedPictureText(stablora::Utf8FromPath(picture)) << "\n";
      return stablora::EndProcess(2);
    }
    // The session makes its own application object, so it gets the original argc and argv and not
    // the edited `arguments`.
    return stablora::RunScriptSession(argc, argv, parser.value(options.script).toStdString(),
                                      stablora::Utf8FromPath(picture), dataDir);
  }
  // Each counted form has returned above, so `forms` is 0 here. `dataDir` is empty unless a folder
  // was named.
  return stablora::RunDesktopSession(argc, argv, dataDir);
}
