#pragma once

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace stablora {

/// The end of a command-line form or session with its exit status: the output streams are
/// flushed, and in a build with STABLORA_QUICK_EXIT the process ends here, leaving the tables,
/// the Qt objects and everything else it holds to the kernel (freeing them one by one costs more
/// than the work of a short command). Without it (the sanitizer build, whose leak check must see
/// the normal end) the status is given back for the ordinary return.
inline int EndProcess(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
#ifdef STABLORA_QUICK_EXIT
  std::_Exit(status);
#else
  return status;
#endif
}

}  // namespace stablora
