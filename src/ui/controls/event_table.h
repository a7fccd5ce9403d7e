#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "text/utf8.h"

namespace stablora {

/// The key of the one event that passes while a window is busy.
inline constexpr std::string_view kLoadEventKey = "FORM_LOAD";

/// A window's dispatcher: a table from event key ("CONTROL_EVENT", trimmed and upper-cased) to
/// the window's handler of it, and the busy guard both windows share. Events that a handler's own
/// changes to controls raise reach the dispatcher again while the guard is up, and are dropped.
template <typename Window>
class EventTable {
 public:
  /// A handler gets the window and the control's index.
  using Handler = void (*)(Window& window, int index);

  /// A table of the given keys (written as the event names are, any case) and handlers.
  EventTable(std::initializer_list<std::pair<std::string_view, Handler>> entries) {
    for (const auto& [key, handler] : entries) {
      handlers_.emplace(KeyOf(key), handler);
    }
  }

  /// The key of an event name: trimmed and upper-cased.
  static std::string KeyOf(std::string_view name) { return UpperAscii(Trim(name)); }

  /// Handles one event: dropped (nothing runs, the flag untouched) while `busyFlag` is set, unless
  /// it is the load event; otherwise the flag is -1 while its handler (if any) runs and 0 after.
  template <typename Flag>
  void Dispatch(Window& window, std::string_view name, int index, Flag& busyFlag) const {
    Dispatch(window, name, index, busyFlag, [](auto&& handle) { handle(); });
  }

  /// Dispatch with what the window does around every event it does not drop: `around` gets the
  /// handling as a callable and runs it once, while the flag is set.
  template <typename Flag, typename Around>
  void Dispatch(Window& window, std::string_view name, int index, Flag& busyFlag,
                Around&& around) const {
    const std::string key = KeyOf(name);
    if (key != kLoadEventKey && busyFlag != 0) {
      return;
    }
    BusyGuard<Flag> guard(busyFlag);
    auto found = handlers_.find(key);
    around([&] {
      if (found != handlers_.end()) {
        found->second(window, index);
      }
    });
  }

 private:
  /// Sets the flag for its lifetime and clears it whatever path the handling takes.
  template <typename Flag>
  class BusyGuard {
   public:
    explicit BusyGuard(Flag& flag) : flag_(flag) { flag_ = -1; }
    ~BusyGuard() { flag_ = 0; }
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

   private:
    Flag& flag_;
  };

  std::unordered_map<std::string, Handler> handlers_;
};

}  // namespace stablora
