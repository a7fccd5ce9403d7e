#pragma once

#include <deque>
#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "ui/controls/form.h"
#include "ui/controls/front_end.h"
#include "ui/script/script_line.h"
#include "ui/script/script_viewer.h"

namespace stablora {

/// The scripted front end: every script line acts as the person in the active window (the
/// topmost open one) through the same entry points the desktop front end uses, message boxes are
/// answered from the script, and what happens is printed on `out`. A modal window runs the
/// following lines inside the action that opened it.
class ScriptFrontEnd : public FrontEnd {
 public:
  /// Reads lines from `script` as they are needed; prints the session on `out` and diagnostics
  /// on `err`. The streams must outlive the front end.
  ScriptFrontEnd(std::istream& script, std::ostream& out, std::ostream& err);
  ~ScriptFrontEnd() override;

  /// Shows the windows on `viewer` as well (it must outlive the session) and, when `pngPath` is
  /// not empty, saves a picture of the active window there at the end of the script.
  void SetViewer(ScriptViewer* viewer, std::string pngPath);

  /// Reads the answer lines that stand before the first other line and queues them, so that the
  /// questions of start-up find them. The first other line is kept for the session (a line that
  /// cannot be parsed is reported when the session reaches it).
  void QueueLeadingAnswers();

  /// Opens `form` as the session's main window (its load event runs) and runs the script's lines
  /// until the script ends, the window closes or a line stops the session.
  void RunMainWindow(Form& form);

  /// Prints the message box with the answer from the queue (the default button when the queue is
  /// empty or its answer is not one of the box's buttons).
  MsgAnswer ShowMessage(const MessageRequest& request) override;
  /// Opens `form` over the active window and runs the next lines in it until it closes; at the end
  /// of the script it is closed as its close box does.
  void RunModal(Form& form) override;
  /// Prints the file dialog with the path from the queue: `filedialog title="…" -> "PATH"`, or
  /// `-> cancel` when the queue is empty or its next answer is a button's (that answer is used
  /// up).
  std::optional<std::string> AskPath(const PathRequest& request) override;
  /// Prints `clipboard "TEXT"`.
  void SetClipboard(const std::string& text) override;
  /// Writes the sheet through the writer the session gave (SetSheetWriter); false without one.
  bool WriteSheet(const PairSheet& sheet, const std::string& path) override;
  /// Printing in a script writes a PDF: the file dialog titled "印刷" takes its path from the
  /// queue (".pdf" added when the name lacks it), and the sheet is written there.
  bool PrintSheet(const PairSheet& sheet) override;
  /// How the session writes a sheet's picture (the desktop front end's drawing); none by default.
  using SheetWriter = std::function<bool(const PairSheet& sheet, const std::string& path)>;
  void SetSheetWriter(SheetWriter writer) { sheetWriter_ = std::move(writer); }

  /// 0 when every line was understood, 2 when a line stopped the session, 1 when the picture of
  /// the window could not be saved.
  int status() const { return status_; }

 private:
  bool NextLine(std::string& line, int& number);
  void OpenWindow(Form& form);
  void WindowClosed(Form& form);
  void RunLines(Form& form);
  void AtScriptEnd(Form& form);
  void TakeScreenshot(Form& form);
  void Execute(Form& form, const ScriptLine& line, int number);
  /// Prints what completions, tips or describe show of the control; false for any other verb.
  bool PrintReadingAid(const Form& form, ScriptVerb verb, const Control& c);
  void Stop(int number, const std::string& message);
  void Print(const std::string& line);

  std::istream& script_;
  std::ostream& out_;
  std::ostream& err_;
  ScriptViewer* viewer_ = nullptr;
  std::string pngPath_;
  bool pictureTaken_ = false;
  /// A line read ahead while looking for the leading answers, run first.
  bool heldLine_ = false;
  std::string heldText_;
  int heldNumber_ = 0;
  int lineNumber_ = 0;
  /// One queued answer: a button of a message box, or the path of a file dialog.
  struct QueuedAnswer {
    bool file = false;
    MsgAnswer button = MsgAnswer::Ok;
    std::string path;
  };
  /// The answers of the `answer` lines, for message boxes and file dialogs alike, in order.
  std::deque<QueuedAnswer> answers_;
  std::vector<Form*> windows_;  ///< the open windows, the active one last
  SheetWriter sheetWriter_;
  bool stopped_ = false;
  int status_ = 0;
};

}  // namespace stablora
