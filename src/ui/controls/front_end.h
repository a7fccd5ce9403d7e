#pragma once

#include <optional>
#include <string>

#include "ui/controls/form.h"
#include "ui/controls/pair_sheet.h"

namespace stablora {

enum class MsgIcon { None, Error, Question };
enum class MsgButtons { Ok, YesNo };
enum class MsgAnswer { Ok, Yes, No };

/// One message box: its title, text, icon, buttons and default button.
struct MessageRequest {
  std::string title;
  std::string text;
  MsgIcon icon = MsgIcon::Error;
  MsgButtons buttons = MsgButtons::Ok;
  MsgAnswer defaultAnswer = MsgAnswer::Ok;
};

/// What a file dialog asks for: a folder to open, or the name of a file to write.
enum class PathKind { OpenFolder, SaveFile };

/// One file or folder dialog: its kind and title, the file types it offers (for a file to write:
/// "PNG 画像 (*.png);;PDF (*.pdf)", the first the default; empty for a folder) and the folder or
/// file name it starts at (empty: the current directory).
struct PathRequest {
  PathKind kind = PathKind::OpenFolder;
  std::string title;
  std::string filters;
  std::string start;
};

/// What a window asks of the front end that shows it: message boxes and questions, modal
/// windows, file and folder dialogs, and the clipboard. The Qt front end answers with real
/// dialogs, the scripted one from the script, tests with a fake that records what was asked.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  /// Shows a message box and returns the button the person chose.
  virtual MsgAnswer ShowMessage(const MessageRequest& request) = 0;
  /// Opens a window modally (its load event runs) and returns when it has been closed.
  virtual void RunModal(Form& form) = 0;
  /// Shows a file or folder dialog and returns the path the person chose (as given, relative
  /// paths relative to the current directory), or nothing when the dialog was cancelled.
  virtual std::optional<std::string> AskPath(const PathRequest& request) = 0;
  /// Puts a text on the system clipboard (UTF-8; lines end in LF).
  virtual void SetClipboard(const std::string& text) = 0;
  /// Writes a picture of the sheet to `path`: a PDF when the name ends in ".pdf" (any case),
  /// else a PNG. False when it cannot be written (the caller tells the person). The default
  /// writes nothing.
  virtual bool WriteSheet(const PairSheet& /*sheet*/, const std::string& /*path*/) { return false; }
  /// Prints the sheet through the system's print dialog; false when the dialog was cancelled or
  /// printing failed. The default prints nothing.
  virtual bool PrintSheet(const PairSheet& /*sheet*/) { return false; }
};

/// An error box with an OK button.
inline MessageRequest ErrorMessage(std::string title, std::string text) {
  return {std::move(title), std::move(text), MsgIcon::Error, MsgButtons::Ok, MsgAnswer::Ok};
}

/// A question with Yes and No, No the default.
inline MessageRequest YesNoQuestion(std::string title, std::string text) {
  return {std::move(title), std::move(text), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No};
}

}  // namespace stablora
