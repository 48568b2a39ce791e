/*
 * Wraps single libatspi calls so that each answer comes back as a typed value or a result code.
 * Objects are passed in as plain pointers that stay the caller's, while objects obtained here are
 * returned in owning handles. Reading a selection takes the most steps: the caret is fetched
 * first, then used to judge the range the toolkit reports, with the whole text fetched only when
 * the two disagree.
 */
#include "platform/linux/accessibility/AtspiReads.h"

#include <algorithm>

#include "base/text/Text.h"
#include "platform/linux/accessibility/TextOffsets.h"

namespace linuxdesktop {

using platform::kAXErrorAttributeUnsupported;
using platform::kAXErrorFailure;
using platform::kAXErrorInvalidUIElement;

AX<GObjectPtr<AtspiStateSet>> statesOf(AtspiAccessible* object) {
  GObjectPtr<AtspiStateSet> states(atspi_accessible_get_state_set(object));
  if (!states) return axError(kAXErrorFailure);
  if (atspi_state_set_contains(states.get(), ATSPI_STATE_DEFUNCT)) return axError(kAXErrorInvalidUIElement);
  return states;
}

bool has(AtspiStateSet* states, AtspiStateType state) { return atspi_state_set_contains(states, state); }

AX<AtspiRole> roleOf(AtspiAccessible* object) {
  GErrorSlot error;
  AtspiRole role = atspi_accessible_get_role(object, error.out());
  if (error || role == ATSPI_ROLE_INVALID) return axError(kAXErrorFailure);
  return role;
}

AX<std::string> attributeOf(AtspiAccessible* object, const char* name) {
  GErrorSlot error;
  GHashTable* attributes = atspi_accessible_get_attributes(object, error.out());
  guint count = attributes != nullptr ? g_hash_table_size(attributes) : 0;
  auto* value = count > 0 ? static_cast<const char*>(g_hash_table_lookup(attributes, name)) : nullptr;
  // The value points into the table, so it is copied into the result before the table is released.
  AX<std::string> result = value != nullptr ? AX<std::string>(value) : axError(kAXErrorAttributeUnsupported);
  if (attributes != nullptr) g_hash_table_unref(attributes);
  if (count > 0) return result;
  // No attributes at all is also what libatspi makes up for a vanished object.
  AX<GObjectPtr<AtspiStateSet>> states = statesOf(object);
  if (!states) return axError(states.error());
  // The object is alive here: a failed call is reported as a failure, and a plain empty answer as
  // a missing attribute.
  return error ? axError(kAXErrorFailure) : result;
}

AX<GObjectPtr<AtspiAccessible>> parentOf(AtspiAccessible* object) {
  GErrorSlot error;
  GObjectPtr<AtspiAccessible> parent(atspi_accessible_get_parent(object, error.out()));
  if (error || !parent) return axError(kAXErrorFailure);
  return parent;
}

bool isApplicationRoot(const AtspiAccessible* object) {
  // Where every AT-SPI application serves its root object.
  const char* path = object->parent.path;
  // The null check has to come first, since a string_view cannot be built from a null pointer.
  return path != nullptr && std::string_view(path) == "/org/a11y/atspi/accessible/root";
}

std::string busNameOf(const AtspiAccessible* object) {
  const AtspiApplication* app = object->parent.app;
  return app != nullptr && app->bus_name != nullptr ? app->bus_name : "";
}

std::string keyOf(const AtspiAccessible* object) {
  const char* path = object->parent.path;
  // Neither a bus name nor an object path can contain a newline, so two different pairs never join
  // into the same key.
  return busNameOf(object) + '\n' + (path != nullptr ? path : "");
}

AX<GObjectPtr<AtspiText>> textOf(AtspiAccessible* object) {
  GObjectPtr<AtspiText> text(atspi_accessible_get_text_iface(object));
  if (!text) return axError(kAXErrorAttributeUnsupported);
  return text;
}

AX<std::u16string> readText(AtspiText* text, std::int64_t start, std::int64_t end) {
  GErrorSlot error;
  GCharPtr utf8(atspi_text_get_text(text, static_cast<gint>(start), static_cast<gint>(end), error.out()));
  if (error || !utf8) return axError(kAXErrorFailure);
  return base::fromUtf8(utf8.get());
}

AX<CharacterSpan> selectionOf(AtspiText* text) {
  GErrorSlot error;
  gint caret = atspi_text_get_caret_offset(text, error.out());
  if (error || caret < 0) return axError(kAXErrorFailure);
  CharacterSpan atCaret{caret, caret};
  gint selections = atspi_text_get_n_selections(text, error.out());
  if (error || selections < 0) return axError(kAXErrorFailure);
  // With nothing selected, a caret at 7 gives the empty span 7 to 7.
  if (selections == 0) return atCaret;
  // Only the first selection is read, even when the toolkit reports several.
  GMemoryPtr<AtspiRange> range(atspi_text_get_selection(text, 0, error.out()));
  if (error || !range) return axError(kAXErrorFailure);
  // Selections made backwards report their start after their end.
  auto [start, end] = std::minmax(range->start_offset, range->end_offset);
  // Offsets reported as 9 and 4 have become 4 and 9, and are accepted with the caret at 4 or 9.
  // With the caret at 6 they go on to the check against the text. Both names refer to fields of
  // range, which must therefore live until the function returns.
  if (start >= 0 && (caret == start || caret == end)) return CharacterSpan{start, end};
  // A selection always has an end at the caret: this report is off (see
  // selectionReportedShort). Corrected when the text explains it, and never
  // guessed otherwise: a wrong selection would have the text land elsewhere.
  AX<std::u16string> whole = readText(text, 0, -1);
  // Without the whole text, or with a negative start, there is nothing to correct from, so the
  // read fails instead of falling back to the caret.
  if (!whole || start < 0) return axError(kAXErrorFailure);
  if (auto span = selectionReportedShort(*whole, caret, {start, end})) return *span;
  return axError(kAXErrorFailure);
}

base::Rect rectOf(const AtspiRect& rect) {
  return {{static_cast<double>(rect.x), static_cast<double>(rect.y)},
          {static_cast<double>(rect.width), static_cast<double>(rect.height)}};
}

}  // namespace linuxdesktop
