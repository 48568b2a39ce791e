/*
 * Models a text field whose node answers reads from the field's public members, so a change to the
 * text, selection or frame shows at the next read. Typing, pasting and Return are handed to
 * deliver as closures and take effect when it applies them, whereas a write of the selected text
 * edits at once. These edits meet in replaceSelection, which works on the selection as it is at
 * that moment. Positions count UTF-16 units, not characters.
 */
#include "platform/sim/SimTextField.h"

#include <algorithm>

#include "base/text/Text.h"

namespace sim {

using platform::Attribute;
using platform::AXResult;
using platform::RangeAttribute;
using platform::AXValue;

namespace {

constexpr platform::AXError ok = platform::kAXErrorSuccess;

AXResult answer(AXValue v) { return {ok, std::move(v)}; }
AXResult noValue() { return {platform::kAXErrorNoValue, std::nullopt}; }
AXResult unsupported() { return {platform::kAXErrorAttributeUnsupported, std::nullopt}; }

// Clamps a range to a text's length.
std::pair<std::size_t, std::size_t> bounds(const base::Range& range, std::size_t size) {
  // The start is clamped first so that size - start cannot wrap. With size 5, location 3 and
  // length 10 give {3, 2}, and location 9 gives {5, 0}; substr and replace therefore never get a
  // start past the end.
  auto start = static_cast<std::size_t>(std::clamp<std::int64_t>(range.location, 0, static_cast<std::int64_t>(size)));
  auto length = static_cast<std::size_t>(
      std::clamp<std::int64_t>(range.length, 0, static_cast<std::int64_t>(size - start)));
  return {start, length};
}

}  // namespace

SimTextField::SimTextField(std::shared_ptr<SimNode> node, std::u16string role)
    : node_(std::move(node)), role_(std::move(role)) {
  install();
}

void SimTextField::install() {
  // The callbacks hold a bare this, so the field must stay at its address for as long as its node
  // can be read or written.
  SimNode& n = *node_;
  n.reader(Attribute::role, [this] { return answer(role_); });
  n.reader(Attribute::subrole, [this] { return subrole ? answer(*subrole) : noValue(); });
  n.reader(Attribute::description, [this] { return description ? answer(*description) : noValue(); });
  // An absent identifier reads as an unsupported attribute, unlike an absent subrole or
  // description, which is supported but has no value.
  n.reader(Attribute::identifier, [this] { return identifier ? answer(*identifier) : unsupported(); });
  n.reader(Attribute::value, [this] { return answer(this->value); });
  n.reader(Attribute::selectedTextRange, [this] { return answer(selection); });
  n.reader(Attribute::selectedText, [this] {
    auto [start, length] = bounds(selection, this->value.size());
    return answer(this->value.substr(start, length));
  });
  n.reader(Attribute::children, [] { return answer(platform::AXList{}); });
  n.reader(Attribute::classList, [this] {
    if (!classes) return unsupported();
    platform::AXList list;
    for (const auto& c : *classes) list.emplace_back(c);
    return answer(std::move(list));
  });
  n.reader(Attribute::window, [this] { return window ? answer(*window) : noValue(); });
  n.reader(Attribute::position, [this] { return answer(frame.origin); });
  n.reader(Attribute::size, [this] { return answer(frame.size); });
  n.reader(Attribute::enabled, [] { return answer(true); });
  n.writer(Attribute::selectedText, [this](const AXValue& text) {
    auto* units = text.get<std::u16string>();
    if (!acceptsSelectedTextWrites || units == nullptr) return platform::kAXErrorFailure;
    // With ignoresInput the write still reports success although the text stays as it was, so a
    // caller learns of it only by reading back.
    if (!ignoresInput) replaceSelection(*units);
    return ok;
  });
  // A caret is eight points wide per character, one line high.
  n.rangeReader(RangeAttribute::boundsForRange, [this](base::Range range) {
    auto [start, length] = bounds(range, this->value.size());
    // With the frame at 100, 100 and a text of at least five units, location 2 and length 3 give x
    // 116, y 103, width 24 and height 18. Line breaks in the text do not move the rectangle down.
    return answer(base::Rect{{frame.origin.x + 8.0 * static_cast<double>(start), frame.origin.y + 3},
                                {8.0 * static_cast<double>(length), 18}});
  });
  n.rangeReader(RangeAttribute::stringForRange, [this](base::Range range) {
    auto [start, length] = bounds(range, this->value.size());
    return answer(this->value.substr(start, length));
  });
}

void SimTextField::replaceSelection(const std::u16string& text) {
  auto [start, length] = bounds(selection, value.size());
  value.replace(start, length, text);
  // Counted from the clamped start: replacing location 1, length 2 of "abcd" by "xyz" gives
  // "axyzd" with the caret at 4.
  selection = {static_cast<std::int64_t>(start + text.size()), 0};
}

void SimTextField::setValue(std::u16string text) {
  value = std::move(text);
  selection = {static_cast<std::int64_t>(value.size()), 0};
}

void SimTextField::type(const std::u16string& text) {
  if (ignoresInput) return;
  // The text is captured by copy because deliver may keep the closure after the caller's string is
  // gone. ignoresInput counts when the input is sent, not when it is applied.
  deliver([this, text] { replaceSelection(text); });
}

void SimTextField::paste(std::function<std::optional<std::string>()> fetch) {
  if (ignoresInput) return;
  deliver([this, fetch = std::move(fetch)] {
    // When fetch gives nothing, the selected text is kept rather than deleted.
    if (std::optional<std::string> utf8 = fetch()) replaceSelection(base::fromUtf8(*utf8));
  });
}

void SimTextField::pressReturn(bool shift) {
  if (ignoresInput) return;
  deliver([this, shift] {
    if (shift) {
      replaceSelection(u"\n");
    } else {
      ++returns;
    }
  });
}

}  // namespace sim
