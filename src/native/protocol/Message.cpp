/*
 * Builds the reply and event objects and turns a message tree into compact JSON text. One
 * recursive function appends each value to a shared output string, and strings and object keys go
 * through the same escaping. A value without a JSON form stops the walk, and the failure passes up
 * through every enclosing array and object.
 */
#include "native/protocol/Message.h"

#include <charconv>
#include <cmath>

#include <simdjson.h>

#include "base/text/Text.h"

namespace native {

namespace {

// Written here rather than with the JSON library's own writer, which spends
// about ten nanoseconds a byte checking UTF-8 as it escapes: a screenshot
// reply is two megabytes of Base64.
void appendString(std::string& out, std::string_view text) {
  // Valid text is escaped straight from the caller's bytes without a copy. The repaired text
  // passes this check, so the recursion goes one level deep.
  if (!simdjson::validate_utf8(text.data(), text.size())) {
    std::string repaired = base::toUtf8(base::fromUtf8(text));
    appendString(out, repaired);
    return;
  }
  static constexpr char hex[] = "0123456789abcdef";
  out.push_back('"');
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Bytes that need no escape stay in the current run and are copied as a block. For a"b, the
    // quote at index 1 flushes a, adds its escape and sets run to 2, and the append after the loop
    // adds b. The unsigned cast matters: as negative chars, UTF-8 bytes from 0x80 up would fall
    // below 0x20 and be escaped.
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text.substr(run, i - run));
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        out += "\\u00";
        out.push_back(hex[c >> 4]);
        out.push_back(hex[c & 0xF]);
    }
  }
  out.append(text.substr(run));
  out.push_back('"');
}

// Returns false when the value cannot be written; out may then hold half a document, so the caller
// must discard it.
bool appendValue(std::string& out, const Message& value) {
  using Type = Message::value_t;
  switch (value.type()) {
    case Type::null: out += "null"; return true;
    case Type::boolean: out += value.get<bool>() ? "true" : "false"; return true;
    case Type::number_integer:
    case Type::number_unsigned: {
      char buffer[24];
      // Signed and unsigned values are read as their own types, so numbers above the signed 64-bit
      // maximum survive. The longest result of either kind is 20 characters, within the 24
      // available.
      auto [end, error] = value.type() == Type::number_integer
                              ? std::to_chars(buffer, buffer + sizeof buffer, value.get<std::int64_t>())
                              : std::to_chars(buffer, buffer + sizeof buffer, value.get<std::uint64_t>());
      out.append(buffer, end);
      return error == std::errc();
    }
    case Type::number_float: {
      double number = value.get<double>();
      if (!std::isfinite(number)) return false;
      char buffer[32];
      // Without a precision argument, to_chars gives the shortest text that reads back as the same
      // double, so 0.1 stays 0.1.
      auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number);
      out.append(buffer, end);
      return error == std::errc();
    }
    case Type::string: appendString(out, value.get_ref<const std::string&>()); return true;
    case Type::array: {
      out.push_back('[');
      bool first = true;
      for (const Message& element : value) {
        if (!first) out.push_back(',');
        first = false;
        if (!appendValue(out, element)) return false;
      }
      out.push_back(']');
      return true;
    }
    case Type::object: {  // std::map keeps the keys in byte order
      out.push_back('{');
      bool first = true;
      for (const auto& [key, element] : value.items()) {
        if (!first) out.push_back(',');
        first = false;
        appendString(out, key);
        out.push_back(':');
        if (!appendValue(out, element)) return false;
      }
      out.push_back('}');
      return true;
    }
    case Type::binary:
    case Type::discarded: return false;
  }
  return false;
}

}  // namespace

std::optional<std::string> serialise(const Message& message) {
  std::string out;
  if (!appendValue(out, message)) return std::nullopt;
  return out;
}

// Each inner list is a pair starting with a string, which is what makes the JSON library build an
// object here instead of an array.
Message successReply(std::string_view id, Message result) {
  return Message{{"id", id}, {"ok", true}, {"result", std::move(result)}};
}

Message failureReply(std::string_view id, std::string_view error) {
  return Message{{"id", id}, {"ok", false}, {"error", error}};
}

Message event(std::string_view name) { return Message{{"event", name}}; }

}  // namespace native
