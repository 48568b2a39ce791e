#pragma once
// The process's log: one line on standard error per notable event (the
// start, a service that cannot be reached, a keyboard tap lost and regained,
// an application that hides its fields), for the people who run the program.
// The host learns everything it acts on from replies and events, never from
// here. VELIMAR_LOG sets the level: "off", "error", "warning", "info" (the
// default) or "debug".
//
// A line says what happened and what to do about it, and never carries user
// text: no dictated or inserted text, clipboard content, field value or
// window title. Names of applications, displays and files are fine.

#include <optional>
#include <string_view>

namespace base::logging {

enum class Level { off, error, warning, info, debug };

// The level a VELIMAR_LOG value names (case as written); absent for any other.
std::optional<Level> parseLevel(std::string_view text);

// The level in force: VELIMAR_LOG when the process first logs, unless set.
Level level();
void setLevel(Level level);

// Writes "velimar-native: <level>: <line>" in one write, when the level
// admits it. Safe from any thread.
void write(Level level, std::string_view line);
inline void error(std::string_view line) { write(Level::error, line); }
inline void warning(std::string_view line) { write(Level::warning, line); }
inline void info(std::string_view line) { write(Level::info, line); }
inline void debug(std::string_view line) { write(Level::debug, line); }

// As write, but only the first time for each key: for a state that every
// call would otherwise report again (a missing module, an application that
// keeps its tree empty). A few hundred keys are remembered at most.
void once(std::string_view key, Level level, std::string_view line);

}  // namespace base::logging
