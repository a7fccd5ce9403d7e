#include <iostream>

#include <QCommandLineParser>
#include <QCoreApplication>

#include "app/commands.h"

namespace {

int Usage(const QString& message) {
  std::cerr << message.toStdString() << "\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  {
    // The parser needs an application object for --help and --version; the sessions make their
    // own (a QApplication for the windows).
    QCoreApplication parserApp(argc, argv);
    QCoreApplication::setApplicationName("stablora");
    QCoreApplication::setApplicationVersion("1.0.0");
    arguments = QCoreApplication::arguments();
  }
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QString::fromUtf8("Gallopia 配合検索ツール: stallions, broodmares and their matings"));
  parser.addHelpOption();
  parser.addVersionOption();
  QCommandLineOption script("script", "Runs a scripted session from FILE ('-': standard input).",
                            "FILE");
  QCommandLineOption screenshot("screenshot",
                                "With --script: saves the active window to PNG at the end.", "PNG");
  QCommandLineOption exportDir("export", "Writes the tables as loaded to CSV files in DIR.", "DIR");
  QCommandLineOption evaluate("evaluate", "Rates the pairing of STALLION with MARE (two names).");
  QCommandLineOption explain("explain", "With --evaluate: where each cross stands and its share.");
  QCommandLineOption candidates("candidates", "Lists the partners that fulfil conditions.");
  QCommandLineOption stallion("stallion", "With --candidates: the stallion.", "NAME");
  QCommandLineOption mare("mare", "With --candidates: the mare.", "NAME");
  QCommandLineOption require("require", "With --candidates: nick,inbreed,outbreed,miracle.",
                             "LIST");
  QCommandLineOption origin("origin", "With --candidates: all, system, other or own.", "ORIGIN",
                            "all");
  parser.addOptions({script, screenshot, exportDir, evaluate, explain, candidates, stallion, mare,
                     require, origin});
  parser.addPositionalArgument("names", "With --evaluate: STALLION MARE.");
  if (!parser.parse(arguments)) {
    return Usage(parser.errorText());
  }
  if (parser.isSet("help")) {
    std::cout << parser.helpText().toStdString();
    return 0;
  }
  if (parser.isSet("version")) {
    std::cout << "stablora 1.0.0\n";
    return 0;
  }
  const QStringList positional = parser.positionalArguments();
  int forms = parser.isSet(script) + parser.isSet(exportDir) + parser.isSet(evaluate) +
              parser.isSet(candidates);
  if (forms > 1) {
    return Usage("stablora: --script, --export, --evaluate and --candidates exclude each other");
  }
  if (parser.isSet(screenshot) && !parser.isSet(script)) {
    return Usage("stablora: --screenshot goes with --script");
  }
  if (parser.isSet(explain) && !parser.isSet(evaluate)) {
    return Usage("stablora: --explain goes with --evaluate");
  }
  if (parser.isSet(evaluate)) {
    if (positional.size() != 2) {
      return Usage("stablora: --evaluate takes two names: STALLION MARE");
    }
    return stablora::RunEvaluate(positional[0].toStdString(), positional[1].toStdString(),
                                 parser.isSet(explain));
  }
  if (!positional.isEmpty()) {
    return Usage("stablora: unexpected argument: " + positional[0]);
  }
  if (parser.isSet(candidates)) {
    if (parser.isSet(stallion) == parser.isSet(mare)) {
      return Usage("stablora: --candidates takes exactly one of --stallion and --mare");
    }
    if (!parser.isSet(require)) {
      return Usage("stablora: --candidates needs --require");
    }
    return stablora::RunCandidates(
        parser.value(stallion).toStdString(), parser.value(mare).toStdString(),
        parser.value(require).toStdString(), parser.value(origin).toStdString());
  }
  if (parser.isSet(stallion) || parser.isSet(mare) || parser.isSet(require)) {
    return Usage("stablora: --stallion, --mare and --require go with --candidates");
  }
  if (parser.isSet(exportDir)) {
    return stablora::RunExport(parser.value(exportDir).toStdString());
  }
  if (parser.isSet(script)) {
    return stablora::RunScriptSession(argc, argv, parser.value(script).toStdString(),
                                      parser.value(screenshot).toStdString());
  }
  return stablora::RunDesktopSession(argc, argv);
}
