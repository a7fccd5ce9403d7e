#pragma once

#include <istream>
#include <ostream>
#include <string>

#include "ui/script/script_viewer.h"

namespace stablora {

/// A whole scripted session in the current directory: queues the script's leading answers, runs
/// start-up (its questions answered from the script), opens the main window and runs the script
/// in it. A failed start-up prints its message box and returns 1 having written nothing;
/// otherwise returns the front end's status (0, or 2 when a line stopped the session, or 1 when
/// the picture could not be saved). `viewer` may be null; `pngPath` is used only with a viewer.
int RunScriptedSession(std::istream& script, std::ostream& out, std::ostream& err,
                       ScriptViewer* viewer, const std::string& pngPath);

}  // namespace stablora
