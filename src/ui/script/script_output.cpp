/*
 * Builds the text in which a session reports controls, list items, message boxes and file dialogs.
 * The functions only return text, without a line end, and leave the printing to their caller.
 * Titles, captions, paths and other free texts pass through QuotedText, which keeps each report on
 * a single line. DumpLine combines the helpers: FieldsOf selects the fields for the control's
 * kind, and ColourName turns its background into a word or a hex value.
 */
#include "ui/script/script_output.h"

#include <cstdio>

namespace stablora {
namespace {

const char* KindText(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
      return "textbox";
    case ControlKind::ComboBox:
      return "combobox";
    case ControlKind::CheckBox:
      return "checkbox";
    case ControlKind::OptionButton:
      return "option";
    case ControlKind::ListBox:
      return "listbox";
    case ControlKind::CommandButton:
      return "button";
    case ControlKind::Menu:
      return "menu";
    case ControlKind::Frame:
      return "frame";
    case ControlKind::Label:
      return "label";
    case ControlKind::Grid:
      return "grid";
  }
  return "control";
}

/// Which fields a kind prints; the order of the fields is fixed by DumpLine.
struct DumpFields {
  // FieldsOf fills these by position, so reordering the members changes the meaning of every row
  // there. The text box row, for instance, switches on text, locked and back.
  bool text, caption, value, list, locked, back;
};

// Enabled and visible are missing here because DumpLine prints them for every kind. A kind without
// a row of its own shows just its caption.
DumpFields FieldsOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox:
      return {true, false, false, false, true, true};
    case ControlKind::ComboBox:
      return {true, false, false, true, true, true};
    case ControlKind::CheckBox:
    case ControlKind::OptionButton:
      return {false, true, true, false, false, true};
    case ControlKind::ListBox:
      return {true, false, false, true, false, true};
    case ControlKind::Grid:
      return {false, false, false, true, false, false};
    case ControlKind::Menu:
      return {false, true, true, false, false, false};
    case ControlKind::CommandButton:
    case ControlKind::Frame:
    case ControlKind::Label:
      break;
  }
  return {false, true, false, false, false, false};
}

/// The shades of the classic system colours, 0x00RRGGBB by system colour index, for the system
/// colours that have no name of their own in a dump.
constexpr unsigned kClassicSystemColours[] = {
    0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000, 0x000000,
    0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0, 0x808080, 0x808080,
    0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xDFDFDF, 0x000000, 0xFFFFE1};

// The masks let callers pass shifted values with higher bits still set, and they hold each part to
// two digits: "#", six digits and the terminator fill the 8 bytes exactly.
std::string HexColour(unsigned red, unsigned green, unsigned blue) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", red & 0xFF, green & 0xFF, blue & 0xFF);
  return buffer;
}

}  // namespace

// Line breaks and tabs become escapes so that a text cannot split the output line; other bytes are
// copied unchanged. Scripts read back only the escapes for the quote and the backslash.
std::string QuotedText(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  out += '"';
  return out;
}

// The named colours are tested first, since the general branches below would turn them into hex
// values.
std::string ColourName(Colour colour) {
  if (colour == kWindowBackgroundColour) {
    return "normal";
  }
  if (colour == kButtonFaceColour) {
    return "buttonface";
  }
  if (colour == kCaptionTextColour) {
    return "captiontext";
  }
  if (colour == Rgb(0, 255, 255)) {
    return "cyan";
  }
  if (colour == Rgb(255, 0, 255)) {
    return "magenta";
  }
  if (IsSystemColour(colour)) {
    // The low byte of a system colour is its index in the table. Index 24 reads 0xFFFFE1 and gives
    // "#FFFFE1"; an index past the end gives black.
    unsigned index = colour & 0xFFu;
    unsigned rgb = index < std::size(kClassicSystemColours) ? kClassicSystemColours[index] : 0;
    return HexColour(rgb >> 16, rgb >> 8, rgb);
  }
  // An ordinary colour keeps red in its low byte, the reverse of the table's layout, hence the
  // opposite shifts: 0x000080FF prints as "#FF8000".
  return HexColour(colour, colour >> 8, colour >> 16);
}

std::string DumpLine(const Form& form, const Control& control) {
  DumpFields fields = FieldsOf(control.kind);
  std::string line = control.FullName() + " kind=" + KindText(control.kind);
  if (fields.text) {
    line += " text=" + QuotedText(control.text);
  }
  if (fields.caption) {
    line += " caption=" + QuotedText(control.caption);
  }
  if (fields.value) {
    line += " value=" + std::to_string(control.value);
  }
  if (fields.list) {
    line += " listindex=" + std::to_string(control.listIndex) +
            " count=" + std::to_string(control.items.size());
  }
  line += control.enabled ? " enabled=1" : " enabled=0";
  if (fields.locked) {
    line += control.locked ? " locked=1" : " locked=0";
  }
  line += control.visible ? " visible=1" : " visible=0";
  if (fields.back) {
    line += " back=" + ColourName(control.back);
  }
  // Compares addresses, so `control` must be the form's own object and not a copy. The field is
  // left out, not printed as 0, when the focus is elsewhere.
  if (form.focus() == &control) {
    line += " focus=1";
  }
  return line;
}

std::string ItemLine(int position, std::string_view item) {
  return "  [" + std::to_string(position) + "] " + QuotedText(item);
}

const char* AnswerText(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::Yes:
      return "yes";
    case MsgAnswer::No:
      return "no";
    case MsgAnswer::Ok:
      break;
  }
  return "ok";
}

// Shows the default beside the answer given, so a yes/no box with default no that is answered yes
// ends in "buttons=yesno default=no -> yes".
std::string MessageLine(const MessageRequest& request, MsgAnswer answer) {
  const char* icon = request.icon == MsgIcon::Error      ? "error"
                     : request.icon == MsgIcon::Question ? "question"
                                                         : "none";
  const char* buttons = request.buttons == MsgButtons::YesNo ? "yesno" : "ok";
  return "msgbox title=" + QuotedText(request.title) + " text=" + QuotedText(request.text) +
         " icon=" + icon + " buttons=" + buttons + " default=" + AnswerText(request.defaultAnswer) +
         " -> " + AnswerText(answer);
}

// Only a missing path prints the bare word cancel; a file of that name appears in quotes.
std::string FileDialogLine(const PathRequest& request, const std::optional<std::string>& chosen) {
  return "filedialog title=" + QuotedText(request.title) + " -> " +
         (chosen ? QuotedText(*chosen) : std::string("cancel"));
}

// The tab stop is asked of the form, not read from the control, and holds for the moment of the
// call.
std::string DescribeLine(const Form& form, const Control& control) {
  return "describe " + control.FullName() + " tip=" + QuotedText(control.tip) +
         " access=" + QuotedText(control.accessibleName) +
         " tabstop=" + (form.IsTabStopNow(control) ? "1" : "0");
}

}  // namespace stablora
