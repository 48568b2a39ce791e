#pragma once
// Accessibility elements: reading and changing other applications' user interface.
// Lengths, locations and ranges are UTF-16 code units; a backend whose toolkit
// counts otherwise converts before a value crosses this interface.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "base/Pid.h"
#include "base/geometry/Geometry.h"

namespace platform {

using AXError = std::int32_t;
inline constexpr AXError kAXErrorSuccess = 0;
inline constexpr AXError kAXErrorFailure = -25200;
inline constexpr AXError kAXErrorInvalidUIElement = -25202;
inline constexpr AXError kAXErrorCannotComplete = -25204;
inline constexpr AXError kAXErrorAttributeUnsupported = -25205;
inline constexpr AXError kAXErrorNoValue = -25212;

// A backend's reference to one interface object of one process.
class ElementRef {
 public:
  virtual ~ElementRef() = default;
  virtual bool equals(const ElementRef& other) const = 0;
};

// An opaque, shared handle; two handles are equal when they denote one object.
class Element {
 public:
  explicit Element(std::shared_ptr<const ElementRef> ref) : ref_(std::move(ref)) {}
  template <class T>
  const T* as() const { return dynamic_cast<const T*>(ref_.get()); }
  friend bool operator==(const Element& a, const Element& b) {
    return a.ref_ == b.ref_ || a.ref_->equals(*b.ref_);
  }

 private:
  std::shared_ptr<const ElementRef> ref_;
};

// One attribute value: text, Boolean, number, list, element, or a boxed
// geometric value (point, size, rectangle, text range).
struct AXValue;
using AXList = std::vector<AXValue>;

struct AXValue {
  using Kind = std::variant<std::u16string, bool, std::int64_t, double, AXList, Element, base::Point, base::Size, base::Rect, base::Range>;
  Kind kind;

  AXValue(std::u16string text) : kind(std::move(text)) {}
  AXValue(const char16_t* text) : kind(std::u16string(text)) {}
  AXValue(bool flag) : kind(flag) {}
  AXValue(std::int64_t number) : kind(number) {}
  AXValue(int number) : kind(std::int64_t{number}) {}
  AXValue(double number) : kind(number) {}
  AXValue(AXList list) : kind(std::move(list)) {}
  AXValue(Element element) : kind(std::move(element)) {}
  AXValue(base::Point point) : kind(point) {}
  AXValue(base::Size size) : kind(size) {}
  AXValue(base::Rect rect) : kind(rect) {}
  AXValue(base::Range range) : kind(range) {}

  template <class T>
  const T* get() const { return std::get_if<T>(&kind); }
  // The boxed geometric kinds (an "accessibility value" in the toolkit's terms).
  bool isBoxed() const { return get<base::Point>() || get<base::Size>() || get<base::Rect>() || get<base::Range>(); }
  friend bool operator==(const AXValue& a, const AXValue& b) { return a.kind == b.kind; }
};

struct AXResult {
  AXError error = kAXErrorSuccess;
  std::optional<AXValue> value;
};
struct AXSettable {
  AXError error = kAXErrorSuccess;
  bool settable = false;
};
struct AXPid {
  AXError error = kAXErrorSuccess;
  base::Pid pid = 0;
};

// The attributes the system reads, and writes where a backend allows it.
enum class Attribute {
  role,
  subrole,
  description,
  identifier,
  enabled,
  children,
  window,
  position,
  size,
  classList,  // the CSS classes of a web page's element
  value,
  selectedText,
  selectedTextRange,
  menuItemKey,        // the character of a menu item's keyboard shortcut
  menuItemModifiers,  // its modifiers, 0 for the command key alone
  // An application's, or the system-wide element's, focused element.
  focusedElement,
  // An application's.
  menuBar,
  manualAccessibility,
  enhancedUserInterface,
};

// The attributes that take a text range as their parameter.
enum class RangeAttribute {
  stringForRange,
  boundsForRange,  // a rectangle in screen coordinates
};

class Accessibility {
 public:
  virtual ~Accessibility() = default;
  virtual Element systemWide() = 0;
  virtual Element application(base::Pid pid) = 0;
  virtual AXResult copyAttributeValue(const Element& element, Attribute attribute) = 0;
  virtual AXResult copyRangeAttributeValue(const Element& element, RangeAttribute attribute, base::Range range) = 0;
  virtual AXError setAttributeValue(const Element& element, Attribute attribute, const AXValue& value) = 0;
  virtual AXSettable isAttributeSettable(const Element& element, Attribute attribute) = 0;
  // Presses a button or a menu item.
  virtual AXError press(const Element& element) = 0;
  virtual AXPid getPid(const Element& element) = 0;
};

}  // namespace platform
