#include "app/session_module.h"
#include "app/sessions/sessions.h"

// The module's two exported names (every other name of the module stays inside it).

extern "C" __attribute__((visibility("default"))) const char stablora_session_module_identity[] =
    STABLORA_SESSION_MODULE_IDENTITY;

extern "C" __attribute__((visibility("default"))) int stablora_run_session_v1(
    const StabloraSessionRequest* request) {
  std::filesystem::path dataDir = request->dataDir;
  if (request->form == stablora::kStabloraScriptSession) {
    return stablora::RunScriptSession(request->argc, request->argv, request->scriptFile,
                                      request->screenshotFile, dataDir);
  }
  return stablora::RunDesktopSession(request->argc, request->argv, dataDir);
}
