#include <QString>

#include "app/program_start.h"

namespace stablora {

QStringList ProgramArguments(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) {
    arguments.append(QString::fromLocal8Bit(argv[i]));
  }
  return arguments;
}

void PrepareStandardStreams() {
  // The streams are the descriptors the program was started with, taking bytes as they come.
}

bool SystemLanguageIsJapanese() {
  return false;
}

}  // namespace stablora
