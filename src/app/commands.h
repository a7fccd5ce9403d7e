#pragma once

#include <filesystem>
#include <string>

namespace stablora {

// Every form works on one data folder: `dataDir` as named on the command line (DIR or
// --data-dir), empty when none was named.

/// `stablora [DIR]` (`form` kStabloraWindowSession) and `stablora --script FILE [--screenshot PNG]
/// [DIR]` (kStabloraScriptSession, with `scriptFile` and `screenshotFile`, empty for no picture):
/// loads the sessions module, which holds everything that needs Qt's widgets, and runs the session
/// there with the program's arguments. The window form without a display named ends before the
/// module is loaded. Returns the session's exit status; 1 when the module cannot be loaded or is
/// not the program's own.
int RunSession(int argc, char** argv, int form, const std::filesystem::path& dataDir,
               const std::string& scriptFile, const std::string& screenshotFile);

/// `stablora --export DIR`. Returns the exit status.
int RunExport(const std::filesystem::path& dataDir, const std::string& dir);

/// `stablora --evaluate STALLION MARE [--explain]`; with `explain` a share line follows for each
/// cross. Returns the exit status.
int RunEvaluate(const std::filesystem::path& dataDir, const std::string& stallion,
                const std::string& mare, bool explain);

/// `stablora --candidates`: exactly one of stallion and mare is non-empty; `require` the
/// comma-separated marks; `origin` all, system, other or own. Returns the exit status.
int RunCandidates(const std::filesystem::path& dataDir, const std::string& stallion,
                  const std::string& mare, const std::string& require, const std::string& origin);

/// `stablora --rank`: exactly one of stallion and mare is non-empty; `require` the
/// comma-separated marks (empty: none); `origin` as for RunCandidates. Returns the exit status.
int RunRank(const std::filesystem::path& dataDir, const std::string& stallion,
            const std::string& mare, const std::string& require, const std::string& origin);

/// `stablora --plans`: the plan file's pairs, each rated afresh. Returns the exit status.
int RunPlans(const std::filesystem::path& dataDir);

}  // namespace stablora
