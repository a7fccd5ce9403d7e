/*
 * Runs a session from a script: each line is parsed, carried out on the current window as a
 * person's action, and its outcome printed. RunLines drives one window; an action that opens a
 * modal window comes back in through RunModal, whose own RunLines reads on in the same script
 * until that window closes. Message boxes and file dialogs take their answers from a queue, so an
 * answer line must come before the line that raises the dialog. An error sets stopped_, which ends
 * all the nested loops, while a refused action is only printed and the script goes on.
 */
#include "ui/script/script_front_end.h"

#include <algorithm>

#include "ui/controls/person_reach.h"
#include "ui/script/script_output.h"

namespace stablora {
namespace {

bool IsList(const Control& c) {
  return c.kind == ControlKind::ComboBox || c.kind == ControlKind::ListBox ||
         c.kind == ControlKind::Grid;
}

/// The first cell of a grid row.
std::string_view FirstCell(std::string_view row) {
  // A row without a tab is returned whole, since find then gives npos. The view points into the
  // caller's row and must not outlive it.
  return row.substr(0, row.find('\t'));
}

/// A grid's header row as `items` prints it.
std::string HeaderRow(const Control& grid) {
  std::string row;
  for (const std::string& header : grid.headers) {
    // Tests for the first header by its address, not just by an empty row: with the headers "" and
    // "A" the result must be a tab and "A", or the unnamed first column would be lost.
    row += (row.empty() && &header == &grid.headers.front() ? "" : "\t") + header;
  }
  return row;
}

/// Why a verb cannot act on a control of this kind, or null when it can.
const char* KindMismatch(ScriptVerb verb, const Control& c) {
  switch (verb) {
    case ScriptVerb::Click:
      if (c.kind == ControlKind::CheckBox || c.kind == ControlKind::OptionButton ||
          c.kind == ControlKind::CommandButton || c.kind == ControlKind::Menu) {
        return nullptr;
      }
      return "needs an option button, a check box, a command button or a menu item";
    case ScriptVerb::Select:
    case ScriptVerb::Pick:
    case ScriptVerb::Items:
      // A table takes them too; the words stay those scripts have always been told.
      return IsList(c) ? nullptr : "needs a combo box or a list box";
    case ScriptVerb::Completions:
    case ScriptVerb::Tips:
      return IsList(c) && c.kind != ControlKind::Grid ? nullptr : "needs a combo box or a list box";
    case ScriptVerb::Header:
      return c.kind == ControlKind::Grid ? nullptr : "needs a table";
    case ScriptVerb::Type:
      if (c.kind == ControlKind::TextBox ||
          (c.kind == ControlKind::ComboBox && (c.allowTyping || c.completes))) {
        return nullptr;
      }
      return "needs a text box or a combo box that allows typing";
    case ScriptVerb::Key:
      if (c.kind == ControlKind::Menu || c.kind == ControlKind::Frame ||
          c.kind == ControlKind::Label) {
        return "cannot press a key on a menu, a frame or a label";
      }
      return nullptr;
    case ScriptVerb::Describe:
      return nullptr;
    case ScriptVerb::DblClick:
      return c.kind == ControlKind::Menu ? "cannot act on a menu item" : nullptr;
    case ScriptVerb::Focus:
      if (c.kind == ControlKind::Menu || c.kind == ControlKind::Frame ||
          c.kind == ControlKind::Label) {
        return "cannot move the focus to a menu, a frame or a label";
      }
      return nullptr;
    case ScriptVerb::Close:
    case ScriptVerb::Answer:
    case ScriptVerb::Dump:
      break;
  }
  return nullptr;
}

// A box with only an OK button takes just Ok; any other set of buttons takes Yes or No.
bool AnswerFits(const MessageRequest& request, MsgAnswer answer) {
  if (request.buttons == MsgButtons::Ok) {
    return answer == MsgAnswer::Ok;
  }
  return answer == MsgAnswer::Yes || answer == MsgAnswer::No;
}

}  // namespace

ScriptFrontEnd::ScriptFrontEnd(std::istream& script, std::ostream& out, std::ostream& err)
    : script_(script), out_(out), err_(err) {}

ScriptFrontEnd::~ScriptFrontEnd() {
  out_.flush();
}

// Both are optional: calls to the viewer are skipped when it is null, and an empty path means that
// no picture is taken.
void ScriptFrontEnd::SetViewer(ScriptViewer* viewer, std::string pngPath) {
  viewer_ = viewer;
  pngPath_ = std::move(pngPath);
}

bool ScriptFrontEnd::NextLine(std::string& line, int& number) {
  // A line put back by QueueLeadingAnswers comes first and keeps its own number; lineNumber_ has
  // counted it already.
  if (heldLine_) {
    heldLine_ = false;
    line = std::move(heldText_);
    number = heldNumber_;
    return true;
  }
  if (!std::getline(script_, line)) {
    return false;
  }
  number = ++lineNumber_;
  if (!line.empty() && line.back() == '\r') {
    line.pop_back();
  }
  // A UTF-8 byte order mark can only stand at the start of the script; left in place it would
  // become part of the first line's text.
  if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) {
    line.erase(0, 3);
  }
  return true;
}

void ScriptFrontEnd::QueueLeadingAnswers() {
  std::string text;
  int number = 0;
  while (NextLine(text, number)) {
    if (IsSkippedScriptLine(text)) {
      continue;
    }
    ScriptLine line;
    std::string error;
    if (ParseScriptLine(text, line, error) && line.verb == ScriptVerb::Answer) {
      answers_.push_back({line.answersFile, line.answer, line.text});
      continue;
    }
    heldLine_ = true;
    heldText_ = std::move(text);
    heldNumber_ = number;
    return;
  }
}

void ScriptFrontEnd::Print(const std::string& line) {
  out_ << line << '\n';
}

// Nothing is thrown: callers must return by themselves after this. Status 2 replaces the 1 of a
// picture that could not be written.
void ScriptFrontEnd::Stop(int number, const std::string& message) {
  Print("error: " + std::to_string(number) + ": " + message);
  out_.flush();
  stopped_ = true;
  status_ = 2;
}

void ScriptFrontEnd::OpenWindow(Form& form) {
  windows_.push_back(&form);
  // The observer refers to the form, so RunMainWindow and RunModal drop it before they return. It
  // is set before they open the form.
  form.SetCloseObserver([this, &form] { WindowClosed(form); });
  Print("window open " + form.name());
  if (viewer_ != nullptr) {
    viewer_->WindowOpened(form, windows_.size() > 1);
  }
}

// After a stop nothing is printed, but the viewer and the window list are still kept up to date.
// The form leaves the list last, because the test for the main window counts it.
void ScriptFrontEnd::WindowClosed(Form& form) {
  if (!stopped_) {
    Print("window close " + form.name());
    // The session ends with its main window; the picture shows it as it was last.
    if (windows_.size() == 1 && !pictureTaken_ && !pngPath_.empty()) {
      TakeScreenshot(form);
    }
  }
  if (viewer_ != nullptr) {
    viewer_->WindowClosed(form);
  }
  windows_.erase(std::remove(windows_.begin(), windows_.end(), &form), windows_.end());
}

void ScriptFrontEnd::RunMainWindow(Form& form) {
  // A main window after another (a session on another folder): the picture is of the last.
  pictureTaken_ = false;
  OpenWindow(form);
  form.Open();
  // Opening may have run a modal window whose lines stopped the script.
  if (viewer_ != nullptr && !stopped_) {
    viewer_->Changed();
  }
  RunLines(form);
  form.SetCloseObserver({});
  out_.flush();
}

void ScriptFrontEnd::RunModal(Form& form) {
  // After an error no further window opens; the action that asked for one carries on as if it had
  // been closed.
  if (stopped_) {
    return;
  }
  OpenWindow(form);
  form.Open();
  if (viewer_ != nullptr && !stopped_) {
    viewer_->Changed();
  }
  RunLines(form);
  // Still open here when an error stopped the script. Closing goes through the observer, which
  // takes the form off windows_, so the observer is dropped only afterwards.
  if (form.isOpen()) {
    form.Close();
  }
  // The window object may end with the action that opened it; drop the observer that names it.
  form.SetCloseObserver({});
}

void ScriptFrontEnd::RunLines(Form& form) {
  // Both are tested again for each line, since the last one may have closed this window or failed
  // inside a modal window it opened.
  while (form.isOpen() && !stopped_) {
    std::string text;
    int number = 0;
    if (!NextLine(text, number)) {
      AtScriptEnd(form);
      return;
    }
    if (IsSkippedScriptLine(text)) {
      continue;
    }
    ScriptLine line;
    std::string error;
    if (!ParseScriptLine(text, line, error)) {
      Stop(number, error);
      return;
    }
    Execute(form, line, number);
    // Lets a reader of the output see what a line did before the next one is read.
    out_.flush();
    if (viewer_ != nullptr && !stopped_) {
      viewer_->Changed();
    }
  }
}

// Runs first for the topmost window, so the picture shows that one. Closing it lets the outer
// RunLines go on, find the script ended too and come here for its own window, where pictureTaken_
// prevents a second picture. The main window is left open.
void ScriptFrontEnd::AtScriptEnd(Form& form) {
  if (!pictureTaken_ && !pngPath_.empty() && form.isOpen()) {
    TakeScreenshot(form);
  }
  // A window opened over the main window is closed as its close box does; the action that
  // opened it then runs to its end.
  if (windows_.size() > 1 && form.isOpen()) {
    form.Close();
  }
}

void ScriptFrontEnd::TakeScreenshot(Form& form) {
  // Set before anything can fail, so a picture is tried once only.
  pictureTaken_ = true;
  if (viewer_ == nullptr) {
    return;
  }
  viewer_->Changed();
  if (!viewer_->SaveScreenshot(form, pngPath_)) {
    err_ << "stablora: cannot write the picture " << pngPath_ << '\n';
    // A failed picture does not stop the script, and it must not hide the status 2 of an error.
    if (status_ == 0) {
      status_ = 1;
    }
  }
}

MsgAnswer ScriptFrontEnd::ShowMessage(const MessageRequest& request) {
  if (stopped_) {
    return request.defaultAnswer;
  }
  MsgAnswer answer = request.defaultAnswer;
  if (!answers_.empty()) {
    // An answer is used up even when it does not fit: a queued yes at a box with only OK is
    // dropped with a warning, the box takes its default, and the next dialog gets the next answer.
    QueuedAnswer queued = std::move(answers_.front());
    answers_.pop_front();
    if (queued.file) {
      err_ << "stablora: the answer file " << QuotedText(queued.path)
           << " is not a button of the message box; it takes its default\n";
    } else if (AnswerFits(request, queued.button)) {
      answer = queued.button;
    } else {
      err_ << "stablora: the answer " << AnswerText(queued.button)
           << " is not a button of the message box; it takes its default\n";
    }
  }
  Print(MessageLine(request, answer));
  return answer;
}

std::optional<std::string> ScriptFrontEnd::AskPath(const PathRequest& request) {
  if (stopped_) {
    return std::nullopt;
  }
  // Stays empty, which means cancelled, when the queue is empty or its first answer is a button.
  std::optional<std::string> chosen;
  if (!answers_.empty()) {
    QueuedAnswer queued = std::move(answers_.front());
    answers_.pop_front();
    if (queued.file) {
      chosen = std::move(queued.path);
    } else {
      err_ << "stablora: the answer " << AnswerText(queued.button)
           << " is not a path for the file dialog; it is cancelled\n";
    }
  }
  Print(FileDialogLine(request, chosen));
  return chosen;
}

void ScriptFrontEnd::SetClipboard(const std::string& text) {
  if (!stopped_) {
    Print("clipboard " + QuotedText(text));
  }
}

bool ScriptFrontEnd::WriteSheet(const PairSheet& sheet, const std::string& path) {
  // An unset sheetWriter_ counts as a failed write.
  return !stopped_ && sheetWriter_ && sheetWriter_(sheet, path);
}

bool ScriptFrontEnd::PrintSheet(const PairSheet& sheet) {
  // Printing is scripted as saving a PDF, so it uses up a path from the answer queue.
  std::optional<std::string> path = AskPath({PathKind::SaveFile, "印刷", "PDF (*.pdf)", ""});
  if (!path || path->empty()) {
    return false;
  }
  std::string pdf = *path;
  // The length is tested first because size() - 4 would wrap round for a shorter name. The name
  // "list" becomes "list.pdf" and "list.PDF" stays, but "list.Pdf" gets a second ending.
  if (pdf.size() < 4 || (pdf.compare(pdf.size() - 4, 4, ".pdf") != 0 &&
                         pdf.compare(pdf.size() - 4, 4, ".PDF") != 0)) {
    pdf += ".pdf";
  }
  return WriteSheet(sheet, pdf);
}

// Works in stages: verbs that need no single control, then the lookup and the check of its kind,
// which stop the script on a mismatch, then verbs that only read, and last the actions, which a
// person must be able to reach.
void ScriptFrontEnd::Execute(Form& form, const ScriptLine& line, int number) {
  switch (line.verb) {
    case ScriptVerb::Answer:
      answers_.push_back({line.answersFile, line.answer, line.text});
      return;
    case ScriptVerb::Close:
      form.Close();
      return;
    case ScriptVerb::Dump: {
      // Gathers all the controls before printing, so that an unknown name leaves no half-printed
      // dump.
      std::vector<const Control*> shown;
      for (const ControlRef& ref : line.controls) {
        const Control* c = form.Find(ref.name, ref.index);
        if (c == nullptr) {
          Stop(number, form.name() + " has no control " + WrittenName(ref));
          return;
        }
        shown.push_back(c);
      }
      if (line.controls.empty()) {
        for (const auto& c : form.controls()) {
          shown.push_back(c.get());
        }
      }
      for (const Control* c : shown) {
        Print(DumpLine(form, *c));
      }
      return;
    }
    default:
      break;
  }

  // Relies on the parser having given every remaining verb a control; front() of an empty list is
  // undefined.
  const ControlRef& ref = line.controls.front();
  Control* c = form.Find(ref.name, ref.index);
  if (c == nullptr) {
    Stop(number, form.name() + " has no control " + WrittenName(ref));
    return;
  }
  if (const char* mismatch = KindMismatch(line.verb, *c)) {
    Stop(number, line.verbText + " " + mismatch + ": " + WrittenName(ref));
    return;
  }
  if (line.verb == ScriptVerb::Items) {
    if (c->kind == ControlKind::Grid) {
      // Position -1 sets the header row apart from the items, which count from 0.
      Print(ItemLine(-1, HeaderRow(*c)));
    }
    for (std::size_t i = 0; i < c->items.size(); ++i) {
      Print(ItemLine(static_cast<int>(i), c->items[i]));
    }
    return;
  }
  // Reading comes before the reach check, so it works on controls a person could not use at the
  // moment.
  if (PrintReadingAid(form, line.verb, *c)) {
    return;
  }

  // A key that chooses in a list changes it, as choosing an item does.
  bool keyChanges = line.verb == ScriptVerb::Key && IsList(*c) &&
                    (line.key == Key::Return || line.key == Key::Up || line.key == Key::Down);
  bool changes = line.verb == ScriptVerb::Select || line.verb == ScriptVerb::Pick ||
                 line.verb == ScriptVerb::Type || keyChanges;
  // Select, pick, type and the choosing keys in a list ask for the right to change the control; a
  // click, a double click, a focus move or a header click asks only to use it.
  Reach reach = PersonReach(form, *c, changes ? PersonIntent::Change : PersonIntent::Use);
  auto refuse = [&](const char* why) {
    Print("refused: " + std::to_string(number) + " " + line.verbText + " " + WrittenName(ref) +
          ": " + why);
  };
  if (reach != Reach::Ok) {
    refuse(ReachText(reach));
    return;
  }

  switch (line.verb) {
    case ScriptVerb::Click:
      form.UserClick(*c);
      return;
    case ScriptVerb::Select: {
      // A table row is found by its first cell, an item of the other lists by its whole text. Of
      // several equal ones the first is taken.
      auto found =
          c->kind == ControlKind::Grid
              ? std::find_if(c->items.begin(), c->items.end(),
                             [&](const std::string& row) { return FirstCell(row) == line.text; })
              : std::find(c->items.begin(), c->items.end(), line.text);
      if (found == c->items.end()) {
        refuse("no such item");
        return;
      }
      form.UserSelect(*c, static_cast<int>(found - c->items.begin()));
      return;
    }
    case ScriptVerb::Pick:
      // In a list of 3 items the last position is 2, so 3 is refused.
      if (line.position >= static_cast<int>(c->items.size())) {
        refuse("no such item");
        return;
      }
      form.UserSelect(*c, line.position);
      return;
    case ScriptVerb::Type:
      // KindMismatch lets a combo box without free typing through only when it completes, so the
      // text goes to its list search.
      if (c->kind == ControlKind::ComboBox && !c->allowTyping) {
        form.UserTypeInList(*c, line.text);
      } else {
        form.UserType(*c, line.text);
      }
      return;
    case ScriptVerb::Key:
      form.UserKey(*c, line.key);
      return;
    case ScriptVerb::DblClick:
      form.UserDblClick(*c);
      return;
    case ScriptVerb::Focus:
      form.UserFocus(*c);
      return;
    case ScriptVerb::Header:
      if (line.position >= static_cast<int>(c->headers.size())) {
        refuse("no such column");
        return;
      }
      form.UserHeaderClick(*c, line.position);
      return;
    default:
      return;
  }
}

// Returns true when the verb was one of these and is done with, even if nothing was printed; false
// sends Execute on to the reach check.
bool ScriptFrontEnd::PrintReadingAid(const Form& form, ScriptVerb verb, const Control& c) {
  switch (verb) {
    case ScriptVerb::Completions:
      for (int position : form.Completions(c)) {
        // Prints the item's position in the full list, not its rank among the completions, so that
        // a pick line can use it.
        Print(ItemLine(position, c.items[position]));
      }
      return true;
    case ScriptVerb::Tips:
      for (std::size_t i = 0; i < c.itemTips.size(); ++i) {
        Print(ItemLine(static_cast<int>(i), c.itemTips[i]));
      }
      return true;
    case ScriptVerb::Describe:
      Print(DescribeLine(form, c));
      return true;
    default:
      return false;
  }
}

}  // namespace stablora
