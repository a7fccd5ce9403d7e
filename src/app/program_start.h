#pragma once

#include <QStringList>

namespace stablora {

/// The program's arguments as the person gave them, the program's own name first. On Linux they
/// are argv in the locale's encoding; on Windows the system's UTF-16 command line split by the
/// system's own rules, so that a Japanese name arrives whole whatever the code page.
QStringList ProgramArguments(int argc, char** argv);

/// Makes standard output and standard error carry the program's UTF-8 bytes unchanged, the same
/// on every system. On Windows the program is a windowed one, which has no console of its own: a
/// command-line form started from a console writes to that console (set to UTF-8), and output
/// that goes to a file or a pipe is written in binary mode (no CR before each LF). Call first in
/// main.
void PrepareStandardStreams();

/// Whether the person reads the system in Japanese where no LANG or LC_ALL says otherwise: on
/// Windows the display language of the user's interface; elsewhere false (the locale variables
/// decide).
bool SystemLanguageIsJapanese();

}  // namespace stablora
