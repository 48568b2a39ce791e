/*
 * Maps each check to the fixed text that names it, through a switch that covers the whole
 * enumeration.
 */
#include "native/session/Check.h"

#include <utility>

namespace native {

std::string_view name(Check check) {
  switch (check) {
    case Check::focus: return "focus";
    case Check::submitReplaced: return "submitReplaced";
    case Check::selection: return "selection";
    case Check::pid: return "pid";
    case Check::element: return "element";
    case Check::value: return "value";
    case Check::terminalSubmit: return "terminalSubmit";
    case Check::submitUnverifiable: return "submitUnverifiable";
    case Check::pasteboardBusy: return "pasteboardBusy";
    case Check::noValue: return "noValue";
    case Check::noRange: return "noRange";
    case Check::released: return "released";
    case Check::pasteUnconfirmed: return "pasteUnconfirmed";
    case Check::typingFocus: return "typingFocus";
    case Check::typingValue: return "typingValue";
    case Check::pasteBusy: return "pasteBusy";
    case Check::pasteFocus: return "pasteFocus";
    case Check::pasteValue: return "pasteValue";
    case Check::clipboardTooLarge: return "clipboardTooLarge";
    case Check::other: return "other";
  }
  // Reaching this point is undefined behaviour, so a value outside the enumeration must never be
  // passed in. A new enumerator needs its case above; leaving out a default lets the compiler warn
  // when one is missing.
  std::unreachable();
}

}  // namespace native
