#pragma once

#include <string>

#include "ui/controls/form.h"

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

/// What a window asks of the front end that shows it: message boxes and questions, and modal
/// windows. The Qt front end answers with real dialogs, the scripted one from the script, tests
/// with a fake that records what was asked.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  /// Shows a message box and returns the button the person chose.
  virtual MsgAnswer ShowMessage(const MessageRequest& request) = 0;
  /// Opens a window modally (its load event runs) and returns when it has been closed.
  virtual void RunModal(Form& form) = 0;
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
