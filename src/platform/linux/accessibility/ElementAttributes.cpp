/*
 * Answers attribute reads that apply to any element, turning what libatspi reports into the seam's
 * values. Most readers pass on the error of the read beneath them, and add a code of their own
 * where an answer is empty or does not apply. Objects that leave here as elements, such as
 * children and the window, are wrapped in handles that own them.
 */
#include "platform/linux/accessibility/ElementAttributes.h"

#include "base/text/Text.h"
#include "platform/linux/accessibility/AtspiElement.h"
#include "platform/linux/accessibility/RoleTranslation.h"

namespace linuxdesktop {

using platform::AXValue;
using platform::kAXErrorAttributeUnsupported;
using platform::kAXErrorFailure;
using platform::kAXErrorNoValue;

namespace {

// Deep enough for any web page; a cycle in a broken tree ends here too.
constexpr int kMaxDepth = 128;

// The role alone does not settle the translation, so the text-related states are read too; a
// failure of either read fails the whole, and a defunct object surfaces through the states.
AX<AXRoles> rolesOf(AtspiAccessible* object) {
  AX<AtspiRole> role = roleOf(object);
  if (!role) return axError(role.error());
  AX<GObjectPtr<AtspiStateSet>> states = statesOf(object);
  if (!states) return axError(states.error());
  AtspiStateSet* set = states->get();
  return translateRole(*role, {.multiLine = has(set, ATSPI_STATE_MULTI_LINE),
                               .singleLine = has(set, ATSPI_STATE_SINGLE_LINE),
                               .editable = has(set, ATSPI_STATE_EDITABLE)});
}

// Screen extents; libatspi reports -1 for all four when it cannot tell.
AX<base::Rect> extentsOf(AtspiAccessible* object) {
  GObjectPtr<AtspiComponent> component(atspi_accessible_get_component_iface(object));
  if (!component) return axError(kAXErrorAttributeUnsupported);
  GErrorSlot error;
  GMemoryPtr<AtspiRect> rect(atspi_component_get_extents(component.get(), ATSPI_COORD_TYPE_SCREEN, error.out()));
  // Testing the size is enough to catch the four -1 values. A negative x or y is left alone,
  // because an element can lie left of or above the screen's origin.
  if (error || !rect || rect->width < 0 || rect->height < 0) return axError(kAXErrorFailure);
  return rectOf(*rect);
}

}  // namespace

AX<AXValue> readRole(AtspiAccessible* object) {
  return mapValue(rolesOf(object), [](AXRoles roles) { return AXValue(std::move(roles.role)); });
}

AX<AXValue> readSubrole(AtspiAccessible* object) {
  AX<AXRoles> roles = rolesOf(object);
  if (!roles) return axError(roles.error());
  if (!roles->subrole) return axError(kAXErrorNoValue);
  return AXValue(std::move(*roles->subrole));
}

AX<AXValue> readDescription(AtspiAccessible* object) {
  GErrorSlot error;
  GCharPtr description(atspi_accessible_get_description(object, error.out()));
  if (error || !description) return axError(kAXErrorFailure);
  // An empty description counts as no value, kept apart from a call that failed.
  if (*description == '\0') return axError(kAXErrorNoValue);
  return AXValue(base::fromUtf8(description.get()));
}

AX<AXValue> readEnabled(AtspiAccessible* object) {
  return mapValue(statesOf(object), [](const GObjectPtr<AtspiStateSet>& states) {
    return AXValue(has(states.get(), ATSPI_STATE_ENABLED));
  });
}

AX<AXValue> readChildren(AtspiAccessible* object) {
  GErrorSlot error;
  gint count = atspi_accessible_get_child_count(object, error.out());
  if (error || count < 0) return axError(kAXErrorFailure);
  platform::AXList children;
  for (gint i = 0; i < count; ++i) {
    GObjectPtr<AtspiAccessible> child(atspi_accessible_get_child_at_index(object, i, error.out()));
    // One unreadable child fails the whole read, so a caller never takes a partial list for the
    // full one. A count of zero gives an empty list, not an error.
    if (error || !child) return axError(kAXErrorFailure);
    children.emplace_back(wrap(std::move(child)));
  }
  return AXValue(std::move(children));
}

AX<GObjectPtr<AtspiAccessible>> windowOf(AtspiAccessible* object) {
  if (isApplicationRoot(object)) return axError(kAXErrorAttributeUnsupported);
  // The loop replaces current at each step, so it starts from a reference of its own and leaves
  // the caller's alone.
  GObjectPtr<AtspiAccessible> current = retained(object);
  for (int depth = 0; depth < kMaxDepth; ++depth) {
    AX<GObjectPtr<AtspiAccessible>> parent = parentOf(current.get());
    if (!parent) return axError(parent.error());
    // For a button in a panel in a window, the parent is the panel, then the window, then the
    // root; current is the window by then and is returned. A window passed in is returned on the
    // first step.
    if (isApplicationRoot(parent->get())) return current;
    current = std::move(*parent);
  }
  return axError(kAXErrorFailure);
}

AX<AXValue> readWindow(AtspiAccessible* object) {
  return mapValue(windowOf(object),
                  [](GObjectPtr<AtspiAccessible> window) { return AXValue(wrap(std::move(window))); });
}

AX<AXValue> readPosition(AtspiAccessible* object) {
  // Position and size each fetch the extents anew, so a window that moves or resizes between the
  // two reads can give values from different moments.
  return mapValue(extentsOf(object), [](base::Rect rect) { return AXValue(rect.origin); });
}

AX<AXValue> readSize(AtspiAccessible* object) {
  return mapValue(extentsOf(object), [](base::Rect rect) { return AXValue(rect.size); });
}

AX<AXValue> readClassList(AtspiAccessible* object) {
  AX<std::string> classes = attributeOf(object, "class");
  if (!classes) return axError(classes.error());
  platform::AXList list;
  gchar** names = g_strsplit_set(classes->c_str(), " \t\n\f\r", -1);
  for (gchar** name = names; *name != nullptr; ++name) {
    // Neighbouring separators produce empty pieces, which are dropped: "a", two spaces and "b"
    // split into three pieces and give two classes. A blank attribute gives an empty list.
    if (**name != '\0') list.push_back(AXValue(base::fromUtf8(*name)));
  }
  g_strfreev(names);
  return AXValue(std::move(list));
}

AX<AXValue> readIdentifier(AtspiAccessible* object) {
  return mapValue(attributeOf(object, "id"), [](const std::string& id) { return AXValue(base::fromUtf8(id)); });
}

}  // namespace linuxdesktop
