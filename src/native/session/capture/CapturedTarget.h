#pragma once
// The field a capture took as the insertion target, with everything the
// insertion later checks it against.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/text/Text.h"
#include "core/capture/InsertionDestination.h"
#include "core/capture/InsertionFieldKind.h"
#include "platform/Accessibility.h"

namespace native {

struct CapturedTarget {
  CapturedTarget(std::string captureToken, platform::Element field, base::Pid owner)
      : token(std::move(captureToken)), element(std::move(field)), pid(owner) {}

  // The capture's token, which "insert" and "screen" present.
  std::string token;
  platform::Element element;
  base::Pid pid = 0;
  // The selection as the field gave it, of whatever kind.
  std::optional<platform::AXValue> range;
  // The value as seen, and only when every read it rests on answered.
  std::optional<base::Text> value;
  std::optional<base::Text> knownValue;
  // The window server's number of its window, and its accessibility window.
  std::optional<std::uint32_t> windowNumber;
  std::optional<platform::Element> window;
  std::optional<core::InsertionDestination> destination;
  // Absent unless two reads agreed and the value is known.
  std::optional<core::InsertionFieldKind> kind;
  bool terminal = false;
  // A rebuilt field standing where the captured one stood has taken its place.
  bool replaced = false;
  // A setting has switched its application's tree on since the capture.
  bool treeChanged = false;
};

}  // namespace native
