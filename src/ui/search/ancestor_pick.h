#pragma once

#include <array>
#include <string>

namespace stablora {

/// The request and the answer of one ancestor pick, shared by the main window's picking step,
/// the pedigree search window and the placement of the answer.
struct AncestorPick {
  int PickSlot = 0;     ///< the clicked pedigree position + 1 (1..16)
  int InitialMode = 1;  ///< the search window's opening mode (1..4)
  std::string PreviousName;
  bool Accepted = false;  ///< the window closed with 決定
  int AnswerKind = 0;  ///< 0 nothing, 1 stallion found, 2 mare found, 3/4 stallion/mare registered
  bool SourceRegistered = false;  ///< the window stored a source row (effect codes changed)
  bool SourceSaved = false;       ///< and every overlay of that change was saved
  std::string AnswerName;
  std::array<std::string, 17> Answer;  ///< entries 1..16; entry e = the name at position e - 1

  /// Whether the answer is a stallion (found or registered): its placement puts him on the
  /// clicked box, a mare's makes her the other parent.
  bool StallionAnswer() const { return AnswerKind == 1 || AnswerKind == 3; }

  /// Empties everything the window fills (before each opening).
  void ResetAnswer() {
    Accepted = false;
    AnswerKind = 0;
    SourceRegistered = false;
    SourceSaved = false;
    AnswerName.clear();
    for (auto& entry : Answer) {
      entry.clear();
    }
  }
};

}  // namespace stablora
