// Questions asked of the live tree around a delivery: is the selection still
// the captured one, may a rebuilt field replace the captured one, which value
// may serve as proof, and what must the field hold afterwards.

#include <algorithm>

#include "core/insertion/BrowserInsertionPolicy.h"
#include "core/insertion/InsertionGuard.h"
#include "core/insertion/InsertionProof.h"
#include "native/bridge/Bridge.h"

namespace native {

namespace Browser = core::BrowserInsertionPolicy;
using core::AXRead;

namespace {

std::optional<core::SelectionDiagnostics::Range> diagnosticRange(const std::optional<platform::Range>& range) {
  if (!range) return std::nullopt;
  return core::SelectionDiagnostics::Range{range->location, range->length};
}

bool contains(const std::vector<Text>& classes, std::u16string_view name) {
  return std::find(classes.begin(), classes.end(), name) != classes.end();
}

}  // namespace

Result<std::optional<AXValue>> Bridge::validateSelection(const Element& target_, const Element& current,
                                                         bool followCaret) {
  if (!targetRange) return std::optional<AXValue>();
  platform::AXResult now = ax_.copyAttributeValue(current, "AXSelectedTextRange");
  bool gaveValue = now.error == platform::kAXErrorSuccess && now.value.has_value();
  if (gaveValue && *now.value == *targetRange) return now.value;

  bool sameElement = target_ == current;
  std::optional<platform::Range> captured = selectionRange(*targetRange);
  std::optional<platform::Range> currentRange = gaveValue ? selectionRange(*now.value) : std::nullopt;
  if (followCaret && sameElement && gaveValue && core::InsertionGuard::canFollowCaret(captured, currentRange)) {
    return now.value;
  }

  core::SelectionDiagnostics diagnostics;
  platform::AXPid owner = ax_.getPid(current);
  if (owner.error == platform::kAXErrorSuccess) diagnostics.samePID = owner.pid == targetPID;
  diagnostics.sameElement = sameElement;
  diagnostics.axError = now.error;
  diagnostics.unavailable = !gaveValue;
  diagnostics.captured = diagnosticRange(captured);
  diagnostics.current = diagnosticRange(currentRange);
  if (targetValue) diagnostics.capturedValueLength = static_cast<std::int64_t>(targetValue->size());
  if (auto value = fieldValue(current)) diagnostics.currentValueLength = static_cast<std::int64_t>(value->size());
  return std::unexpected(Error(InsertionError{Failure::targetChanged, "selection", std::nullopt, diagnostics, std::nullopt}));
}

Element Bridge::adoptRebuiltTarget(const Element& target_, const Element& current, bool submit) {
  if (target_ == current || !targetKind) return target_;
  auto readText = [&](std::string_view attribute) { return read<Text>(current, attribute); };
  auto roles = std::vector{readText("AXRole"), readText("AXRole")};
  auto subroles = std::vector{readText("AXSubrole"), readText("AXSubrole")};
  auto descriptions = std::vector{readText("AXDescription"), readText("AXDescription")};
  platform::AXSettable settableAnswer = ax_.isAttributeSettable(current, "AXSelectedText");
  AXRead<bool> settable = AXRead<bool>::failed();
  if (settableAnswer.error == platform::kAXErrorSuccess) {
    settable = AXRead<bool>::of(settableAnswer.settable);
  } else if (settableAnswer.error == platform::kAXErrorNoValue ||
             settableAnswer.error == platform::kAXErrorAttributeUnsupported) {
    settable = AXRead<bool>::missing();
  }
  auto classes = read<std::vector<Text>>(current, "AXDOMClassList");
  auto identifier = readText("AXIdentifier");
  auto currentKind = core::InsertionFieldKind::readSteady(roles, subroles, descriptions, settable, classes, identifier);
  if (!currentKind || !targetDestination || !targetWindow) return target_;
  auto after = destination(current);
  if (!after) return target_;
  auto window = elementWindow(current);
  if (!window) return target_;

  core::InsertionGuard::Replacement replacement;
  replacement.originalGone = ax_.copyAttributeValue(target_, "AXRole").error == platform::kAXErrorInvalidUIElement;
  replacement.submit = submit;
  replacement.capturedKind = *targetKind;
  replacement.currentKind = *currentKind;
  replacement.before = *targetDestination;
  replacement.after = *after;
  replacement.sameWindow = *targetWindow == *window;
  replacement.capturedValue = targetKnownValue;
  replacement.currentValue = knownFieldValue(current);
  if (targetRange) replacement.capturedSelection = selectionRange(*targetRange);
  platform::AXResult selection = ax_.copyAttributeValue(current, "AXSelectedTextRange");
  if (selection.error == platform::kAXErrorSuccess && selection.value) {
    replacement.currentSelection = selectionRange(*selection.value);
  }
  if (!core::InsertionGuard::acceptsReplacedTarget(replacement)) return target_;
  target = current;
  targetReplaced = true;
  return current;
}

bool Bridge::isChromeQuill(const Element& element) {
  if (traits(targetPID).browser != platform::BrowserFamily::googleChrome) return false;
  if (read<Text>(element, "AXRole").value() != Text(u"AXTextArea")) return false;
  return contains(read<std::vector<Text>>(element, "AXDOMClassList").value().value_or(std::vector<Text>{}),
                  u"ql-editor");
}

std::optional<Text> Bridge::confirmationValue(const Element& element) {
  std::optional<Text> value = fieldValue(element);
  if (!value || !isChromeQuill(element)) return value;
  bool blank = contains(read<std::vector<Text>>(element, "AXDOMClassList").value().value_or(std::vector<Text>{}),
                        u"ql-blank");
  Text visible = Browser::editableText(*value, blank);
  // A Quill editor's raw value may differ from what it shows: trust it only
  // when the editor's own string for that range agrees.
  platform::AXResult shown = ax_.copyParameterizedAttributeValue(
      element, "AXStringForRange", AXValue(platform::Range{0, static_cast<std::int64_t>(visible.size())}));
  if (shown.error != platform::kAXErrorSuccess || !shown.value) return std::nullopt;
  auto* text = shown.value->get<std::u16string>();
  if (text == nullptr || !core::canonicallyEqual(*text, visible)) return std::nullopt;
  return visible;
}

Result<Text> Bridge::expectedInsertion(const Text& original, platform::Range range, const Text& text,
                                       const Element& element) {
  if (isChromeQuill(element)) {
    std::optional<Text> current = confirmationValue(element);
    if (!current) return std::unexpected(Error(Failure::unsupportedInput));
    bool blank = contains(read<std::vector<Text>>(element, "AXDOMClassList").value().value_or(std::vector<Text>{}),
                          u"ql-blank");
    platform::Range clamped = core::InsertionProof::clampedSelection(range.location, range.length,
                                                                     static_cast<std::int64_t>(current->size()));
    auto expected = core::InsertionProof::expected(*current, blank ? 0 : clamped.location, clamped.length,
                                                   Browser::editableText(text, false));
    if (!expected) return std::unexpected(Error(expected.error()));
    return *expected;
  }
  platform::BrowserFamily browser = traits(targetPID).browser;
  Text role = read<Text>(element, "AXRole").value().value_or(Text());
  auto classes = read<std::vector<Text>>(element, "AXDOMClassList").value().value_or(std::vector<Text>{});
  auto expected = Browser::expected(original, range, text, browser, role, classes);
  if (!expected) return std::unexpected(Error(expected.error()));
  return *expected;
}

bool Bridge::replacementConfirmsPaste(bool submit, const Text& expected, platform::Range range, const Text& text) {
  if (submit || !targetDestination || !targetWindow) return false;
  std::optional<Element> now = focused();
  if (!now) return false;
  auto after = destination(*now);
  if (!after) return false;
  auto window = elementWindow(*now);
  if (!window) return false;
  platform::AXResult selection = ax_.copyAttributeValue(*now, "AXSelectedTextRange");
  if (selection.error != platform::kAXErrorSuccess || !selection.value) return false;
  auto decoded = selectionRange(*selection.value);
  if (!decoded) return false;
  return core::InsertionProof::confirmsReplacement({
      .expected = expected,
      .observed = fieldValue(*now),
      .before = *targetDestination,
      .after = *after,
      .sameWindow = *targetWindow == *window,
      .expectedCaret = range.location + static_cast<std::int64_t>(text.size()),
      .selection = decoded,
  });
}

}  // namespace native
