#pragma once
// One decoded request line.

#include <optional>
#include <string>
#include <string_view>

namespace native {

struct Command {
  std::string id;
  std::string method;
  std::optional<std::string> text;
  std::optional<std::string> target;
  std::optional<bool> selectToEdit;
  std::optional<bool> stopOnCaretMove;
  std::optional<bool> avoidClipboardHistory;
  std::optional<std::string> holdShortcut;
  std::optional<std::string> handsfreeShortcut;
  std::optional<std::string> pasteShortcut;
  std::optional<bool> escapeCancels;
  std::optional<bool> submit;
  std::optional<bool> checkAccessibility;
};

// Strict decoding: a top level that is not an object, a missing or null "id"
// or "method", or a known key of the wrong type makes the line invalid.
// Unknown keys are ignored; an optional key holding null counts as absent.
class CommandDecoder {
 public:
  CommandDecoder();
  ~CommandDecoder();
  CommandDecoder(const CommandDecoder&) = delete;
  CommandDecoder& operator=(const CommandDecoder&) = delete;

  std::optional<Command> decode(std::string_view line);

 private:
  struct Parser;
  Parser* parser_;
};

}  // namespace native
