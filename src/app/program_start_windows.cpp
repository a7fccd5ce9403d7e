#include "app/program_start.h"

// windows.h first: shellapi.h builds on it.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <fcntl.h>
#include <io.h>

#include <cstdio>

#include <QString>

namespace stablora {
namespace {

/// Whether a standard handle leads somewhere (a file, a pipe or a console the program was given).
bool HasHandle(DWORD which) {
  HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

}  // namespace

QStringList ProgramArguments(int argc, char** argv) {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
      arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
  }
  QStringList arguments;
  for (int i = 0; i < count; ++i) {
    arguments.append(QString::fromWCharArray(wide[i]));
  }
  LocalFree(wide);
  return arguments;
}

void PrepareStandardStreams() {
  // A windowed program started from a console has no standard handles unless they were
  // redirected; then it borrows its parent's console, if there is one, for what the handles lack.
  bool hasOut = HasHandle(STD_OUTPUT_HANDLE);
  bool hasErr = HasHandle(STD_ERROR_HANDLE);
  if ((!hasOut || !hasErr) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!hasOut) {
      std::freopen("CONOUT$", "w", stdout);
    }
    if (!hasErr) {
      std::freopen("CONOUT$", "w", stderr);
    }
    // The console shows the program's UTF-8 as text. (It keeps this code page after the program
    // ends; output sent to a file or a pipe leaves the console as it was.)
    SetConsoleOutputCP(CP_UTF8);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
}

bool SystemLanguageIsJapanese() {
  return PRIMARYLANGID(GetUserDefaultUILanguage()) == LANG_JAPANESE;
}

}  // namespace stablora
