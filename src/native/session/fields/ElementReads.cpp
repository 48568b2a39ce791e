/*
 * Turns a raw accessibility answer into a three-way read in two stages: the error code is judged
 * first, and only a success goes on to have its value converted to the wanted type. A code that
 * settles the matter is judged once without a type, then carried over to the type asked for. The
 * template body lives here, so the instantiations at the end fix the types other sources can link
 * against.
 */
#include "native/session/fields/ElementReads.h"

namespace native {

using core::AXRead;
using base::Text;
using platform::AXValue;
using platform::Element;

namespace {

template <class T>
struct As {
  static std::optional<T> from(const AXValue& value) {
    auto* found = value.get<T>();
    return found ? std::optional<T>(*found) : std::nullopt;
  }
};

template <>
struct As<bool> {
  static std::optional<bool> from(const AXValue& value) {
    if (auto* flag = value.get<bool>()) return *flag;
    // A Boolean may come boxed as the number 0 or 1.
    if (auto* number = value.get<std::int64_t>(); number && (*number == 0 || *number == 1)) return *number == 1;
    // Any other number, such as 2, is no Boolean, and the read fails.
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
      // One entry of another type fails the whole list, so a caller does not get a shortened one.
      // An empty list still converts, to an empty vector.
      if (!item) return std::nullopt;
      items.push_back(std::move(*item));
    }
    return items;
  }
};

// Only success carries a value; these two codes say there is none to carry.
std::optional<AXRead<std::monostate>> withoutValue(platform::AXError code) {
  if (code == platform::kAXErrorNoValue || code == platform::kAXErrorAttributeUnsupported) {
    return AXRead<std::monostate>::missing();
  }
  if (code != platform::kAXErrorSuccess) return AXRead<std::monostate>::failed();
  return std::nullopt;
}

template <class T>
AXRead<T> sameCase(const AXRead<std::monostate>& read) {
  // Only reads without a value come here, so whatever is not missing is a failure.
  return read.isMissing() ? AXRead<T>::missing() : AXRead<T>::failed();
}

}  // namespace

template <class T>
AXRead<T> decode(const platform::AXResult& result) {
  if (auto outcome = withoutValue(result.error)) return sameCase<T>(*outcome);
  // Success without a value counts as failed, not missing: only the two codes above stand for an
  // absent value.
  if (!result.value) return AXRead<T>::failed();
  auto converted = As<T>::from(*result.value);
  return converted ? AXRead<T>::of(std::move(*converted)) : AXRead<T>::failed();
}

AXRead<bool> decode(const platform::AXSettable& answer) {
  if (auto outcome = withoutValue(answer.error)) return sameCase<bool>(*outcome);
  return AXRead<bool>::of(answer.settable);
}

template AXRead<Text> decode<Text>(const platform::AXResult&);
template AXRead<bool> decode<bool>(const platform::AXResult&);
template AXRead<Element> decode<Element>(const platform::AXResult&);
template AXRead<base::Point> decode<base::Point>(const platform::AXResult&);
template AXRead<base::Size> decode<base::Size>(const platform::AXResult&);
template AXRead<base::Rect> decode<base::Rect>(const platform::AXResult&);
template AXRead<base::Range> decode<base::Range>(const platform::AXResult&);
template AXRead<std::vector<Text>> decode<std::vector<Text>>(const platform::AXResult&);
template AXRead<std::vector<Element>> decode<std::vector<Element>>(const platform::AXResult&);

}  // namespace native
