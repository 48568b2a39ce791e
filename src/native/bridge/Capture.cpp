// Capturing the insertion target: the focused input of the frontmost
// application, classified, with everything the insertion later checks.

#include <random>

#include "core/capture/CaretGeometry.h"
#include "core/capture/InsertionTargetPolicy.h"
#include "native/bridge/Bridge.h"

namespace native {

using core::AXRead;

namespace {

constexpr std::size_t maxSelectedText = 16000;  // UTF-16 code units

// A random (version 4) UUID in upper-case hexadecimal.
std::string newCaptureToken() {
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = generator(), low = generator();
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x4000;
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string token;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) token.push_back('-');
    std::uint64_t word = i < 16 ? high : low;
    token.push_back(digits[(word >> (60 - 4 * (i % 16))) & 0xF]);
  }
  return token;
}

std::optional<Text> valueOrAbsent(const AXRead<Text>& read) { return read.value(); }

// The settable test: a missing attribute is missing; success gives the flag.
std::optional<AXRead<bool>> settableRead(const platform::AXSettable& answer) {
  if (answer.error == platform::kAXErrorNoValue || answer.error == platform::kAXErrorAttributeUnsupported) {
    return AXRead<bool>::missing();
  }
  if (answer.error == platform::kAXErrorSuccess) return AXRead<bool>::of(answer.settable);
  return std::nullopt;
}

bool isSecure(const AXRead<Text>& subrole) { return subrole.value() == Text(u"AXSecureTextField"); }

}  // namespace

std::expected<Message, Failure> Bridge::capture() {
  if (!desktop_.permissions.isProcessTrusted()) return std::unexpected(Failure::permissionRequired);
  if (auto front = desktop_.workspace.frontmostApplication()) prepareTree(front->processIdentifier);
  std::optional<Element> found = focusedInput();
  if (!found) return std::unexpected(Failure::noInput);
  const Element& element = *found;

  auto readRetrying = [&](std::string_view attribute) {
    auto first = read<Text>(element, attribute);
    return first.isFailed() ? read<Text>(element, attribute) : first;
  };
  AXRead<Text> role1 = readRetrying("AXRole");
  AXRead<Text> subrole1 = readRetrying("AXSubrole");
  AXRead<Text> description1 = readRetrying("AXDescription");
  std::optional<AXRead<bool>> settable = settableRead(ax_.isAttributeSettable(element, "AXSelectedText"));
  if (!settable) {
    settable = settableRead(ax_.isAttributeSettable(element, "AXSelectedText")).value_or(AXRead<bool>::failed());
  }
  AXRead<Text> role2 = read<Text>(element, "AXRole");
  AXRead<Text> subrole2 = readRetrying("AXSubrole");
  AXRead<Text> description2 = read<Text>(element, "AXDescription");

  if (isSecure(subrole1) || isSecure(subrole2)) return std::unexpected(Failure::secureInput);
  if (subrole1.isFailed() || subrole2.isFailed()) return std::unexpected(Failure::unsupportedInput);
  canSetText = *settable == AXRead<bool>::of(true);
  if (role1.isValue()) {
    bool textRole = *role1.value() == u"AXTextArea" || *role1.value() == u"AXTextField";
    if (!canSetText && !textRole) return std::unexpected(Failure::unsupportedInput);
  } else if (!canSetText) {
    return std::unexpected(Failure::unsupportedInput);
  }
  platform::AXPid owner = ax_.getPid(element);
  if (owner.error != platform::kAXErrorSuccess) return std::unexpected(Failure::noInput);

  target = element;
  targetPID = owner.pid;
  targetID = newCaptureToken();
  shortcuts->publishTarget(true);
  platform::AXResult range = ax_.copyAttributeValue(element, "AXSelectedTextRange");
  targetRange = range.error == platform::kAXErrorSuccess ? range.value : std::nullopt;
  targetValue = fieldValue(element);
  targetKnownValue = knownFieldValue(element);
  targetWindowID = matchingWindow(element, owner.pid);
  targetWindow = elementWindow(element);
  targetDestination = destination(element);
  targetReplaced = false;
  treeChangedSinceCapture = false;
  if (targetKnownValue) {
    auto classes = read<std::vector<Text>>(element, "AXDOMClassList");
    auto identifier = read<Text>(element, "AXIdentifier");
    targetKind = core::InsertionFieldKind::readSteady({role1, role2}, {subrole1, subrole2},
                                                      {description1, description2}, *settable, classes, identifier);
  } else {
    targetKind.reset();
  }
  targetIsTerminal = core::InsertionTargetPolicy::isTerminalInput(
      {valueOrAbsent(role1), valueOrAbsent(role2)}, {valueOrAbsent(subrole1), valueOrAbsent(subrole2)},
      {valueOrAbsent(description1), valueOrAbsent(description2)});

  Message result{{"target", *targetID}, {"pid", targetPID}, {"app", appName(targetPID)}};
  if (selectToEdit) {
    platform::AXResult selected = ax_.copyAttributeValue(element, "AXSelectedText");
    const std::u16string* text = selected.error == platform::kAXErrorSuccess && selected.value
                                     ? selected.value->get<std::u16string>()
                                     : nullptr;
    if (text == nullptr || text->empty()) return result;
    if (text->size() > maxSelectedText) {
      clearTarget();
      return std::unexpected(Failure::unsupportedInput);
    }
    result["selectedText"] = core::toUtf8(*text);
  }
  return result;
}

std::optional<core::InsertionDestination> Bridge::destination(const Element& element) {
  platform::AXPid owner = ax_.getPid(element);
  if (owner.error != platform::kAXErrorSuccess) return std::nullopt;
  platform::AXResult role = ax_.copyAttributeValue(element, "AXRole");
  const std::u16string* roleText = role.error == platform::kAXErrorSuccess && role.value
                                       ? role.value->get<std::u16string>()
                                       : nullptr;
  if (roleText == nullptr) return std::nullopt;
  std::optional<platform::Rect> frame;
  platform::AXResult position = ax_.copyAttributeValue(element, "AXPosition");
  if (position.error == platform::kAXErrorSuccess && position.value) {
    platform::AXResult size = ax_.copyAttributeValue(element, "AXSize");
    const platform::Point* origin = position.value->get<platform::Point>();
    const platform::Size* extent =
        size.error == platform::kAXErrorSuccess && size.value ? size.value->get<platform::Size>() : nullptr;
    if (origin != nullptr && extent != nullptr) frame = platform::Rect{*origin, *extent};
  }
  platform::AXResult identifier = ax_.copyAttributeValue(element, "AXIdentifier");
  std::optional<Text> identifierText;
  if (identifier.error == platform::kAXErrorSuccess && identifier.value) {
    if (auto* text = identifier.value->get<std::u16string>()) identifierText = *text;
  }
  return core::InsertionDestination{owner.pid, *roleText, identifierText, frame};
}

std::optional<platform::Range> Bridge::selectionRange(const AXValue& value) {
  auto* range = value.get<platform::Range>();
  return range ? std::optional<platform::Range>(*range) : std::nullopt;
}

std::optional<platform::Point> Bridge::caretPoint(const Element& element) {
  platform::AXResult selection = ax_.copyAttributeValue(element, "AXSelectedTextRange");
  if (selection.error != platform::kAXErrorSuccess || !selection.value) return std::nullopt;
  auto range = selectionRange(*selection.value);
  if (!range || range->location < 0) return std::nullopt;
  platform::AXResult bounds =
      ax_.copyParameterizedAttributeValue(element, "AXBoundsForRange", AXValue(platform::Range{range->location, 0}));
  if (bounds.error != platform::kAXErrorSuccess || !bounds.value) return std::nullopt;
  auto* rect = bounds.value->get<platform::Rect>();
  if (rect == nullptr) return std::nullopt;
  return core::CaretGeometry::point(*rect);
}

}  // namespace native
