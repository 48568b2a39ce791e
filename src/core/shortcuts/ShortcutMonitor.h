#pragma once
// Making sure the keyboard event tap exists and is enabled.

#include <expected>
#include <optional>

namespace core::ShortcutMonitor {

enum class Failure { unavailable };

// create() yields a new handle or absent; a handle that stays disabled after
// enable() fails.
template <class Handle, class Create, class IsEnabled, class Enable>
std::expected<Handle, Failure> ensure(const std::optional<Handle>& existing, Create&& create, IsEnabled&& isEnabled,
                                      Enable&& enable) {
  std::optional<Handle> handle = existing;
  if (!handle) {
    handle = create();
    if (!handle) return std::unexpected(Failure::unavailable);
  }
  if (!isEnabled(*handle)) enable(*handle);
  if (!isEnabled(*handle)) return std::unexpected(Failure::unavailable);
  return *handle;
}

}  // namespace core::ShortcutMonitor
