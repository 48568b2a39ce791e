/*
 * Finds an application's focused object and its menu bar by running AT-SPI collection queries on
 * its windows. windowsOf() lists the windows, the rule builders describe what is wanted, and
 * firstMatch() asks the application for a single hit, which spares walking the tree node by node.
 * The focus is sought only in the first active window, while the menu bar is sought in one window
 * after another. Object references are held in GObjectPtr, so early returns release them.
 */
#include "platform/linux/accessibility/ApplicationAttributes.h"

#include <vector>

#include "platform/linux/accessibility/AtspiElement.h"

namespace linuxdesktop {

using platform::AXValue;
using platform::kAXErrorAttributeUnsupported;
using platform::kAXErrorFailure;
using platform::kAXErrorNoValue;

namespace {

// Fails only when the count cannot be read. A child that cannot be fetched is left out: of three
// children with the second failing, the first and third are returned, in order.
AX<std::vector<GObjectPtr<AtspiAccessible>>> windowsOf(AtspiAccessible* application) {
  GErrorSlot error;
  gint count = atspi_accessible_get_child_count(application, error.out());
  if (error || count < 0) return axError(kAXErrorFailure);
  std::vector<GObjectPtr<AtspiAccessible>> windows;
  for (gint i = 0; i < count; ++i) {
    GErrorSlot childError;
    GObjectPtr<AtspiAccessible> window(atspi_accessible_get_child_at_index(application, i, childError.out()));
    if (window) windows.push_back(std::move(window));
  }
  return windows;
}

// The first element below root that matches rule, in document order.
AX<GObjectPtr<AtspiAccessible>> firstMatch(AtspiAccessible* root, AtspiMatchRule* rule) {
  GObjectPtr<AtspiCollection> collection(atspi_accessible_get_collection_iface(root));
  // An object without the collection interface cannot be queried, which is reported apart from a
  // query that found nothing.
  if (!collection) return axError(kAXErrorAttributeUnsupported);
  GErrorSlot error;
  // Asks for at most one match, in canonical order, and searches the whole subtree.
  GArray* matches =
      atspi_collection_get_matches(collection.get(), rule, ATSPI_Collection_SORT_ORDER_CANONICAL, 1, TRUE, error.out());
  if (matches == nullptr) return axError(kAXErrorFailure);
  // The array's elements carry references: the first passes to the smart pointer, and the loop
  // drops further ones should more than the requested one arrive.
  GObjectPtr<AtspiAccessible> first(matches->len > 0 ? g_array_index(matches, AtspiAccessible*, 0) : nullptr);
  for (guint i = 1; i < matches->len; ++i) g_object_unref(g_array_index(matches, AtspiAccessible*, i));
  g_array_free(matches, TRUE);
  // Tested after the array is freed, so a reply that comes with an error does not leak.
  if (error) return axError(kAXErrorFailure);
  if (!first) return axError(kAXErrorNoValue);
  return first;
}

// Matches on state alone; the criteria passed as null with MATCH_NONE exclude nothing.
GObjectPtr<AtspiMatchRule> focusedRule() {
  AtspiStateType focused = ATSPI_STATE_FOCUSED;
  GArray* states = g_array_new(FALSE, FALSE, sizeof(AtspiStateType));
  g_array_append_val(states, focused);
  GObjectPtr<AtspiStateSet> set(atspi_state_set_new(states));
  g_array_free(states, TRUE);
  return GObjectPtr<AtspiMatchRule>(
      atspi_match_rule_new(set.get(), ATSPI_Collection_MATCH_ALL, nullptr, ATSPI_Collection_MATCH_NONE, nullptr,
                           ATSPI_Collection_MATCH_NONE, nullptr, ATSPI_Collection_MATCH_NONE, FALSE));
}

// The same with a role as the only criterion. The array is freed once the rule has been built from
// it.
GObjectPtr<AtspiMatchRule> menuBarRule() {
  AtspiRole menuBar = ATSPI_ROLE_MENU_BAR;
  GArray* roles = g_array_new(FALSE, FALSE, sizeof(AtspiRole));
  g_array_append_val(roles, menuBar);
  GObjectPtr<AtspiMatchRule> rule(atspi_match_rule_new(nullptr, ATSPI_Collection_MATCH_NONE, nullptr,
                                                       ATSPI_Collection_MATCH_NONE, roles, ATSPI_Collection_MATCH_ANY,
                                                       nullptr, ATSPI_Collection_MATCH_NONE, FALSE));
  g_array_free(roles, TRUE);
  return rule;
}

// The focused object of the application's active window.
AX<GObjectPtr<AtspiAccessible>> focusedObject(AtspiAccessible* application) {
  AX<std::vector<GObjectPtr<AtspiAccessible>>> windows = windowsOf(application);
  if (!windows) return axError(windows.error());
  for (GObjectPtr<AtspiAccessible>& window : *windows) {
    AX<GObjectPtr<AtspiStateSet>> states = statesOf(window.get());
    // A window whose states cannot be read is passed over like an inactive one.
    if (!states || !has(states->get(), ATSPI_STATE_ACTIVE)) continue;
    GObjectPtr<AtspiMatchRule> rule = focusedRule();
    // The first active window settles the answer: if it has no focused object, the others are not
    // asked.
    return firstMatch(window.get(), rule.get());
  }
  return axError(kAXErrorNoValue);
}

}  // namespace

// An error from the search passes through unchanged; only a found object is wrapped as an element.
AX<AXValue> readFocusedElement(AtspiAccessible* application) {
  return mapValue(focusedObject(application),
                  [](GObjectPtr<AtspiAccessible> focused) { return AXValue(wrap(std::move(focused))); });
}

KeyTarget keyTargetOf(AtspiAccessible* application) {
  AX<GObjectPtr<AtspiAccessible>> focused = focusedObject(application);
  // Any failure to find the focus ends as KeyTarget::application, so callers have no error to
  // handle.
  bool terminal = focused && roleOf(focused->get()) == ATSPI_ROLE_TERMINAL;
  return terminal ? KeyTarget::terminal : KeyTarget::application;
}

AX<AXValue> readMenuBar(AtspiAccessible* application) {
  AX<std::vector<GObjectPtr<AtspiAccessible>>> windows = windowsOf(application);
  if (!windows) return axError(windows.error());
  GObjectPtr<AtspiMatchRule> rule = menuBarRule();
  for (GObjectPtr<AtspiAccessible>& window : *windows) {
    // Errors and empty results both move on to the next window. With a dialog that has no menu bar
    // listed before the main window, the main window's bar is returned; if no window yields one,
    // the answer is kAXErrorNoValue.
    if (AX<GObjectPtr<AtspiAccessible>> menuBar = firstMatch(window.get(), rule.get())) {
      return AXValue(wrap(std::move(*menuBar)));
    }
  }
  return axError(kAXErrorNoValue);
}

}  // namespace linuxdesktop
