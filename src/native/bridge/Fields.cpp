// Reading a field: the focused element, one attribute as AXRead, and the
// field's value as the user sees it and as it can be trusted.

#include "core/capture/InsertionTargetPolicy.h"
#include "native/bridge/Bridge.h"
#include "native/bridge/ElementReads.h"

namespace native {

using core::AXRead;

// Reads fields of other applications through typed attribute queries. read() copies one attribute
// and lets decode() turn the answer into an AXRead, which keeps value, missing and failed apart;
// the other readers build on it. fieldValue() folds missing and failed into nothing, while
// knownFieldValue() passes the distinction on to the policy. Nothing is cached, so each call asks
// the application again and two calls may disagree.
template <class T>
AXRead<T> Bridge::read(const Element& element, Attribute attribute) {
  return decode<T>(ax_.copyAttributeValue(element, attribute));
}

// The template's body is in this source file, so other files can link against just the types
// instantiated here. A new attribute type needs its own line.
template AXRead<Text> Bridge::read<Text>(const Element&, Attribute);
template AXRead<bool> Bridge::read<bool>(const Element&, Attribute);
template AXRead<Element> Bridge::read<Element>(const Element&, Attribute);
template AXRead<platform::Point> Bridge::read<platform::Point>(const Element&, Attribute);
template AXRead<platform::Size> Bridge::read<platform::Size>(const Element&, Attribute);
template AXRead<platform::Rect> Bridge::read<platform::Rect>(const Element&, Attribute);
template AXRead<platform::Range> Bridge::read<platform::Range>(const Element&, Attribute);
template AXRead<std::vector<Text>> Bridge::read<std::vector<Text>>(const Element&, Attribute);
template AXRead<std::vector<Element>> Bridge::read<std::vector<Element>>(const Element&, Attribute);

AXRead<bool> Bridge::settable(const Element& element, Attribute attribute) {
  return decode(ax_.isAttributeSettable(element, attribute));
}

// A failed read and a missing attribute both come back as an empty list; use read() where the
// difference matters.
std::vector<Text> Bridge::classList(const Element& element) {
  return read<std::vector<Text>>(element, Attribute::classList).value().value_or(std::vector<Text>{});
}

// Asks the application that is frontmost now, so the result can change from call to call. Nothing
// comes back without a frontmost application or when the focus cannot be read.
std::optional<Element> Bridge::focused() {
  auto front = desktop_.workspace.frontmostApplication();
  if (!front) return std::nullopt;
  return read<Element>(ax_.application(front->processIdentifier), Attribute::focusedElement).value();
}

// An unreadable value returns before the further queries are made.
std::optional<Text> Bridge::fieldValue(const Element& element) {
  auto value = read<Text>(element, Attribute::value).value();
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
      // An empty list stands in for each child not asked, so the policy still sees the true number
      // of children: three paragraphs give three lists.
      childClasses.emplace_back();
      continue;
    }
    childClasses.push_back(classList(child));
  }
  // An empty text, unlike nothing, says that the field was read and is empty.
  if (core::InsertionTargetPolicy::showsOnlyPlaceholder(classes, childClasses)) return Text();
  return value;
}

// The stricter counterpart of fieldValue(): each reading goes to the policy with its failures
// intact, and the policy decides whether the value counts as known.
std::optional<Text> Bridge::knownFieldValue(const Element& element) {
  auto children = read<std::vector<Element>>(element, Attribute::children);
  // Starts as failed, so a failed read of the children needs no branch of its own.
  auto childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::failed();
  if (children.isValue()) {
    std::vector<AXRead<std::vector<Text>>> lists;
    // One child's failed read stays visible in its own entry instead of looking like a child
    // without classes.
    for (const Element& child : *children.value()) lists.push_back(read<std::vector<Text>>(child, Attribute::classList));
    childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::of(std::move(lists));
  } else if (children.isMissing()) {
    childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::missing();
  }
  auto value = read<Text>(element, Attribute::value);
  auto classes = read<std::vector<Text>>(element, Attribute::classList);
  return core::InsertionTargetPolicy::knownFieldValue(value, classes, childClasses);
}

}  // namespace native
