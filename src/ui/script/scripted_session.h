#pragma once

#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "ui/script/script_front_end.h"
#include "ui/script/script_viewer.h"

namespace stablora {

class StartUpReading;

/// Where a scripted session works: its data folder, and a reason found before start-up not to
/// start there at all (no data, the folder held by another session), empty to start.
struct ScriptedSessionFolder {
  std::filesystem::path folder = ".";
  std::string refusal;
};

/// A whole scripted session in `where.folder`: queues the script's leading answers, runs
/// start-up (its questions answered from the script), opens the main window and runs the script
/// in it. A refusal, or a failed start-up, prints its message box titled "起動エラー" and returns
/// 1 having written nothing; otherwise returns the front end's status (0, or 2 when a line
/// stopped the session, or 1 when the picture could not be saved). `viewer` may be null;
/// `pngPath` is used only with a viewer. `reading`, when given, is the reading of where.folder's
/// tables that the caller started once the folder was held (only when `where` has no refusal);
/// the session waits for it where start-up runs and works on its store. Without one the session
/// reads the folder itself. `writeSheet` writes the pictures and PDFs of a pairing (none: they
/// cannot be written).
int RunScriptedSession(std::istream& script, std::ostream& out, std::ostream& err,
                       ScriptViewer* viewer, const std::string& pngPath,
                       const ScriptedSessionFolder& where = {}, StartUpReading* reading = nullptr,
                       ScriptFrontEnd::SheetWriter writeSheet = {});

}  // namespace stablora
