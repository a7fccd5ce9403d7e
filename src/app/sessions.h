#pragma once

#include <filesystem>
#include <string>

namespace stablora {

// The two forms that show the program's windows. `dataDir` is
// the data folder as named on the command line (DIR or --data-dir), empty when none was named.

/// `stablora [DIR]`: finds the data folder (DIR, else the current directory when it holds data,
/// else the folder opened last, else the person's choice), holds it, runs start-up and shows the
/// main window in the Qt front end. Returns the exit status (1 when no display is named or it
/// cannot be opened, without a data folder or when the folder is held by another session).
int RunDesktopSession(int argc, char** argv, const std::filesystem::path& dataDir);

/// `stablora --script FILE [--screenshot PNG] [DIR]`: a scripted session on the folder that the
/// window form would open, without asking (none that holds data: the message and status 1); the
/// folder is held for the session. With a screenshot the real Qt windows are used on the
/// offscreen platform. Returns the exit status (0, 1 or 2).
int RunScriptSession(int argc, char** argv, const std::string& scriptFile,
                     const std::string& screenshotFile, const std::filesystem::path& dataDir);

}  // namespace stablora
