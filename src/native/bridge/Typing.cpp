// Typing text as key events that carry the characters, and pressing Return
// after a proven insertion; the target is tested again before every action.

#include <algorithm>

#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/SubmissionGuard.h"
#include "native/bridge/Bridge.h"

namespace native {

namespace Browser = core::BrowserInsertionPolicy;

namespace {

// Typing refusals all report targetChanged; check tells which test failed, that of the focus or
// that of the value.
std::unexpected<Error> typingRefusal(Check check) {
  return std::unexpected(Error(insertionError(Failure::targetChanged, check)));
}

}  // namespace

// Asks the desktop afresh on each call: the frontmost process must be targetPID, the focused
// element must equal target_, and token must equal the current targetID. An absent targetID
// refuses too, so a token from an earlier target gets no element back.
std::optional<Element> Bridge::typingTarget(const std::string& token, const Element& target_) {
  auto front = desktop_.workspace.frontmostApplication();
  if (!front || front->processIdentifier != targetPID) return std::nullopt;
  std::optional<Element> current = focused();
  if (!current || !(*current == target_) || !targetID || *targetID != token) return std::nullopt;
  return current;
}

// The text is split into actions, and permission, focus, value and selection are tested, before
// the first key goes out, so a refusal up to there has typed nothing. Once the loop has begun, a
// refusal leaves the actions already sent in place.
Result<void> Bridge::insertChromeText(const Text& text, const std::string& token, const Element& target_) {
  auto actions = Browser::inputActions(text);
  if (!actions) return std::unexpected(Error(actions.error()));
  bool breaksLines = std::any_of(actions->begin(), actions->end(), [](const Browser::TextAction& action) {
    return action.kind == Browser::TextAction::Kind::lineBreak;
  });
  if (breaksLines) {  // only a Quill editor takes typed line breaks
    Text role = read<Text>(target_, Attribute::role).value().value_or(Text());
    if (!Browser::isQuillEditor(role, classList(target_))) return std::unexpected(Error(Failure::unsupportedInput));
  }
  platform::KeyInjector& injector = desktop_.keyInjector;
  if (!injector.mayPost()) return std::unexpected(Error(Failure::permissionRequired));
  std::optional<Element> current = typingTarget(token, target_);
  if (!current) return typingRefusal(Check::typingFocus);
  // Without a recorded targetValue there is nothing to compare. With one, a field that cannot be
  // read refuses just as a changed one does.
  if (targetValue) {
    std::optional<Text> now = fieldValue(*current);
    if (!now || !core::canonicallyEqual(*now, *targetValue)) return typingRefusal(Check::typingValue);
  }
  if (auto selection = validateSelection(target_, *current, false); !selection) {
    return std::unexpected(selection.error());
  }

  for (const Browser::TextAction& action : *actions) {
    // Key events go to whatever has the focus, which may move between two actions.
    if (!typingTarget(token, target_)) return typingRefusal(Check::typingFocus);
    bool lineBreak = action.kind == Browser::TextAction::Kind::lineBreak;
    // A line break is Return with anyShift; submitVerified presses Return with no flags.
    bool sent = lineBreak ? injector.press(keys::code::returnKey, keys::flag::anyShift) : injector.type(action.units);
    if (!sent) return std::unexpected(Error(Failure::permissionRequired));
  }
  return {};
}

Result<void> Bridge::submitVerified(const std::string& token, const std::optional<Text>& expected) {
  if (!targetID || *targetID != token || !target) return std::unexpected(Error(Failure::targetChanged));
  std::optional<Element> current = focused();
  if (!current) return std::unexpected(Error(Failure::targetChanged));
  platform::AXPid owner = ax_.getPid(*current);
  if (owner.error != platform::kAXErrorSuccess) return std::unexpected(Error(Failure::targetChanged));
  // The process that owns the focused element is compared as well as the element itself, and the
  // field is read at this moment, so expected is held against the text as it stands just before
  // Return.
  if (auto valid = core::SubmissionGuard::validate(targetPID, owner.pid, *target == *current, expected,
                                                   fieldValue(*current));
      !valid) {
    return std::unexpected(Error(valid.error()));
  }
  platform::KeyInjector& injector = desktop_.keyInjector;
  if (!injector.mayPost() || !injector.press(keys::code::returnKey, 0)) {
    return std::unexpected(Error(Failure::permissionRequired));
  }
  return {};
}

}  // namespace native
