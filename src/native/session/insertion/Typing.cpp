/*
 * Sends text to the focused field as key events, and presses Return there on request. Typing makes
 * its checks on the input, permission, focus, value and selection before the first event, then
 * tests the focus again before each action. Both entry points look the target up by its token and
 * refuse when it names none. An error from typing does not mean an untouched field: what was sent
 * before a refusal stays there.
 */
#include "native/session/insertion/Typing.h"

#include <algorithm>

#include "base/unicode/Normalization.h"
#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/SubmissionGuard.h"

namespace native {

namespace Browser = core::BrowserInsertionPolicy;
using base::Text;
using platform::Attribute;
using platform::Element;

namespace {

std::unexpected<Error> typingRefusal(Check check) {
  return std::unexpected(Error(insertionError(Failure::targetChanged, check)));
}

}  // namespace

// Compares the frontmost process with the target's as well as the focused element with the given
// one. A result also proves that the token still names a target.
std::optional<Element> Typing::typingTarget(const std::string& token, const Element& element) {
  const CapturedTarget* target = targets_.named(token);
  auto front = workspace_.frontmostApplication();
  if (!target || !front || front->processIdentifier != target->pid) return std::nullopt;
  std::optional<Element> current = fields_.focused();
  if (!current || !(*current == element)) return std::nullopt;
  return current;
}

Result<void> Typing::type(const Text& text, const std::string& token, const Element& element) {
  auto actions = Browser::inputActions(text);
  if (!actions) return std::unexpected(Error(actions.error()));
  bool breaksLines = std::any_of(actions->begin(), actions->end(), [](const Browser::TextAction& action) {
    return action.kind == Browser::TextAction::Kind::lineBreak;
  });
  if (breaksLines) {  // only a Quill editor takes typed line breaks
    Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
    if (!Browser::isQuillEditor(role, fields_.classList(element))) return std::unexpected(Error(Failure::unsupportedInput));
  }
  if (!injector_.mayPost()) return std::unexpected(Error(Failure::permissionRequired));
  std::optional<Element> current = typingTarget(token, element);
  if (!current) return typingRefusal(Check::typingFocus);
  // The pointer cannot be null here: typingTarget has just found the same token.
  const CapturedTarget& target = *targets_.named(token);
  // A target captured without a value skips this test. Otherwise a field that cannot be read
  // refuses, while text that differs only in composition, such as é against e with a combining
  // accent, still matches.
  if (target.value) {
    std::optional<Text> now = fields_.value(*current);
    if (!now || !base::canonicallyEqual(*now, *target.value)) return typingRefusal(Check::typingValue);
  }
  // The last argument turns off following the caret, so a caret that has moved since the capture
  // refuses.
  if (auto selection = revalidation_.validateSelection(target, element, *current, false); !selection) {
    return std::unexpected(selection.error());
  }

  for (const Browser::TextAction& action : *actions) {
    // The focus may move between two actions: if it is lost after the first of three, the other
    // two are not sent.
    if (!typingTarget(token, element)) return typingRefusal(Check::typingFocus);
    bool lineBreak = action.kind == Browser::TextAction::Kind::lineBreak;
    // Shift keeps a line break apart from the bare Return with which submit sends the field.
    bool sent = lineBreak ? injector_.press(keys::code::returnKey, keys::flag::anyShift) : injector_.type(action.units);
    if (!sent) return std::unexpected(Error(Failure::permissionRequired));
  }
  return {};
}

Result<void> Typing::submit(const std::string& token, const std::optional<Text>& expected) {
  const CapturedTarget* target = targets_.named(token);
  if (!target) return std::unexpected(Error(Failure::targetChanged));
  std::optional<Element> current = fields_.focused();
  if (!current) return std::unexpected(Error(Failure::targetChanged));
  // The owner is asked of the focused element itself, not taken from the frontmost application,
  // and the guard compares it with the captured process.
  platform::AXPid owner = fields_.owner(*current);
  if (owner.error != platform::kAXErrorSuccess) return std::unexpected(Error(Failure::targetChanged));
  if (auto valid = core::SubmissionGuard::validate(target->pid, owner.pid, target->element == *current, expected,
                                                   fields_.value(*current));
      !valid) {
    return std::unexpected(Error(valid.error()));
  }
  if (!injector_.mayPost() || !injector_.press(keys::code::returnKey, 0)) {
    return std::unexpected(Error(Failure::permissionRequired));
  }
  return {};
}

}  // namespace native
