#include "native/protocol/Command.h"

#include <simdjson.h>

namespace native {

// simdjson's DOM parser validates the whole document, strings included, at
// several hundred megabytes a second; its buffers are kept from line to line.
struct CommandDecoder::Parser {
  simdjson::dom::parser dom;
};

CommandDecoder::CommandDecoder() : parser_(new Parser) {}
CommandDecoder::~CommandDecoder() { delete parser_; }

namespace {

enum class Field { string, boolean };

struct KnownKey {
  std::string_view name;
  Field type;
  std::optional<std::string> Command::*text = nullptr;
  std::optional<bool> Command::*flag = nullptr;
};

constexpr KnownKey knownKeys[] = {
    {"text", Field::string, &Command::text},
    {"target", Field::string, &Command::target},
    {"selectToEdit", Field::boolean, nullptr, &Command::selectToEdit},
    {"stopOnCaretMove", Field::boolean, nullptr, &Command::stopOnCaretMove},
    {"avoidClipboardHistory", Field::boolean, nullptr, &Command::avoidClipboardHistory},
    {"holdShortcut", Field::string, &Command::holdShortcut},
    {"handsfreeShortcut", Field::string, &Command::handsfreeShortcut},
    {"pasteShortcut", Field::string, &Command::pasteShortcut},
    {"escapeCancels", Field::boolean, nullptr, &Command::escapeCancels},
    {"submit", Field::boolean, nullptr, &Command::submit},
    {"checkAccessibility", Field::boolean, nullptr, &Command::checkAccessibility},
};

// Stores one key's value; false when the value has the wrong type.
bool store(Command& command, std::string_view key, simdjson::dom::element value, bool& sawId, bool& sawMethod) {
  using simdjson::dom::element_type;
  if (key == "id" || key == "method") {
    std::string_view text;
    if (value.get_string().get(text)) return false;  // null counts as missing, which is invalid too
    (key == "id" ? command.id : command.method) = std::string(text);
    (key == "id" ? sawId : sawMethod) = true;
    return true;
  }
  for (const KnownKey& known : knownKeys) {
    if (known.name != key) continue;
    bool isNull = value.type() == element_type::NULL_VALUE;
    if (known.type == Field::string) {
      if (isNull) return command.*known.text = std::nullopt, true;
      std::string_view text;
      if (value.get_string().get(text)) return false;
      command.*known.text = std::string(text);
    } else {
      if (isNull) return command.*known.flag = std::nullopt, true;
      bool flag = false;
      if (value.get_bool().get(flag)) return false;
      command.*known.flag = flag;
    }
    return true;
  }
  return true;  // unknown keys are ignored
}

}  // namespace

std::optional<Command> CommandDecoder::decode(std::string_view line) {
  simdjson::dom::element root;
  if (parser_->dom.parse(line.data(), line.size()).get(root)) return std::nullopt;
  simdjson::dom::object object;
  if (root.get_object().get(object)) return std::nullopt;
  Command command;
  bool sawId = false, sawMethod = false;
  for (auto [key, value] : object) {
    if (!store(command, key, value, sawId, sawMethod)) return std::nullopt;
  }
  if (!sawId || !sawMethod) return std::nullopt;
  return command;
}

}  // namespace native
