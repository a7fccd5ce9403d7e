#pragma once

#include <string>

#include "ui/controls/form.h"

namespace stablora {

/// Something that shows the windows of a scripted session as they change, for a picture of the
/// active window at the end (the desktop front end's real widgets). The session tells it what
/// happens; it never acts on the windows.
class ScriptViewer {
 public:
  virtual ~ScriptViewer() = default;
  /// A window opens, just before its load event; `overOwner` for a window opened modally over
  /// another one.
  virtual void WindowOpened(Form& form, bool overOwner) = 0;
  /// The windows may have changed: bring every shown window in line with its model.
  virtual void Changed() = 0;
  /// A window has closed; it is no longer shown.
  virtual void WindowClosed(Form& form) = 0;
  /// Saves a picture of an open window as it stands now to a PNG file; false when the file could
  /// not be written.
  virtual bool SaveScreenshot(Form& form, const std::string& pngPath) = 0;
};

}  // namespace stablora
