#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/controls/front_end.h"

namespace stablora::test {

/// A front end for window tests: records every message box, answers from a queue (the default
/// button when the queue is empty), and runs a modal window through a callback that acts as the
/// person in it.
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

  std::vector<MessageRequest> messages;
  std::deque<MsgAnswer> answers;
  std::vector<std::string> opened;
  /// Acts in a modal window while it is open.
  std::function<void(Form&)> onModal;
};

}  // namespace stablora::test
