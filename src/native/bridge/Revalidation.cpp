// Questions asked of the live tree around a delivery: is the selection still
// the captured one, may a rebuilt field replace the captured one, which value
// may serve as proof, and what must the field hold afterwards.

#include "core/capture/Roles.h"
#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/InsertionGuard.h"
#include "core/insertion/InsertionProof.h"
#include "native/bridge/Bridge.h"
#include "native/session/fields/Applications.h"
#include "native/session/fields/ElementReads.h"

namespace native {

namespace Browser = core::BrowserInsertionPolicy;
using core::AXRead;

namespace {

// An absent range stays absent, so a report can tell a range that could not be read from a caret
// at location 0 with length 0.
std::optional<core::SelectionDiagnostics::Range> diagnosticRange(const std::optional<platform::Range>& range) {
  if (!range) return std::nullopt;
  return core::SelectionDiagnostics::Range{range->location, range->length};
}

}  // namespace

// Success carries the selection value just read from current, or an empty optional when the
// capture held no range: a caller must not take success alone as proof that a selection was read.
// Failure is targetChanged, with the compared values attached.
Result<std::optional<AXValue>> Bridge::validateSelection(const CapturedTarget& captured, const Element& element,
                                                         const Element& current, bool followCaret) {
  if (!captured.range) return std::optional<AXValue>();
  platform::AXResult now = ax_.copyAttributeValue(current, Attribute::selectedTextRange);
  // A successful read without a value counts as no selection, and so ends in the failure below.
  bool gaveValue = now.error == platform::kAXErrorSuccess && now.value.has_value();
  // Whole values are compared before anything is decoded, and whether the element is the captured
  // one is not asked: an equal selection passes on a different element too. Identity matters only
  // for a moved caret, below.
  if (gaveValue && *now.value == *captured.range) return now.value;

  bool sameElement = element == current;
  std::optional<platform::Range> capturedRange = selectionRange(*captured.range);
  std::optional<platform::Range> currentRange = gaveValue ? selectionRange(*now.value) : std::nullopt;
  // A selection that moved passes only if the caller allows it, the element is the same and the
  // guard accepts the move. The new value is returned, not the captured one, so that the caller
  // works from where the caret is now.
  if (followCaret && sameElement && gaveValue && core::InsertionGuard::canFollowCaret(capturedRange, currentRange)) {
    return now.value;
  }

  // The outcome is settled from here on: the reads below only fill the report, and one that fails
  // leaves its field unset without changing the error. Of the field's text only the lengths go in.
  core::SelectionDiagnostics diagnostics;
  platform::AXPid owner = ax_.getPid(current);
  if (owner.error == platform::kAXErrorSuccess) diagnostics.samePID = owner.pid == captured.pid;
  diagnostics.sameElement = sameElement;
  diagnostics.axError = now.error;
  diagnostics.unavailable = !gaveValue;
  diagnostics.captured = diagnosticRange(capturedRange);
  diagnostics.current = diagnosticRange(currentRange);
  if (captured.value) diagnostics.capturedValueLength = static_cast<std::int64_t>(captured.value->size());
  if (auto value = fields_.value(current)) diagnostics.currentValueLength = static_cast<std::int64_t>(value->size());
  return std::unexpected(Error(InsertionError{Failure::targetChanged, Check::selection, std::nullopt, diagnostics, std::nullopt}));
}

// Returns the element to go on with: current once it is accepted, otherwise the captured one.
// Nothing in captured changes until every test has passed, so a refusal at any point leaves it as
// it was.
Element Bridge::adoptRebuiltTarget(CapturedTarget& captured, const Element& current, bool submit) {
  if (captured.element == current || !captured.kind) return captured.element;
  auto readText = [&](Attribute attribute) { return fields_.read<Text>(current, attribute); };
  // Role, subrole and description are each read twice, and readSteady gets both readings: a single
  // one could not show that an element under construction is still changing.
  auto roles = std::vector{readText(Attribute::role), readText(Attribute::role)};
  auto subroles = std::vector{readText(Attribute::subrole), readText(Attribute::subrole)};
  auto descriptions = std::vector{readText(Attribute::description), readText(Attribute::description)};
  AXRead<bool> settable = fields_.settable(current, Attribute::selectedText);
  auto classes = fields_.read<std::vector<Text>>(current, Attribute::classList);
  auto identifier = readText(Attribute::identifier);
  auto currentKind = core::InsertionFieldKind::readSteady(roles, subroles, descriptions, settable, classes, identifier);
  // The captured destination and window are dereferenced below, so a capture without them cannot
  // be replaced. The reads that follow stop at the first one that fails.
  if (!currentKind || !captured.destination || !captured.window) return captured.element;
  auto after = fields_.destination(current);
  if (!after) return captured.element;
  auto window = fields_.window(current);
  if (!window) return captured.element;

  core::InsertionGuard::Replacement replacement;
  // Only the error for an invalid element counts as gone. A timeout or another error leaves this
  // false, since the original may still exist in an application that is merely slow.
  replacement.originalGone =
      ax_.copyAttributeValue(captured.element, Attribute::role).error == platform::kAXErrorInvalidUIElement;
  replacement.submit = submit;
  replacement.capturedKind = *captured.kind;
  replacement.currentKind = *currentKind;
  replacement.before = *captured.destination;
  replacement.after = *after;
  replacement.sameWindow = *captured.window == *window;
  replacement.capturedValue = captured.knownValue;
  replacement.currentValue = fields_.knownValue(current);
  if (captured.range) replacement.capturedSelection = selectionRange(*captured.range);
  replacement.currentSelection = fields_.read<platform::Range>(current, Attribute::selectedTextRange).value();
  if (!core::InsertionGuard::acceptsReplacedTarget(replacement)) return captured.element;
  // The caller's capture is changed in place, so later steps using it address the new element. Its
  // range, value and destination remain those read from the old one.
  captured.element = current;
  captured.replaced = true;
  return current;
}

bool Bridge::isChromeQuill(const Element& element, Pid pid) {
  // Each read only when the test before it passed: this runs at every verification check.
  platform::BrowserFamily browser = traitsOf(desktop_.workspace, pid).browser;
  if (browser != platform::BrowserFamily::googleChrome) return false;
  Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
  if (role != core::roles::textArea) return false;
  return Browser::isChromeQuill(browser, role, fields_.classList(element));
}

// Outside a Quill editor this is the raw value; inside one it is the visible text, or nothing when
// the editor does not bear it out. No result means there is no proof either way, not that the
// field is empty.
std::optional<Text> Bridge::confirmationValue(const Element& element, Pid pid) {
  std::optional<Text> value = fields_.value(element);
  if (!value || !isChromeQuill(element, pid)) return value;
  bool blank = Browser::isQuillBlank(fields_.classList(element));
  Text visible = Browser::editableText(*value, blank);
  // A Quill editor's raw value may differ from what it shows: trust it only
  // when the editor's own string for that range agrees.
  std::optional<Text> shown = decode<Text>(ax_.copyRangeAttributeValue(
      element, platform::RangeAttribute::stringForRange, {0, static_cast<std::int64_t>(visible.size())})).value();
  if (!shown || !core::canonicallyEqual(*shown, visible)) return std::nullopt;
  return visible;
}

// In a Quill editor the result is built on the value read now and original goes unused, so this
// must be called before the text is delivered: afterwards the text would be counted twice.
// Elsewhere it is built on the original passed in.
Result<Text> Bridge::expectedInsertion(const Text& original, platform::Range range, const Text& text,
                                       const Element& element, Pid pid) {
  if (isChromeQuill(element, pid)) {
    std::optional<Text> current = confirmationValue(element, pid);
    if (!current) return std::unexpected(Error(Failure::unsupportedInput));
    auto expected = Browser::expectedInQuill(*current, range, text, Browser::isQuillBlank(fields_.classList(element)));
    if (!expected) return std::unexpected(Error(expected.error()));
    return *expected;
  }
  platform::BrowserFamily browser = traitsOf(desktop_.workspace, pid).browser;
  Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
  auto expected = Browser::expected(original, range, text, browser, role, fields_.classList(element));
  if (!expected) return std::unexpected(Error(expected.error()));
  return *expected;
}

// Looks at whichever element has the focus now, not at the captured one, for a paste after which
// the application rebuilt its field. Any part that cannot be read, except the value, refuses at
// once; a missing value is passed on for the proof to judge.
bool Bridge::replacementConfirmsPaste(const CapturedTarget& captured, bool submit, const Text& expected,
                                      platform::Range range, const Text& text) {
  if (submit || !captured.destination || !captured.window) return false;
  std::optional<Element> now = fields_.focused();
  if (!now) return false;
  auto after = fields_.destination(*now);
  if (!after) return false;
  auto window = fields_.window(*now);
  if (!window) return false;
  std::optional<platform::Range> selection = fields_.read<platform::Range>(*now, Attribute::selectedTextRange).value();
  if (!selection) return false;
  // The caret is expected right after the inserted text, and the length of the replaced range
  // plays no part: 5 units pasted over location 10, length 4, put it at 15, not 19.
  return core::InsertionProof::confirmsReplacement({
      .expected = expected,
      .observed = fields_.value(*now),
      .before = *captured.destination,
      .after = *after,
      .sameWindow = *captured.window == *window,
      .expectedCaret = range.location + static_cast<std::int64_t>(text.size()),
      .selection = selection,
  });
}

}  // namespace native
