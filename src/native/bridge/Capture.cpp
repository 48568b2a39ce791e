// Capturing the insertion target: the focused input of the frontmost
// application, classified, with everything the insertion later checks.

#include <random>

#include "core/capture/CaretGeometry.h"
#include "core/capture/InsertionTargetPolicy.h"
#include "native/bridge/Bridge.h"
#include "native/bridge/ElementReads.h"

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

}  // namespace

std::expected<Message, Failure> Bridge::capture() {
  if (!desktop_.permissions.isProcessTrusted()) return std::unexpected(Failure::permissionRequired);
  if (auto front = desktop_.workspace.frontmostApplication()) prepareTree(front->processIdentifier);
  std::optional<Element> found = focusedInput();
  if (!found) return std::unexpected(Failure::noInput);
  const Element& element = *found;

  auto readRetrying = [&](Attribute attribute) {
    auto first = read<Text>(element, attribute);
    return first.isFailed() ? read<Text>(element, attribute) : first;
  };
  AXRead<Text> role1 = readRetrying(Attribute::role);
  AXRead<Text> subrole1 = readRetrying(Attribute::subrole);
  AXRead<Text> description1 = readRetrying(Attribute::description);
  AXRead<bool> settable = this->settable(element, Attribute::selectedText);
  if (settable.isFailed()) settable = this->settable(element, Attribute::selectedText);
  AXRead<Text> role2 = read<Text>(element, Attribute::role);
  AXRead<Text> subrole2 = readRetrying(Attribute::subrole);
  AXRead<Text> description2 = read<Text>(element, Attribute::description);

  namespace Policy = core::InsertionTargetPolicy;
  if (Policy::isSecure(subrole1.value()) || Policy::isSecure(subrole2.value())) {
    return std::unexpected(Failure::secureInput);
  }
  if (subrole1.isFailed() || subrole2.isFailed()) return std::unexpected(Failure::unsupportedInput);
  canSetText = settable == AXRead<bool>::of(true);
  if (!Policy::acceptsRole(role1.value(), canSetText)) return std::unexpected(Failure::unsupportedInput);
  platform::AXPid owner = ax_.getPid(element);
  if (owner.error != platform::kAXErrorSuccess) return std::unexpected(Failure::noInput);

  CapturedTarget& captured = target.emplace(newCaptureToken(), element, owner.pid);
  shortcuts->publishTarget(true);
  platform::AXResult range = ax_.copyAttributeValue(element, Attribute::selectedTextRange);
  captured.range = range.error == platform::kAXErrorSuccess ? range.value : std::nullopt;
  captured.value = fieldValue(element);
  captured.knownValue = knownFieldValue(element);
  captured.windowNumber = matchingWindow(element, owner.pid);
  captured.window = elementWindow(element);
  captured.destination = destination(element);
  if (captured.knownValue) {
    auto classes = read<std::vector<Text>>(element, Attribute::classList);
    auto identifier = read<Text>(element, Attribute::identifier);
    captured.kind = core::InsertionFieldKind::readSteady({role1, role2}, {subrole1, subrole2},
                                                         {description1, description2}, settable, classes, identifier);
  }
  captured.terminal = Policy::isTerminalInput(
      {valueOrAbsent(role1), valueOrAbsent(role2)}, {valueOrAbsent(subrole1), valueOrAbsent(subrole2)},
      {valueOrAbsent(description1), valueOrAbsent(description2)});

  Message result{{"target", captured.token}, {"pid", captured.pid}, {"app", appName(captured.pid)}};
  if (selectToEdit) {
    std::optional<Text> text = read<Text>(element, Attribute::selectedText).value();
    if (!text || text->empty()) return result;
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
  std::optional<Text> role = read<Text>(element, Attribute::role).value();
  if (!role) return std::nullopt;
  std::optional<platform::Rect> frame;
  platform::AXResult position = ax_.copyAttributeValue(element, Attribute::position);
  // The size is asked for only when the position gave a value, of whatever kind.
  if (position.error == platform::kAXErrorSuccess && position.value) {
    std::optional<platform::Size> extent = read<platform::Size>(element, Attribute::size).value();
    std::optional<platform::Point> origin = decode<platform::Point>(position).value();
    if (origin && extent) frame = platform::Rect{*origin, *extent};
  }
  return core::InsertionDestination{owner.pid, *role, read<Text>(element, Attribute::identifier).value(), frame};
}

std::optional<platform::Range> Bridge::selectionRange(const AXValue& value) {
  auto* range = value.get<platform::Range>();
  return range ? std::optional<platform::Range>(*range) : std::nullopt;
}

std::optional<platform::Point> Bridge::caretPoint(const Element& element) {
  std::optional<platform::Range> range = read<platform::Range>(element, Attribute::selectedTextRange).value();
  if (!range || range->location < 0) return std::nullopt;
  std::optional<platform::Rect> bounds = decode<platform::Rect>(
      ax_.copyRangeAttributeValue(element, platform::RangeAttribute::boundsForRange, {range->location, 0})).value();
  if (!bounds) return std::nullopt;
  return core::CaretGeometry::point(*bounds);
}

}  // namespace native
