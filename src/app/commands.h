#pragma once

#include <string>
#include <vector>

namespace stablora {

/// `stablora`: start-up, then the main window in the Qt front end. Returns the exit status.
int RunDesktopSession(int argc, char** argv);

/// `stablora --script FILE [--screenshot PNG]`: a scripted session; with a screenshot the real
/// Qt windows are used on the offscreen platform. Returns the exit status (0 or 2).
int RunScriptSession(int argc, char** argv, const std::string& scriptFile,
                     const std::string& screenshotFile);

/// `stablora --export DIR`. Returns the exit status.
int RunExport(const std::string& dir);

/// `stablora --evaluate STALLION MARE [--explain]`; with `explain` a share line follows for each
/// cross. Returns the exit status.
int RunEvaluate(const std::string& stallion, const std::string& mare, bool explain);

/// `stablora --candidates`: exactly one of stallion and mare is non-empty; `require` the
/// comma-separated marks; `origin` all, system, other or own. Returns the exit status.
int RunCandidates(const std::string& stallion, const std::string& mare, const std::string& require,
                  const std::string& origin);

}  // namespace stablora
