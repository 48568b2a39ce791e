/*
 * Writes levelled lines to standard error and drops those above the configured level. That level
 * is one atomic integer, filled from VELIMAR_LOG at the first query unless setLevel came earlier.
 * write() asks level(), which may itself call write() to report a bad value. once() puts a memory
 * of keys in front of write().
 */
#include "base/log/Log.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <unistd.h>

namespace base::logging {

namespace {

constexpr Level kDefault = Level::info;
constexpr std::size_t kRememberedKeys = 256;

std::atomic<int> configured{-1};  // -1: VELIMAR_LOG not read yet

std::string_view nameOf(Level level) {
  switch (level) {
    case Level::off: return "off";
    case Level::error: return "error";
    case Level::warning: return "warning";
    case Level::info: return "info";
    case Level::debug: return "debug";
  }
  return "";
}

}  // namespace

std::optional<Level> parseLevel(std::string_view text) {
  for (Level level : {Level::off, Level::error, Level::warning, Level::info, Level::debug}) {
    if (text == nameOf(level)) return level;
  }
  return std::nullopt;
}

Level level() {
  int current = configured.load(std::memory_order_relaxed);
  if (current < 0) {
    const char* variable = std::getenv("VELIMAR_LOG");
    std::optional<Level> chosen = variable != nullptr ? parseLevel(variable) : std::nullopt;
    current = static_cast<int>(chosen.value_or(kDefault));
    // Stored before the warning below, because write() calls level() again: with the value still
    // -1, the two would call each other without end.
    configured.store(current, std::memory_order_relaxed);
    if (variable != nullptr && *variable != '\0' && !chosen) {
      write(Level::warning, "VELIMAR_LOG is not one of off, error, warning, info, debug: logging at info");
    }
  }
  return static_cast<Level>(current);
}

void setLevel(Level chosen) { configured.store(static_cast<int>(chosen), std::memory_order_relaxed); }

void write(Level at, std::string_view line) {
  if (at == Level::off || static_cast<int>(at) > static_cast<int>(level())) return;
  std::string text = "velimar-native: ";
  text.append(nameOf(at)).append(": ").append(line).push_back('\n');
  // One write: lines from several threads never interleave.
  std::string_view left = text;
  while (!left.empty()) {
    ssize_t written = ::write(STDERR_FILENO, left.data(), left.size());
    if (written <= 0) return;
    left.remove_prefix(static_cast<std::size_t>(written));
  }
}

void once(std::string_view key, Level at, std::string_view line) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> said;
  {
    std::lock_guard lock(mutex);
    if (said.contains(key)) return;
    // Bounds the memory: with 256 keys held, the next new one empties the set first, so earlier
    // keys can be logged again.
    if (said.size() >= kRememberedKeys) said.clear();
    // The key counts as said even when write() then drops the line for its level.
    said.emplace(key);
  }
  write(at, line);
}

}  // namespace base::logging
