#pragma once

// The border between the program and its sessions module: the window and the scripted sessions
// need Qt's widgets, which the command-line forms never load, so they live in a module that the
// program loads only when one of them is asked for. Both sides include this header; only plain C
// types cross the border (each side keeps its own tables and Qt objects).

#include "app/version.h"

extern "C" {

/// The session that the program asks the module to run, with the command line as parsed.
struct StabloraSessionRequest {
  /// The program's arguments as main received them (Qt's application object reads them).
  int argc;
  char** argv;
  /// kStabloraWindowSession or kStabloraScriptSession.
  int form;
  /// The data folder as named on the command line; empty when none was named.
  const char* dataDir;
  /// A scripted session's FILE ('-': standard input) and PNG (empty: no picture).
  const char* scriptFile;
  const char* screenshotFile;
};

/// The module's entry: runs the session and gives its exit status.
using StabloraSessionEntry = int (*)(const StabloraSessionRequest* request);

}  // extern "C"

namespace stablora {

inline constexpr int kStabloraWindowSession = 1;
inline constexpr int kStabloraScriptSession = 2;

/// The module's file name, beside the program in the build tree and in LIBDIR/stablora when
/// installed.
inline constexpr const char* kSessionModuleFile = "sessions.so";

/// The entry's name; its number changes with StabloraSessionRequest, so a module built for
/// another request has no entry of this name.
inline constexpr const char* kSessionEntryName = "stablora_run_session_v1";

/// The name of the module's identity text, which must equal STABLORA_SESSION_MODULE_IDENTITY
/// of the program that loads it: a module of another version or request is refused.
inline constexpr const char* kSessionIdentityName = "stablora_session_module_identity";

}  // namespace stablora

#define STABLORA_SESSION_MODULE_IDENTITY "stablora " STABLORA_VERSION " stablora_run_session_v1"
