#pragma once
// Outgoing messages: replies and events, built as JSON objects whose keys are
// kept in ascending order at every level.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace native {

using Message = nlohmann::json;

// Compact JSON text with sorted keys; absent when a number has no JSON form
// (not a number, infinite). Strings that are not valid UTF-8 get U+FFFD.
std::optional<std::string> serialise(const Message& message);

Message successReply(std::string_view id, Message result = Message::object());
Message failureReply(std::string_view id, std::string_view error);
Message event(std::string_view name);

}  // namespace native
