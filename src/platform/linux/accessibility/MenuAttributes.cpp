/*
 * Reads a menu item's shortcut and presses elements, both by walking the object's AT-SPI actions
 * in index order. The two shortcut readers share one search and each takes its own half of the
 * accelerator found, so every read asks the application anew. An object without the action
 * interface, or with no press-like action, is reported as unsupported, while a call that goes
 * wrong is a failure.
 */
#include "platform/linux/accessibility/MenuAttributes.h"

#include <array>

namespace linuxdesktop {

using platform::AXValue;
using platform::kAXErrorAttributeUnsupported;
using platform::kAXErrorFailure;
using platform::kAXErrorNoValue;

namespace {

AX<GObjectPtr<AtspiAction>> actionOf(AtspiAccessible* object) {
  GObjectPtr<AtspiAction> action(atspi_accessible_get_action_iface(object));
  if (!action) return axError(kAXErrorAttributeUnsupported);
  return action;
}

AX<gint> actionCount(AtspiAction* action) {
  GErrorSlot error;
  gint count = atspi_action_get_n_actions(action, error.out());
  if (error || count < 0) return axError(kAXErrorFailure);
  return count;
}

// The first action's accelerator that reads as one; a disabled GTK item has no actions.
AX<Accelerator> acceleratorOfItem(AtspiAccessible* object) {
  AX<GObjectPtr<AtspiAction>> action = actionOf(object);
  if (!action) return axError(action.error());
  AX<gint> count = actionCount(action->get());
  if (!count) return axError(count.error());
  for (gint i = 0; i < *count; ++i) {
    GErrorSlot error;
    GCharPtr binding(atspi_action_get_key_binding(action->get(), i, error.out()));
    if (error) return axError(kAXErrorFailure);
    // A binding that is missing or does not parse only moves the search on to the next action; a
    // failed call above ends it.
    if (std::optional<Accelerator> accelerator = binding ? acceleratorOf(binding.get()) : std::nullopt)
      return *accelerator;
  }
  return axError(kAXErrorNoValue);
}

bool isPress(const char* name) {
  static constexpr std::array<const char*, 3> presses{"click", "activate", "press"};
  for (const char* press : presses) {
    if (g_ascii_strcasecmp(name, press) == 0) return true;
  }
  return false;
}

}  // namespace

AX<AXValue> readMenuItemCmdChar(AtspiAccessible* object) {
  AX<Accelerator> accelerator = acceleratorOfItem(object);
  if (!accelerator) return axError(accelerator.error());
  // A key such as F5 is a valid accelerator without a character: this read has no value then,
  // while the modifiers can still be read.
  if (!accelerator->character) return axError(kAXErrorNoValue);
  return AXValue(std::move(*accelerator->character));
}

AX<AXValue> readMenuItemCmdModifiers(AtspiAccessible* object, const std::function<KeyTarget()>& keyTarget) {
  return mapValue(acceleratorOfItem(object), [&](const Accelerator& accelerator) {
    // For "<Primary><Shift>v" the result is 1 (Shift) in the application's own widgets and 0 in a
    // terminal. Without both Control and Shift the target changes nothing, so keyTarget is not
    // called.
    KeyTarget target = dependsOnKeyTarget(accelerator) ? keyTarget() : KeyTarget::application;
    return AXValue(menuShortcut(accelerator, target).modifiers);
  });
}

AX<void> press(AtspiAccessible* object) {
  AX<GObjectPtr<AtspiAction>> action = actionOf(object);
  if (!action) return axError(action.error());
  AX<gint> count = actionCount(action->get());
  if (!count) return axError(count.error());
  for (gint i = 0; i < *count; ++i) {
    GErrorSlot error;
    GCharPtr name(atspi_action_get_action_name(action->get(), i, error.out()));
    if (error) return axError(kAXErrorFailure);
    if (!name || !isPress(name.get())) continue;
    // The first action with a matching name decides: when it fails, later ones are not tried.
    if (!atspi_action_do_action(action->get(), i, error.out()) || error) return axError(kAXErrorFailure);
    return {};
  }
  return axError(kAXErrorAttributeUnsupported);
}

}  // namespace linuxdesktop
