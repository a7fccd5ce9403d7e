#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/controls/form.h"
#include "ui/controls/front_end.h"

namespace stablora {

/// A control as a script names it: "txt_Uma_m[3]" or "psh_Add".
struct ControlRef {
  std::string name;
  int index = -1;  ///< -1 when written without brackets
};

/// The verbs of a script line.
enum class ScriptVerb {
  Click,
  Select,
  Pick,
  Type,
  DblClick,
  Focus,
  Close,
  Answer,
  Dump,
  Items,
  Key,
  Completions,
  Describe,
  Tips,
  Header
};

/// One understood script line: its verb and arguments.
struct ScriptLine {
  ScriptVerb verb = ScriptVerb::Click;
  std::string verbText;              ///< the verb as written ("click")
  std::vector<ControlRef> controls;  ///< one for the control verbs; any number for dump
  std::string text;                  ///< select, type, answer file
  int position = 0;                  ///< pick; header (the column)
  MsgAnswer answer = MsgAnswer::Ok;  ///< answer yes, no or ok
  bool answersFile = false;          ///< answer file: `text` is the path
  Key key = Key::Return;             ///< key
};

/// Whether a line is skipped: blank, or its first non-blank character is "#".
bool IsSkippedScriptLine(std::string_view line);

/// Parses one line that is not skipped. On success fills `parsed` and returns true; otherwise
/// returns false with a short reason in `error` ("unknown verb \"clik\"").
bool ParseScriptLine(std::string_view line, ScriptLine& parsed, std::string& error);

/// The control as a script writes it.
std::string WrittenName(const ControlRef& ref);

}  // namespace stablora
