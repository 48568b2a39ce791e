#pragma once
// Reading a field: the focused element, one attribute as AXRead, the field's
// value as the user sees it and as it can be trusted, and where it stands.

#include <optional>
#include <vector>

#include "base/text/Text.h"
#include "core/capture/AXRead.h"
#include "core/capture/InsertionDestination.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"

namespace native {

class FieldReader {
 public:
  FieldReader(platform::Accessibility& ax, platform::Workspace& workspace) : ax_(ax), workspace_(workspace) {}

  // The focused element of the frontmost application.
  std::optional<platform::Element> focused();
  template <class T>
  core::AXRead<T> read(const platform::Element& element, platform::Attribute attribute);
  core::AXRead<bool> settable(const platform::Element& element, platform::Attribute attribute);
  // The element's CSS classes; none when they cannot be read.
  std::vector<base::Text> classList(const platform::Element& element);
  // The value as the user sees it: an editor showing only its placeholder is empty.
  std::optional<base::Text> value(const platform::Element& element);
  // The value only when every read it rests on answered.
  std::optional<base::Text> knownValue(const platform::Element& element);
  // The process the element belongs to.
  platform::AXPid owner(const platform::Element& element) { return ax_.getPid(element); }
  // The process, role, identifier and frame the element stands at.
  std::optional<core::InsertionDestination> destination(const platform::Element& element);
  // The screen point of the caret.
  std::optional<base::Point> caretPoint(const platform::Element& element);
  // The accessibility window that holds the element.
  std::optional<platform::Element> window(const platform::Element& element);

 private:
  platform::Accessibility& ax_;
  platform::Workspace& workspace_;
};

// The range a selection value holds, when it holds one.
std::optional<base::Range> selectionRange(const platform::AXValue& value);

}  // namespace native
