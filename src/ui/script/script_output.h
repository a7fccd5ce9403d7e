#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ui/controls/colour.h"
#include "ui/controls/form.h"
#include "ui/controls/front_end.h"

namespace stablora {

/// A text in double quotes as a script session prints it: `"` as \", a backslash as \\, CR, LF
/// and TAB as \r, \n and \t.
std::string QuotedText(std::string_view text);

/// The name a session prints for a colour: normal (the window background), cyan, magenta,
/// buttonface, captiontext, or #RRGGBB (other system colours in their classic default shade).
std::string ColourName(Colour colour);

/// The dump line of one control: its name, kind and the fields that apply to its kind, in the
/// fixed field order, with focus=1 when it has the focus of `form`.
std::string DumpLine(const Form& form, const Control& control);

/// The describe line of a control: `describe NAME tip="…" access="…" tabstop=0|1`, tabstop
/// telling whether Tab stops on it now.
std::string DescribeLine(const Form& form, const Control& control);

/// One line of an items listing: `  [POSITION] "TEXT"`.
std::string ItemLine(int position, std::string_view item);

/// The line that records a message box and the answer it got.
std::string MessageLine(const MessageRequest& request, MsgAnswer answer);

/// The line that records a file dialog and what it returned: `filedialog title="…" -> "PATH"`,
/// or `-> cancel`.
std::string FileDialogLine(const PathRequest& request, const std::optional<std::string>& chosen);

/// "ok", "yes" or "no".
const char* AnswerText(MsgAnswer answer);

}  // namespace stablora
