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

// The length of the JSON number at the start of text, 0 when none starts there.
std::size_t numberLength(std::string_view text) {
  std::size_t at = 0;
  auto digits = [&] {
    std::size_t start = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    return at - start;
  };
  if (at < text.size() && text[at] == '-') ++at;
  if (at < text.size() && text[at] == '0') {
    ++at;
  } else if (digits() == 0) {
    return 0;
  }
  if (at < text.size() && text[at] == '.') {
    std::size_t point = at++;
    if (digits() == 0) return point;
  }
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    std::size_t mark = at++;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
    if (digits() == 0) return mark;
  }
  return at;
}

// The line with every number outside strings written as 0. Numbers are
// never what a command reads, so this changes no decoding except that a
// number beyond what the parser holds (an integer over 64 bits, 1e400) no
// longer makes a valid line invalid; a malformed number stays malformed.
std::string withNumbersZeroed(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  bool inString = false;
  for (std::size_t i = 0; i < line.size();) {
    char c = line[i];
    if (inString) {
      out.push_back(c);
      if (c == '\\' && i + 1 < line.size()) out.push_back(line[++i]);
      else if (c == '"') inString = false;
      ++i;
    } else if (std::size_t length = numberLength(line.substr(i)); length > 0) {
      out.push_back('0');
      i += length;
    } else {
      inString = c == '"';
      out.push_back(c);
      ++i;
    }
  }
  return out;
}

}  // namespace

std::optional<Command> CommandDecoder::decode(std::string_view line) {
  simdjson::dom::element root;
  simdjson::error_code error = parser_->dom.parse(line.data(), line.size()).get(root);
  std::string zeroed;  // the parser's strings point into its own buffers, but keep it while they are read
  if (error == simdjson::NUMBER_ERROR) {
    zeroed = withNumbersZeroed(line);
    error = parser_->dom.parse(zeroed.data(), zeroed.size()).get(root);
  }
  if (error) return std::nullopt;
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
