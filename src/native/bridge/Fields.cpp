// Reading a field: the focused element, one attribute as AXRead, and the
// field's value as the user sees it and as it can be trusted.

#include <algorithm>

#include "core/capture/InsertionTargetPolicy.h"
#include "native/bridge/Bridge.h"

namespace native {

using core::AXRead;

namespace {

template <class T>
struct As;

template <>
struct As<Text> {
  static std::optional<Text> from(const AXValue& value) {
    auto* text = value.get<std::u16string>();
    return text ? std::optional<Text>(*text) : std::nullopt;
  }
};

template <>
struct As<bool> {
  static std::optional<bool> from(const AXValue& value) {
    if (auto* flag = value.get<bool>()) return *flag;
    // A Boolean may come boxed as the number 0 or 1.
    if (auto* number = value.get<std::int64_t>(); number && (*number == 0 || *number == 1)) return *number == 1;
    return std::nullopt;
  }
};

template <class Item>
struct As<std::vector<Item>> {
  static std::optional<std::vector<Item>> from(const AXValue& value) {
    auto* list = value.get<platform::AXList>();
    if (list == nullptr) return std::nullopt;
    std::vector<Item> items;
    items.reserve(list->size());
    for (const AXValue& entry : *list) {
      auto item = As<Item>::from(entry);
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
    }
    return items;
  }
};

template <>
struct As<Element> {
  static std::optional<Element> from(const AXValue& value) {
    auto* element = value.get<Element>();
    return element ? std::optional<Element>(*element) : std::nullopt;
  }
};

}  // namespace

template <class T>
AXRead<T> Bridge::read(const Element& element, std::string_view attribute) {
  platform::AXResult result = ax_.copyAttributeValue(element, attribute);
  if (result.error == platform::kAXErrorNoValue || result.error == platform::kAXErrorAttributeUnsupported) {
    return AXRead<T>::missing();
  }
  if (result.error != platform::kAXErrorSuccess || !result.value) return AXRead<T>::failed();
  auto converted = As<T>::from(*result.value);
  return converted ? AXRead<T>::of(std::move(*converted)) : AXRead<T>::failed();
}

template AXRead<Text> Bridge::read<Text>(const Element&, std::string_view);
template AXRead<bool> Bridge::read<bool>(const Element&, std::string_view);
template AXRead<std::vector<Text>> Bridge::read<std::vector<Text>>(const Element&, std::string_view);
template AXRead<std::vector<Element>> Bridge::read<std::vector<Element>>(const Element&, std::string_view);

std::optional<Element> Bridge::focused() {
  auto front = desktop_.workspace.frontmostApplication();
  if (!front) return std::nullopt;
  platform::AXResult result = ax_.copyAttributeValue(ax_.application(front->processIdentifier), "AXFocusedUIElement");
  if (result.error != platform::kAXErrorSuccess || !result.value) return std::nullopt;
  return As<Element>::from(*result.value);
}

std::optional<Text> Bridge::fieldValue(const Element& element) {
  auto value = read<Text>(element, "AXValue").value();
  if (!value) return std::nullopt;
  auto children = read<std::vector<Element>>(element, "AXChildren").value().value_or(std::vector<Element>{});
  auto classes = read<std::vector<Text>>(element, "AXDOMClassList").value().value_or(std::vector<Text>{});
  // The children's classes only matter to a ProseMirror editor with a single
  // paragraph, so the others are not asked for theirs: this runs at every
  // verification check, and a long document has many children.
  std::vector<std::vector<Text>> childClasses;
  bool mayShowPlaceholder = std::find(classes.begin(), classes.end(), u"ProseMirror") != classes.end();
  for (const Element& child : children) {
    if (!mayShowPlaceholder || children.size() != 1) {
      childClasses.emplace_back();
      continue;
    }
    childClasses.push_back(read<std::vector<Text>>(child, "AXDOMClassList").value().value_or(std::vector<Text>{}));
  }
  if (core::InsertionTargetPolicy::showsOnlyPlaceholder(classes, childClasses)) return Text();
  return value;
}

std::optional<Text> Bridge::knownFieldValue(const Element& element) {
  auto children = read<std::vector<Element>>(element, "AXChildren");
  auto childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::failed();
  if (children.isValue()) {
    std::vector<AXRead<std::vector<Text>>> lists;
    for (const Element& child : *children.value()) lists.push_back(read<std::vector<Text>>(child, "AXDOMClassList"));
    childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::of(std::move(lists));
  } else if (children.isMissing()) {
    childClasses = AXRead<std::vector<AXRead<std::vector<Text>>>>::missing();
  }
  auto value = read<Text>(element, "AXValue");
  auto classes = read<std::vector<Text>>(element, "AXDOMClassList");
  return core::InsertionTargetPolicy::knownFieldValue(value, classes, childClasses);
}

}  // namespace native
