#pragma once
// The test that refused an insertion: the "check" of its failure record.

#include <string_view>

namespace native {

enum class Check {
  focus,
  submitReplaced,
  selection,
  pid,
  element,
  value,
  terminalSubmit,
  submitUnverifiable,
  pasteboardBusy,
  noValue,
  noRange,
  released,
  pasteUnconfirmed,
  typingFocus,
  typingValue,
  pasteBusy,
  pasteFocus,
  pasteValue,
  clipboardTooLarge,
  other,  // an error that is no refusal of its own
};
std::string_view name(Check check);

}  // namespace native
