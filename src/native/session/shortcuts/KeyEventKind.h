#pragma once
// The shortcut engine's kind of a tapped event.

#include <cstdint>

#include "core/shortcuts/ShortcutEngine.h"
#include "platform/EventServices.h"

namespace native {

inline core::ShortcutEngine::Kind keyEventKind(std::uint32_t type) {
  if (type == platform::kCGEventKeyDown) return core::ShortcutEngine::Kind::down;
  if (type == platform::kCGEventKeyUp) return core::ShortcutEngine::Kind::up;
  return core::ShortcutEngine::Kind::flags;
}

}  // namespace native
