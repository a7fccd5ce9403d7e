#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/front_end.h"

namespace stablora::test {

/// A front end for window tests: records every message box and file dialog, answers from queues
/// (the default button, or a cancelled dialog, when the queue is empty), runs a modal window
/// through a callback that acts as the person in it, and keeps what was put on the clipboard.
class FakeFrontEnd : public FrontEnd {
 public:
  MsgAnswer ShowMessage(const MessageRequest& request) override {
    messages.push_back(request);
    if (answers.empty()) {
      return request.defaultAnswer;
    }
    MsgAnswer a = answers.front();
    answers.pop_front();
    return a;
  }

  void RunModal(Form& form) override {
    opened.push_back(form.name());
    form.Open();
    if (onModal) {
      onModal(form);
    }
    if (form.isOpen()) {
      form.Close();
    }
  }

  std::optional<std::string> AskPath(const PathRequest& request) override {
    pathRequests.push_back(request);
    if (paths.empty()) {
      return std::nullopt;
    }
    std::optional<std::string> chosen = paths.front();
    paths.pop_front();
    return chosen;
  }

  void SetClipboard(const std::string& text) override { clipboard.push_back(text); }

  bool WriteSheet(const PairSheet& sheet, const std::string& path) override {
    sheets.emplace_back(path, sheet);
    return writesSheets;
  }
  bool PrintSheet(const PairSheet& sheet) override {
    sheets.emplace_back("<printer>", sheet);
    return writesSheets;
  }

  std::vector<MessageRequest> messages;
  std::deque<MsgAnswer> answers;
  std::vector<PathRequest> pathRequests;
  /// The answers of the file dialogs, in order (nothing: cancelled).
  std::deque<std::optional<std::string>> paths;
  /// Every text put on the clipboard, the last one last.
  std::vector<std::string> clipboard;
  std::vector<std::string> opened;
  /// The pictures written (their paths) and printed ("<printer>"), with what they showed.
  std::vector<std::pair<std::string, PairSheet>> sheets;
  bool writesSheets = true;
  /// Acts in a modal window while it is open.
  std::function<void(Form&)> onModal;
};

}  // namespace stablora::test
