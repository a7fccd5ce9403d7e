#pragma once

#include <string>

namespace stablora {

/// How the store speaks to the person: the few failures a person must hear of and the Yes/No
/// questions of the take-over of old data. The windows implement it; tests fake it.
class StoreMessages {
 public:
  virtual ~StoreMessages() = default;
  /// An error box with an OK button.
  virtual void ShowError(const std::string& title, const std::string& text) = 0;
  /// A question box with Yes and No, No the default; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
};

}  // namespace stablora
