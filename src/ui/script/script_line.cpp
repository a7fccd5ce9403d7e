/*
 * Turns one line of a session script into a ScriptLine, or into a short reason why it is not
 * understood. ParseScriptLine cuts the line into tokens, looks the first one up in a verb table,
 * and lets a switch on the verb check the number and form of the rest. Each token remembers
 * whether it stood in quotes, and that flag separates texts from names, numbers and keywords.
 * Nothing is kept between calls. Blank and "#" lines must be filtered out with IsSkippedScriptLine
 * first, since they would be reported as errors here.
 */
#include "ui/script/script_line.h"

#include <cstddef>
#include <optional>

namespace stablora {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// `text` holds the content with quotes and escapes already resolved, so `quoted` is the only way
// left to tell "ok" in quotes from the bare word ok, or an empty text from no text.
struct Token {
  std::string text;
  bool quoted = false;
};

/// Splits a line into words and quoted texts; false with a reason when a quote is unfinished or
/// an escape is unknown.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& error) {
  std::size_t i = 0;
  while (i < line.size()) {
    if (IsBlank(line[i])) {
      ++i;
      continue;
    }
    Token token;
    if (line[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        // The bounds test comes before the look at the next character, so a backslash that ends
        // the line is reported instead of read past.
        if (c == '\\') {
          if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
            error = "unknown escape in a text (only \\\" and \\\\)";
            return false;
          }
          c = line[i++];
        }
        token.text += c;
      }
      if (!closed) {
        error = "text without its closing quote";
        return false;
      }
      // Without this test `"a"b` would pass silently as two tokens.
      if (i < line.size() && !IsBlank(line[i])) {
        error = "a blank must follow a text";
        return false;
      }
    } else {
      while (i < line.size() && !IsBlank(line[i])) {
        if (line[i] == '"') {
          error = "a quote inside a word";
          return false;
        }
        token.text += line[i++];
      }
    }
    tokens.push_back(std::move(token));
  }
  return true;
}

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9') || c == '_';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

/// A whole number of at most 9 digits, or nothing.
std::optional<int> ParseNumber(std::string_view text) {
  // The largest value accepted is 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow. Signs are refused as non-digits; a result is therefore never negative and cannot
  // collide with the -1 that means "no index".
  if (text.empty() || text.size() > 9) {
    return std::nullopt;
  }
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value;
}

std::optional<ControlRef> ParseControl(const Token& token) {
  if (token.quoted || token.text.empty() || !IsNameStart(token.text[0])) {
    return std::nullopt;
  }
  std::string_view text = token.text;
  std::size_t bracket = text.find('[');
  // Without a bracket, `bracket` is npos and substr takes the whole text as the name.
  std::string_view name = text.substr(0, bracket);
  for (char c : name) {
    if (!IsNameChar(c)) {
      return std::nullopt;
    }
  }
  ControlRef ref{std::string(name), -1};
  if (bracket == std::string_view::npos) {
    return ref;
  }
  // This also keeps the length below from wrapping: for "a[" the last character is "[", so it is
  // refused here, and whatever passes has at least two characters from the bracket on.
  if (text.back() != ']') {
    return std::nullopt;
  }
  // For "txt_Uma_m[3]" the bracket is at 9 and the size is 12, so one character is taken from
  // position 10: "3". Empty brackets give an empty text, which ParseNumber refuses.
  std::optional<int> index = ParseNumber(text.substr(bracket + 1, text.size() - bracket - 2));
  if (!index) {
    return std::nullopt;
  }
  ref.index = *index;
  return ref;
}

struct VerbInfo {
  const char* text;
  ScriptVerb verb;
};

// A verb needs a row here to be recognised and a case in the switch of ParseScriptLine to have its
// arguments checked. The match is exact, including case.
constexpr VerbInfo kVerbs[] = {
    {"click", ScriptVerb::Click},       {"select", ScriptVerb::Select},
    {"pick", ScriptVerb::Pick},         {"type", ScriptVerb::Type},
    {"dblclick", ScriptVerb::DblClick}, {"focus", ScriptVerb::Focus},
    {"close", ScriptVerb::Close},       {"answer", ScriptVerb::Answer},
    {"dump", ScriptVerb::Dump},         {"items", ScriptVerb::Items},
    {"key", ScriptVerb::Key},           {"completions", ScriptVerb::Completions},
    {"describe", ScriptVerb::Describe}, {"tips", ScriptVerb::Tips},
    {"header", ScriptVerb::Header},
};

}  // namespace

// A carriage return counts as blank here, so an otherwise empty line with a CR LF ending is
// skipped too.
bool IsSkippedScriptLine(std::string_view line) {
  for (char c : line) {
    if (IsBlank(c) || c == '\r') {
      continue;
    }
    return c == '#';
  }
  return true;
}

// Index 0 is a real index and is written "[0]"; only a negative one drops the brackets.
std::string WrittenName(const ControlRef& ref) {
  return ref.index < 0 ? ref.name : ref.name + "[" + std::to_string(ref.index) + "]";
}

// `parsed` may be partly filled when a later argument fails, so use it only after a true result.
bool ParseScriptLine(std::string_view line, ScriptLine& parsed, std::string& error) {
  std::vector<Token> tokens;
  if (!Tokenize(line, tokens, error)) {
    return false;
  }
  if (tokens.empty() || tokens[0].quoted) {
    error = "a line begins with a verb";
    return false;
  }
  const VerbInfo* info = nullptr;
  for (const VerbInfo& v : kVerbs) {
    if (tokens[0].text == v.text) {
      info = &v;
    }
  }
  if (info == nullptr) {
    error = "unknown verb \"" + tokens[0].text + "\"";
    return false;
  }
  // Clears what an earlier line left in a reused object; otherwise its controls would pile up,
  // because they are appended.
  parsed = ScriptLine{};
  parsed.verb = info->verb;
  parsed.verbText = info->text;
  std::vector<Token> args(tokens.begin() + 1, tokens.end());
  auto wrongArguments = [&](const char* expected) {
    error = std::string(info->text) + " takes " + expected;
    return false;
  };
  // Does not check `i` itself: each case must make sure that the argument exists before calling
  // it.
  auto control = [&](std::size_t i) -> bool {
    std::optional<ControlRef> ref = ParseControl(args[i]);
    if (!ref) {
      error = "not a control name: " + (args[i].quoted ? "\"" + args[i].text + "\"" : args[i].text);
      return false;
    }
    parsed.controls.push_back(*ref);
    return true;
  };

  switch (info->verb) {
    case ScriptVerb::Click:
    case ScriptVerb::DblClick:
    case ScriptVerb::Focus:
    case ScriptVerb::Items:
    case ScriptVerb::Completions:
    case ScriptVerb::Describe:
    case ScriptVerb::Tips:
      if (args.size() != 1) {
        return wrongArguments("one control");
      }
      return control(0);
    case ScriptVerb::Select:
    case ScriptVerb::Type:
      if (args.size() != 2 || !args[1].quoted) {
        return wrongArguments("a control and a text in double quotes");
      }
      parsed.text = args[1].text;
      return control(0);
    case ScriptVerb::Pick:
    case ScriptVerb::Header: {
      const bool header = parsed.verb == ScriptVerb::Header;
      if (args.size() != 2) {
        return wrongArguments(header ? "a table and a column" : "a control and a list position");
      }
      // A quoted number is a text, so `pick lst "2"` is refused while `pick lst 2` gives position
      // 2.
      std::optional<int> position = args[1].quoted ? std::nullopt : ParseNumber(args[1].text);
      if (!position) {
        return wrongArguments(header ? "a table and a column (0 is the first)"
                                     : "a control and a list position (0 is the first item)");
      }
      parsed.position = *position;
      return control(0);
    }
    case ScriptVerb::Key: {
      const Key* key = nullptr;
      std::string names;
      // The loop runs on after a match because it also collects the key names for the error
      // message.
      for (const Key& k : kAllKeys) {
        if (args.size() == 2 && !args[1].quoted && args[1].text == KeyName(k)) {
          key = &k;
        }
        names += (names.empty() ? "" : ", ") + std::string(KeyName(k));
      }
      if (key == nullptr) {
        return wrongArguments(("a control and a key: " + names).c_str());
      }
      parsed.key = *key;
      return control(0);
    }
    case ScriptVerb::Close:
      if (!args.empty()) {
        return wrongArguments("no arguments");
      }
      return true;
    case ScriptVerb::Answer:
      // Has to come before the one-word check below, which would refuse `answer file "x"` for
      // having two arguments.
      if (!args.empty() && !args[0].quoted && args[0].text == "file") {
        if (args.size() != 2 || !args[1].quoted) {
          return wrongArguments("file and a path in double quotes");
        }
        parsed.answersFile = true;
        parsed.text = args[1].text;
        return true;
      }
      if (args.size() != 1 || args[0].quoted ||
          (args[0].text != "yes" && args[0].text != "no" && args[0].text != "ok")) {
        return wrongArguments("yes, no, ok, or file and a path in double quotes");
      }
      parsed.answer = args[0].text == "yes"  ? MsgAnswer::Yes
                      : args[0].text == "no" ? MsgAnswer::No
                                             : MsgAnswer::Ok;
      return true;
    case ScriptVerb::Dump:
      // No arguments is valid and leaves `controls` empty; the first bad name ends the line with
      // an error.
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (!control(i)) {
          return false;
        }
      }
      return true;
  }
  return false;
}

}  // namespace stablora
