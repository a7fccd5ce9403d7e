#include <filesystem>
#include <iostream>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include "app/commands.h"
#include "app/process_end.h"
#include "app/program_start.h"
#include "app/sessions.h"
#include "app/version.h"
#include "text/utf8.h"

namespace {

constexpr const char* kTryHelp = "Try 'stablora --help' for more information.";

/// A wrong command line: the reason, the hint, status 2.
int Usage(const QString& message) {
  std::cerr << "stablora: " << message.toStdString() << "\n" << kTryHelp << "\n";
  return 2;
}

/// The options of every form. Each form's own options are declared here, in one place, and read
/// by name in main.
struct Options {
  QCommandLineOption dataDir{"data-dir",
                             "The data folder (where Stablora_m.txt and the other data files "
                             "lie); every form takes it. Default: the current directory.",
                             "DIR"};
  QCommandLineOption script{"script", "Runs a scripted session from FILE ('-': standard input).",
                            "FILE"};
  QCommandLineOption screenshot{"screenshot",
                                "With --script: saves the active window to PNG at the end.", "PNG"};
  QCommandLineOption exportDir{"export", "Writes the tables as loaded to CSV files in OUT.", "OUT"};
  QCommandLineOption evaluate{"evaluate", "Rates the pairing of STALLION with MARE (two names)."};
  QCommandLineOption explain{"explain",
                             "With --evaluate: where each cross stands and its share of the foal."};
  QCommandLineOption candidates{"candidates", "Lists the partners that fulfil conditions."};
  QCommandLineOption stallion{"stallion", "With --candidates: the stallion.", "NAME"};
  QCommandLineOption mare{"mare", "With --candidates: the mare.", "NAME"};
  QCommandLineOption require{"require", "With --candidates: nick,inbreed,outbreed,miracle.",
                             "LIST"};
  QCommandLineOption origin{"origin", "With --candidates: all, system, other or own.", "ORIGIN",
                            "all"};

  void AddTo(QCommandLineParser& parser) const {
    parser.addOptions({dataDir, script, screenshot, exportDir, evaluate, explain, candidates,
                       stallion, mare, require, origin});
  }
};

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
    "\n"
    "Without DIR or --data-dir the window opens the current directory when it holds the data\n"
    "files, else the folder it opened last, else it asks for a folder. A horse name that begins\n"
    "with '-' goes after '--', which ends the options: stablora --evaluate -- -NAME MARE.\n"
    "Exit status: 0 done, 1 the data could not be read or a name was not found, 2 a wrong\n"
    "command line or script line.";

}  // namespace

int main(int argc, char** argv) {
  // The parser reads the arguments as the person gave them (program_start.h), with the program
  // named "stablora" however it was started. No application object is made
  // here: the command-line forms need none, and the sessions make their own.
  stablora::PrepareStandardStreams();
  QStringList arguments = stablora::ProgramArguments(argc, argv);
  if (arguments.isEmpty()) {
    arguments.append(QString());
  }
  arguments[0] = QStringLiteral("stablora");
  QCoreApplication::setApplicationName("stablora");
  QCoreApplication::setApplicationVersion(STABLORA_VERSION);

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  QCommandLineOption help = parser.addHelpOption();
  parser.addVersionOption();
  Options options;
  options.AddTo(parser);
  parser.addPositionalArgument("DIR", "The window's (or a scripted session's) data folder.",
                               "[DIR]");
  parser.addPositionalArgument("STALLION MARE",
                               "With --evaluate: the two names ('--' first when one begins with "
                               "'-').",
                               "| STALLION MARE");
  if (!parser.parse(arguments)) {
    return Usage(parser.errorText());
  }
  if (parser.isSet(help) || parser.isSet("help-all")) {
    // The help names the program by the application's first argument, so only this form makes
    // an application object.
    char programName[] = "stablora";
    char* helpArgv[] = {programName, nullptr};
    int helpArgc = 1;
    QCoreApplication helpApp(helpArgc, helpArgv);
    std::cout << parser.helpText().toStdString();
    return 0;
  }
  if (parser.isSet("version")) {
    std::cout << "stablora " << STABLORA_VERSION << "\n";
    return stablora::EndProcess(0);
  }

  const QStringList positional = parser.positionalArguments();
  int forms = parser.isSet(options.script) + parser.isSet(options.exportDir) +
              parser.isSet(options.evaluate) + parser.isSet(options.candidates);
  if (forms > 1) {
    return Usage("--script, --export, --evaluate and --candidates exclude each other");
  }
  if (parser.isSet(options.screenshot) && !parser.isSet(options.script)) {
    return Usage("--screenshot goes with --script");
  }
  if (parser.isSet(options.explain) && !parser.isSet(options.evaluate)) {
    return Usage("--explain goes with --evaluate");
  }
  std::filesystem::path dataDir =
      stablora::PathFromUtf8(parser.value(options.dataDir).toStdString());
  if (parser.isSet(options.dataDir) && dataDir.empty()) {
    return Usage("--data-dir needs a folder");
  }
  if (parser.isSet(options.evaluate)) {
    if (positional.size() != 2) {
      return Usage("--evaluate takes two names: STALLION MARE");
    }
    return stablora::RunEvaluate(dataDir, positional[0].toStdString(), positional[1].toStdString(),
                                 parser.isSet(options.explain));
  }
  // The window form and a scripted session take the data folder as their only argument too.
  bool takesFolder = forms == 0 || parser.isSet(options.script);
  if (positional.size() > (takesFolder ? 1 : 0)) {
    return Usage("unexpected argument: " + positional.back());
  }
  if (!positional.isEmpty()) {
    if (parser.isSet(options.dataDir)) {
      return Usage("give the data folder once: DIR or --data-dir DIR");
    }
    dataDir = stablora::PathFromUtf8(positional[0].toStdString());
    if (dataDir.empty()) {
      return Usage("the data folder is empty");
    }
  }
  if (parser.isSet(options.candidates)) {
    if (parser.isSet(options.stallion) == parser.isSet(options.mare)) {
      return Usage("--candidates takes exactly one of --stallion and --mare");
    }
    if (!parser.isSet(options.require)) {
      return Usage("--candidates needs --require");
    }
    return stablora::RunCandidates(dataDir, parser.value(options.stallion).toStdString(),
                                   parser.value(options.mare).toStdString(),
                                   parser.value(options.require).toStdString(),
                                   parser.value(options.origin).toStdString());
  }
  if (parser.isSet(options.stallion) || parser.isSet(options.mare) ||
      parser.isSet(options.require)) {
    return Usage("--stallion, --mare and --require go with --candidates");
  }
  if (parser.isSet(options.exportDir)) {
    return stablora::RunExport(dataDir, parser.value(options.exportDir).toStdString());
  }
  if (parser.isSet(options.script)) {
    return stablora::RunScriptSession(argc, argv, parser.value(options.script).toStdString(),
                                      parser.value(options.screenshot).toStdString(), dataDir);
  }
  return stablora::RunDesktopSession(argc, argv, dataDir);
}
