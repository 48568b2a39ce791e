/*
 * Decides whether a captured target is still the field to write to, and what its value should
 * become. Before delivery, adoptRebuiltTarget may swap in a rebuilt element, validateSelection
 * compares the selection, and expectedInsertion works out the wanted value. Afterwards
 * confirmationValue supplies the text to compare with it, and replacementConfirmsPaste looks at
 * the focused field in case it took the captured one's place. Quill editors in Chrome have a
 * branch of their own, as their raw value must first be confirmed.
 */
#include "native/session/insertion/Revalidation.h"

#include "base/unicode/Normalization.h"
#include "core/capture/Roles.h"
#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/InsertionGuard.h"
#include "core/insertion/InsertionProof.h"
#include "native/session/fields/Applications.h"
#include "native/session/fields/ElementReads.h"

namespace native {

namespace Browser = core::BrowserInsertionPolicy;
using core::AXRead;
using base::Text;
using platform::Attribute;
using platform::AXValue;
using platform::Element;

namespace {

std::optional<core::SelectionDiagnostics::Range> diagnosticRange(const std::optional<base::Range>& range) {
  if (!range) return std::nullopt;
  return core::SelectionDiagnostics::Range{range->location, range->length};
}

}  // namespace

Result<std::optional<AXValue>> Revalidation::validateSelection(const CapturedTarget& target, const Element& element,
                                                               const Element& current, bool followCaret) {
  // Success with an empty optional means that the target was captured without a range and there is
  // nothing to compare.
  if (!target.range) return std::optional<AXValue>();
  platform::AXResult now = ax_.copyAttributeValue(current, Attribute::selectedTextRange);
  bool gaveValue = now.error == platform::kAXErrorSuccess && now.value.has_value();
  // The raw values are compared before any decoding, so equal selections pass even on another
  // element; insert judges the element afterwards.
  if (gaveValue && *now.value == *target.range) return now.value;

  bool sameElement = element == current;
  std::optional<base::Range> captured = selectionRange(*target.range);
  std::optional<base::Range> currentRange = gaveValue ? selectionRange(*now.value) : std::nullopt;
  if (followCaret && sameElement && gaveValue && core::InsertionGuard::canFollowCaret(captured, currentRange)) {
    // The live value is returned, not the captured one, and insert stores it as the new place to
    // write.
    return now.value;
  }

  // The selection is refused from here on. The remaining reads only describe why, and cost nothing
  // when it is accepted.
  core::SelectionDiagnostics diagnostics;
  platform::AXPid owner = ax_.getPid(current);
  // Left alone when the owner cannot be read, so an unknown process is not reported as a different
  // one.
  if (owner.error == platform::kAXErrorSuccess) diagnostics.samePID = owner.pid == target.pid;
  diagnostics.sameElement = sameElement;
  diagnostics.axError = now.error;
  diagnostics.unavailable = !gaveValue;
  diagnostics.captured = diagnosticRange(captured);
  diagnostics.current = diagnosticRange(currentRange);
  if (target.value) diagnostics.capturedValueLength = static_cast<std::int64_t>(target.value->size());
  if (auto value = fields_.value(current)) diagnostics.currentValueLength = static_cast<std::int64_t>(value->size());
  return std::unexpected(Error(InsertionError{Failure::targetChanged, Check::selection, std::nullopt, diagnostics, std::nullopt}));
}

// Returns the captured element unless every test passes, and changes the target only at the very
// end. A refusal therefore leaves it as it was, and insert then finds that it differs from the
// focused element.
Element Revalidation::adoptRebuiltTarget(CapturedTarget& target, const Element& current, bool submit) {
  if (target.element == current || !target.kind) return target.element;
  auto readText = [&](Attribute attribute) { return fields_.read<Text>(current, attribute); };
  // Each attribute is read twice, one read after the other since braces evaluate from left to
  // right, and readSteady is given both answers.
  auto roles = std::vector{readText(Attribute::role), readText(Attribute::role)};
  auto subroles = std::vector{readText(Attribute::subrole), readText(Attribute::subrole)};
  auto descriptions = std::vector{readText(Attribute::description), readText(Attribute::description)};
  AXRead<bool> settable = fields_.settable(current, Attribute::selectedText);
  auto classes = fields_.read<std::vector<Text>>(current, Attribute::classList);
  auto identifier = readText(Attribute::identifier);
  auto currentKind = core::InsertionFieldKind::readSteady(roles, subroles, descriptions, settable, classes, identifier);
  if (!currentKind || !target.destination || !target.window) return target.element;
  auto after = fields_.destination(current);
  if (!after) return target.element;
  auto window = fields_.window(current);
  if (!window) return target.element;

  core::InsertionGuard::Replacement replacement;
  // Only the invalid-element error counts as gone. A captured element that still answers, or fails
  // in another way, does not.
  replacement.originalGone =
      ax_.copyAttributeValue(target.element, Attribute::role).error == platform::kAXErrorInvalidUIElement;
  replacement.submit = submit;
  replacement.capturedKind = *target.kind;
  replacement.currentKind = *currentKind;
  replacement.before = *target.destination;
  replacement.after = *after;
  replacement.sameWindow = *target.window == *window;
  replacement.capturedValue = target.knownValue;
  // Uses knownValue and not value, because value takes unreadable classes for none and would let a
  // doubtful text into the comparison.
  replacement.currentValue = fields_.knownValue(current);
  if (target.range) replacement.capturedSelection = selectionRange(*target.range);
  replacement.currentSelection = fields_.read<base::Range>(current, Attribute::selectedTextRange).value();
  if (!core::InsertionGuard::acceptsReplacedTarget(replacement)) return target.element;
  target.element = current;
  // The mark outlasts this call: a later insert with submit on the same target is refused because
  // of it.
  target.replaced = true;
  return current;
}

bool Revalidation::isChromeQuill(const Element& element, base::Pid pid) {
  // Each read only when the test before it passed: this runs at every verification check.
  platform::BrowserFamily browser = traitsOf(workspace_, pid).browser;
  if (browser != platform::BrowserFamily::googleChrome) return false;
  Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
  if (role != core::roles::textArea) return false;
  return Browser::isChromeQuill(browser, role, fields_.classList(element));
}

// Outside a Quill editor in Chrome this is the plain value. An empty result may mean that the
// field could not be read or that its text was not confirmed; for the exact comparison in proves,
// both are simply no proof.
std::optional<Text> Revalidation::confirmationValue(const Element& element, base::Pid pid) {
  std::optional<Text> value = fields_.value(element);
  if (!value || !isChromeQuill(element, pid)) return value;
  bool blank = Browser::isQuillBlank(fields_.classList(element));
  // The size of this text also sets the range asked for below: a size of 11 asks for {0, 11}.
  Text visible = Browser::editableText(*value, blank);
  // A Quill editor's raw value may differ from what it shows: trust it only
  // when the editor's own string for that range agrees.
  std::optional<Text> shown = decode<Text>(ax_.copyRangeAttributeValue(
      element, platform::RangeAttribute::stringForRange, {0, static_cast<std::int64_t>(visible.size())})).value();
  if (!shown || !base::canonicallyEqual(*shown, visible)) return std::nullopt;
  return visible;
}

Result<Text> Revalidation::expectedInsertion(const Text& original, base::Range range, const Text& text,
                                             const Element& element, base::Pid pid) {
  // For these editors the original passed in is not used. The result is built on a freshly
  // confirmed value, so two calls with the same arguments can differ if the editor changed in
  // between.
  if (isChromeQuill(element, pid)) {
    std::optional<Text> current = confirmationValue(element, pid);
    if (!current) return std::unexpected(Error(Failure::unsupportedInput));
    auto expected = Browser::expectedInQuill(*current, range, text, Browser::isQuillBlank(fields_.classList(element)));
    if (!expected) return std::unexpected(Error(expected.error()));
    return *expected;
  }
  platform::BrowserFamily browser = traitsOf(workspace_, pid).browser;
  Text role = fields_.read<Text>(element, Attribute::role).value().value_or(Text());
  // Here the result is built on the original as passed in; only the browser, the role and the
  // classes are read anew.
  auto expected = Browser::expected(original, range, text, browser, role, fields_.classList(element));
  if (!expected) return std::unexpected(Error(expected.error()));
  return *expected;
}

// Every part must be readable. A false answer only means not proven yet, since the timed checks
// ask again until their count runs out.
bool Revalidation::replacementConfirmsPaste(const CapturedTarget& target, bool submit, const Text& expected,
                                            base::Range range, const Text& text) {
  if (submit || !target.destination || !target.window) return false;
  std::optional<Element> now = fields_.focused();
  if (!now) return false;
  auto after = fields_.destination(*now);
  if (!after) return false;
  auto window = fields_.window(*now);
  if (!window) return false;
  std::optional<base::Range> selection = fields_.read<base::Range>(*now, Attribute::selectedTextRange).value();
  if (!selection) return false;
  // The caret is expected right behind the new text, counted from the start of the range because
  // the selected text is gone: a range at 4 of length 3 and a text of size 6 expect it at 10, not
  // 13.
  return core::InsertionProof::confirmsReplacement({
      .expected = expected,
      .observed = fields_.value(*now),
      .before = *target.destination,
      .after = *after,
      .sameWindow = *target.window == *window,
      .expectedCaret = range.location + static_cast<std::int64_t>(text.size()),
      .selection = selection,
  });
}

}  // namespace native
