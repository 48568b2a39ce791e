#include "platform/linux/accessibility/TextAttributes.h"

#include "base/text/Text.h"

namespace linuxdesktop {

using platform::AXValue;
using platform::kAXErrorAttributeUnsupported;
using platform::kAXErrorFailure;

namespace {

// The text from its start to where range ends: enough to convert the range,
// as a character is never shorter than a code unit. Fails when the text ends
// before the range does.
AX<std::u16string> prefixThrough(AtspiText* text, base::Range range) {
  if (range.location < 0 || range.length < 0) return axError(kAXErrorFailure);
  std::int64_t end = range.location + range.length;
  AX<std::u16string> prefix = readText(text, 0, end);
  if (prefix && static_cast<std::int64_t>(prefix->size()) < end) return axError(kAXErrorFailure);
  return prefix;
}

AX<GObjectPtr<AtspiEditableText>> editableTextOf(AtspiAccessible* object) {
  GObjectPtr<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(object));
  if (!editable) return axError(kAXErrorAttributeUnsupported);
  AX<GObjectPtr<AtspiStateSet>> states = statesOf(object);
  if (!states) return axError(states.error());
  if (!has(states->get(), ATSPI_STATE_EDITABLE)) return axError(kAXErrorFailure);
  return editable;
}

}  // namespace

AX<AXValue> readValue(AtspiAccessible* object) {
  AX<GObjectPtr<AtspiText>> text = textOf(object);
  if (!text) return axError(text.error());
  return mapValue(readText(text->get(), 0, -1), [](std::u16string value) { return AXValue(std::move(value)); });
}

AX<AXValue> readSelectedText(AtspiAccessible* object) {
  AX<GObjectPtr<AtspiText>> text = textOf(object);
  if (!text) return axError(text.error());
  AX<CharacterSpan> selection = selectionOf(text->get());
  if (!selection) return axError(selection.error());
  if (selection->start == selection->end) return AXValue(u"");
  return mapValue(readText(text->get(), selection->start, selection->end),
                  [](std::u16string selected) { return AXValue(std::move(selected)); });
}

AX<AXValue> readSelectedTextRange(AtspiAccessible* object) {
  AX<GObjectPtr<AtspiText>> text = textOf(object);
  if (!text) return axError(text.error());
  AX<CharacterSpan> selection = selectionOf(text->get());
  if (!selection) return axError(selection.error());
  if (selection->end == 0) return AXValue(base::Range{0, 0});
  return mapValue(readText(text->get(), 0, selection->end),
                  [&](const std::u16string& prefix) { return AXValue(unitsOf(prefix, *selection)); });
}

AX<AXValue> readStringForRange(AtspiAccessible* object, base::Range range) {
  AX<GObjectPtr<AtspiText>> text = textOf(object);
  if (!text) return axError(text.error());
  return mapValue(prefixThrough(text->get(), range), [&](const std::u16string& prefix) {
    return AXValue(prefix.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length)));
  });
}

AX<AXValue> readBoundsForRange(AtspiAccessible* object, base::Range range) {
  AX<GObjectPtr<AtspiText>> text = textOf(object);
  if (!text) return axError(text.error());
  AX<std::u16string> prefix = prefixThrough(text->get(), range);
  if (!prefix) return axError(prefix.error());
  CharacterSpan span = charactersOf(*prefix, range);
  GErrorSlot error;
  auto start = static_cast<gint>(span.start);
  GMemoryPtr<AtspiRect> rect(
      range.length == 0 ? atspi_text_get_character_extents(text->get(), start, ATSPI_COORD_TYPE_SCREEN, error.out())
                        : atspi_text_get_range_extents(text->get(), start, static_cast<gint>(span.end),
                                                       ATSPI_COORD_TYPE_SCREEN, error.out()));
  // No height: the toolkit cannot place the text (or the object is gone and libatspi made up zeros).
  if (error || !rect || rect->width < 0 || rect->height <= 0) return axError(kAXErrorFailure);
  return AXValue(rectOf(*rect));
}

AX<bool> canSetSelectedText(AtspiAccessible* object, AtspiStateSet* states) {
  AX<GObjectPtr<AtspiText>> text = textOf(object);
  if (!text) return axError(text.error());
  GObjectPtr<AtspiEditableText> editable(atspi_accessible_get_editable_text_iface(object));
  return editable && has(states, ATSPI_STATE_EDITABLE);
}

AX<void> setSelectedText(AtspiAccessible* object, const AXValue& value) {
  const std::u16string* replacement = value.get<std::u16string>();
  if (replacement == nullptr) return axError(kAXErrorFailure);
  AX<GObjectPtr<AtspiText>> text = textOf(object);
  if (!text) return axError(text.error());
  AX<GObjectPtr<AtspiEditableText>> editable = editableTextOf(object);
  if (!editable) return axError(editable.error());
  AX<CharacterSpan> selection = selectionOf(text->get());
  if (!selection) return axError(selection.error());
  auto start = static_cast<gint>(selection->start);
  auto end = static_cast<gint>(selection->end);
  // Inserting after the selection and then deleting it leaves the field as it
  // was when the insertion fails, and the selection in place when the deletion does.
  std::string utf8 = base::toUtf8(*replacement);
  GErrorSlot error;
  if (!atspi_editable_text_insert_text(editable->get(), end, utf8.c_str(), static_cast<gint>(utf8.size()),
                                       error.out()) ||
      error) {
    return axError(kAXErrorFailure);
  }
  if (end > start && (!atspi_editable_text_delete_text(editable->get(), start, end, error.out()) || error)) {
    return axError(kAXErrorFailure);
  }
  // The text is in: a toolkit that keeps its caret where it was is no reason to report a failed write.
  auto inserted = static_cast<gint>(g_utf8_strlen(utf8.c_str(), static_cast<gssize>(utf8.size())));
  atspi_text_set_caret_offset(text->get(), start + inserted, error.out());
  return {};
}

}  // namespace linuxdesktop
