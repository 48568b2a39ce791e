// Typing text as key events that carry the characters, and pressing Return
// after a proven insertion; the target is tested again before every action.

#include <algorithm>

#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/SubmissionGuard.h"
#include "native/bridge/Bridge.h"

namespace native {

namespace Browser = core::BrowserInsertionPolicy;

namespace {

constexpr std::int64_t characterKey = 0;

std::unexpected<Error> typingRefusal(Check check) {
  return std::unexpected(Error(insertionError(Failure::targetChanged, check)));
}

}  // namespace

std::optional<Element> Bridge::typingTarget(const std::string& token, const Element& element) {
  const CapturedTarget* captured = targetNamed(token);
  auto front = desktop_.workspace.frontmostApplication();
  if (!captured || !front || front->processIdentifier != captured->pid) return std::nullopt;
  std::optional<Element> current = fields_.focused();
  if (!current || !(*current == element)) return std::nullopt;
  return current;
}

Result<void> Bridge::insertChromeText(const Text& text, const std::string& token, const Element& element) {
  auto actions = Browser::inputActions(text);
  if (!actions) return std::unexpected(Error(actions.error()));
  bool breaksLines = std::any_of(actions->begin(), actions->end(), [](const Browser::TextAction& action) {
    return action.kind == Browser::TextAction::Kind::lineBreak;
  });
  if (breaksLines) {  // only a Quill editor takes typed line breaks
    Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
    if (!Browser::isQuillEditor(role, fields_.classList(element))) return std::unexpected(Error(Failure::unsupportedInput));
  }
  platform::EventServices& events = desktop_.events;
  std::optional<platform::EventSource> source;
  if (events.preflightPostEventAccess()) source = events.createSource(platform::kCGEventSourceStateHIDSystemState);
  if (!source) return std::unexpected(Error(Failure::permissionRequired));
  std::optional<Element> current = typingTarget(token, element);
  if (!current) return typingRefusal(Check::typingFocus);
  const CapturedTarget& captured = *targetNamed(token);
  if (captured.value) {
    std::optional<Text> now = fields_.value(*current);
    if (!now || !core::canonicallyEqual(*now, *captured.value)) return typingRefusal(Check::typingValue);
  }
  if (auto selection = validateSelection(captured, element, *current, false); !selection) {
    return std::unexpected(selection.error());
  }

  for (const Browser::TextAction& action : *actions) {
    if (!typingTarget(token, element)) return typingRefusal(Check::typingFocus);
    bool lineBreak = action.kind == Browser::TextAction::Kind::lineBreak;
    std::int64_t keyCode = lineBreak ? keys::code::returnKey : characterKey;
    auto down = events.createKeyboardEvent(*source, keyCode, true);
    auto up = events.createKeyboardEvent(*source, keyCode, false);
    if (!down || !up) return std::unexpected(Error(Failure::permissionRequired));
    down->flags = lineBreak ? keys::flag::anyShift : 0;
    up->flags = down->flags;
    if (!lineBreak) down->unicode = up->unicode = action.units;
    events.post(platform::kCGHIDEventTap, *down);
    events.post(platform::kCGHIDEventTap, *up);
  }
  return {};
}

Result<void> Bridge::submitVerified(const std::string& token, const std::optional<Text>& expected) {
  const CapturedTarget* captured = targetNamed(token);
  if (!captured) return std::unexpected(Error(Failure::targetChanged));
  std::optional<Element> current = fields_.focused();
  if (!current) return std::unexpected(Error(Failure::targetChanged));
  platform::AXPid owner = ax_.getPid(*current);
  if (owner.error != platform::kAXErrorSuccess) return std::unexpected(Error(Failure::targetChanged));
  if (auto valid = core::SubmissionGuard::validate(captured->pid, owner.pid, captured->element == *current, expected,
                                                   fields_.value(*current));
      !valid) {
    return std::unexpected(Error(valid.error()));
  }
  platform::EventServices& events = desktop_.events;
  std::optional<platform::EventSource> source;
  if (events.preflightPostEventAccess()) source = events.createSource(platform::kCGEventSourceStateHIDSystemState);
  if (!source) return std::unexpected(Error(Failure::permissionRequired));
  auto down = events.createKeyboardEvent(*source, keys::code::returnKey, true);
  auto up = events.createKeyboardEvent(*source, keys::code::returnKey, false);
  if (!down || !up) return std::unexpected(Error(Failure::permissionRequired));
  down->flags = up->flags = 0;
  events.post(platform::kCGHIDEventTap, *down);
  events.post(platform::kCGHIDEventTap, *up);
  return {};
}

}  // namespace native
