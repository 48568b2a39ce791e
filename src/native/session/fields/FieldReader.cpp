/*
 * Reads fields through the accessibility interface, sending attribute answers through decode so
 * that errors and wrong types are sorted out in one place. Most methods then fold missing and
 * failed into an empty optional, while knownValue keeps the two apart for the policy to judge. The
 * class stores no result between calls, so two calls in a row may see different states of the same
 * field.
 */
#include "native/session/fields/FieldReader.h"

#include "core/capture/CaretGeometry.h"
#include "core/capture/InsertionTargetPolicy.h"
#include "native/session/fields/ElementReads.h"

namespace native {

using core::AXRead;
using base::Text;
using platform::Attribute;
using platform::Element;

// A type not instantiated below does not link from other sources. A new one needs a line here and
// one in ElementReads.cpp, where decode has its body.
template <class T>
AXRead<T> FieldReader::read(const Element& element, Attribute attribute) {
  return decode<T>(ax_.copyAttributeValue(element, attribute));
}

template AXRead<Text> FieldReader::read<Text>(const Element&, Attribute);
template AXRead<bool> FieldReader::read<bool>(const Element&, Attribute);
template AXRead<Element> FieldReader::read<Element>(const Element&, Attribute);
template AXRead<base::Point> FieldReader::read<base::Point>(const Element&, Attribute);
template AXRead<base::Size> FieldReader::read<base::Size>(const Element&, Attribute);
template AXRead<base::Rect> FieldReader::read<base::Rect>(const Element&, Attribute);
template AXRead<base::Range> FieldReader::read<base::Range>(const Element&, Attribute);
template AXRead<std::vector<Text>> FieldReader::read<std::vector<Text>>(const Element&, Attribute);
template AXRead<std::vector<Element>> FieldReader::read<std::vector<Element>>(const Element&, Attribute);

AXRead<bool> FieldReader::settable(const Element& element, Attribute attribute) {
  return decode(ax_.isAttributeSettable(element, attribute));
}

std::vector<Text> FieldReader::classList(const Element& element) {
  // Missing and failed both end as an empty list. A caller that must tell them apart reads the
  // attribute directly, as knownValue does.
  return read<std::vector<Text>>(element, Attribute::classList).value().value_or(std::vector<Text>{});
}

std::optional<Element> FieldReader::focused() {
  auto front = workspace_.frontmostApplication();
  if (!front) return std::nullopt;
  // The question goes to the element of the whole application, found by its process; a missing or
  // failed answer gives an empty optional.
  return read<Element>(ax_.application(front->processIdentifier), Attribute::focusedElement).value();
}

std::optional<Text> FieldReader::value(const Element& element) {
  auto value = read<Text>(element, Attribute::value).value();
  // Tested before the other reads, so a field without a readable value costs only one.
  if (!value) return std::nullopt;
  auto children = read<std::vector<Element>>(element, Attribute::children).value().value_or(std::vector<Element>{});
  std::vector<Text> classes = classList(element);
  // The children's classes only matter to a ProseMirror editor with a single
  // paragraph, so the others are not asked for theirs: this runs at every
  // verification check, and a long document has many children.
  std::vector<std::vector<Text>> childClasses;
  bool mayShowPlaceholder = core::InsertionTargetPolicy::mayShowPlaceholder(classes);
  for (const Element& child : children) {
    if (!mayShowPlaceholder || children.size() != 1) {
      // Every child gets an entry even when it is not asked, so the count stays true: three
      // children give three empty lists, not an empty outer list.
      childClasses.emplace_back();
      continue;
    }
    childClasses.push_back(classList(child));
  }
  // An empty text, not an empty optional: the field can be read and holds nothing but its
  // placeholder.
  if (core::InsertionTargetPolicy::showsOnlyPlaceholder(classes, childClasses)) return Text();
  return value;
}

// The children's classes have two levels here: the outer read says whether the list of children
// was answered, each inner one whether that child gave its classes. Every child is asked, unlike
// in value, so this costs more on a long document.
std::optional<Text> FieldReader::knownValue(const Element& element) {
  auto children = read<std::vector<Element>>(element, Attribute::children);
  // Starts as failed, so a children read that is neither a value nor missing stays a failure
  // without a branch of its own.
  auto childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::failed();
  if (children.isValue()) {
    std::vector<AXRead<std::vector<Text>>> lists;
    for (const Element& child : *children.value()) lists.push_back(read<std::vector<Text>>(child, Attribute::classList));
    childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::of(std::move(lists));
  } else if (children.isMissing()) {
    childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::missing();
  }
  auto value = read<Text>(element, Attribute::value);
  auto classes = read<std::vector<Text>>(element, Attribute::classList);
  return core::InsertionTargetPolicy::knownFieldValue(value, classes, childClasses);
}

// The process and the role are required. The identifier and the frame may be absent without
// spoiling the rest.
std::optional<core::InsertionDestination> FieldReader::destination(const Element& element) {
  platform::AXPid owner = ax_.getPid(element);
  if (owner.error != platform::kAXErrorSuccess) return std::nullopt;
  std::optional<Text> role = read<Text>(element, Attribute::role).value();
  if (!role) return std::nullopt;
  std::optional<base::Rect> frame;
  // The raw answer is kept because its mere presence decides whether the size is asked for; it is
  // decoded only after that.
  platform::AXResult position = ax_.copyAttributeValue(element, Attribute::position);
  // The size is asked for only when the position gave a value, of whatever kind.
  if (position.error == platform::kAXErrorSuccess && position.value) {
    std::optional<base::Size> extent = read<base::Size>(element, Attribute::size).value();
    std::optional<base::Point> origin = decode<base::Point>(position).value();
    // Both parts are needed: a position without a size leaves the frame empty instead of giving a
    // rectangle without extent.
    if (origin && extent) frame = base::Rect{*origin, *extent};
  }
  return core::InsertionDestination{owner.pid, *role, read<Text>(element, Attribute::identifier).value(), frame};
}

std::optional<base::Point> FieldReader::caretPoint(const Element& element) {
  std::optional<base::Range> range = read<base::Range>(element, Attribute::selectedTextRange).value();
  // A negative location is turned away before it can be sent on as a range.
  if (!range || range->location < 0) return std::nullopt;
  // Asks for the bounds of an empty range where the selection starts: a selection at 12 of length
  // 5 asks for {12, 0}, so the point belongs to its start, not its end.
  std::optional<base::Rect> bounds = decode<base::Rect>(
      ax_.copyRangeAttributeValue(element, platform::RangeAttribute::boundsForRange, {range->location, 0})).value();
  if (!bounds) return std::nullopt;
  return core::CaretGeometry::point(*bounds);
}

std::optional<Element> FieldReader::window(const Element& element) {
  return read<Element>(element, Attribute::window).value();
}

// Works on a value already in hand, so a selection stored at capture can be unpacked without
// another read.
std::optional<base::Range> selectionRange(const platform::AXValue& value) {
  auto* range = value.get<base::Range>();
  return range ? std::optional<base::Range>(*range) : std::nullopt;
}

}  // namespace native
