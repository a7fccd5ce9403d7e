// A sessions module as an older build of the program left it: the entry has the expected name but
// the identity names another version. Running it would print "stale module ran".
#include <cstdio>

#include "app/session_module.h"

extern "C" const char stablora_session_module_identity[] = "stablora 0.9.0 stablora_run_session_v1";

extern "C" int stablora_run_session_v1(const StabloraSessionRequest*) {
  std::puts("stale module ran");
  return 0;
}
