#include "native/session/capture/TargetCapture.h"

#include <random>

#include "core/capture/InsertionTargetPolicy.h"
#include "native/session/capture/WindowMatching.h"
#include "native/session/fields/Applications.h"
#include "native/session/fields/CaptureReads.h"
#include "native/session/fields/FieldReader.h"

namespace native {

using core::AXRead;
using base::Text;
using platform::Attribute;
using platform::Element;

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

TargetCapture::TargetCapture(platform::Accessibility& ax, platform::Permissions& permissions,
                             platform::Workspace& workspace, platform::WindowServer& windowServer,
                             AccessibilityTree& tree, std::function<void(bool held)> held)
    : ax_(ax),
      permissions_(permissions),
      workspace_(workspace),
      windowServer_(windowServer),
      tree_(tree),
      held_(std::move(held)) {}

std::expected<Message, Failure> TargetCapture::capture() {
  if (!permissions_.isProcessTrusted()) return std::unexpected(Failure::permissionRequired);
  if (auto front = workspace_.frontmostApplication()) tree_.prepare(front->processIdentifier);
  std::optional<Element> found = tree_.focusedInput();
  if (!found) return std::unexpected(Failure::noInput);
  const Element& element = *found;

  // The capture's reads keep their answers until it returns. The reads that
  // check earlier ones are asked anew: the second reads of role, subrole and
  // description, that see them hold still; and the trusted value and the
  // field's kind, which rest on reads made after the value as seen.
  CaptureReads answers(ax_);
  FieldReader fields(answers, workspace_);
  auto read = [&](Attribute attribute) { return fields.read<Text>(element, attribute); };
  auto readAnew = [&](Attribute attribute) {
    answers.askAnew(attribute);
    return read(attribute);
  };
  auto retrying = [](auto readOnce, Attribute attribute) {
    auto first = readOnce(attribute);
    return first.isFailed() ? readOnce(attribute) : first;
  };
  AXRead<Text> role1 = retrying(read, Attribute::role);
  AXRead<Text> subrole1 = retrying(read, Attribute::subrole);
  AXRead<Text> description1 = retrying(read, Attribute::description);
  AXRead<bool> settable = fields.settable(element, Attribute::selectedText);
  if (settable.isFailed()) settable = fields.settable(element, Attribute::selectedText);
  AXRead<Text> role2 = readAnew(Attribute::role);
  AXRead<Text> subrole2 = retrying(readAnew, Attribute::subrole);
  AXRead<Text> description2 = readAnew(Attribute::description);

  namespace Policy = core::InsertionTargetPolicy;
  if (Policy::isSecure(subrole1.value()) || Policy::isSecure(subrole2.value())) {
    return std::unexpected(Failure::secureInput);
  }
  if (subrole1.isFailed() || subrole2.isFailed()) return std::unexpected(Failure::unsupportedInput);
  canSetText_ = settable == AXRead<bool>::of(true);
  if (!Policy::acceptsRole(role1.value(), canSetText_)) return std::unexpected(Failure::unsupportedInput);
  platform::AXPid owner = answers.getPid(element);
  if (owner.error != platform::kAXErrorSuccess) return std::unexpected(Failure::noInput);

  CapturedTarget& target = target_.emplace(newCaptureToken(), element, owner.pid);
  held_(true);
  platform::AXResult range = answers.copyAttributeValue(element, Attribute::selectedTextRange);
  target.range = range.error == platform::kAXErrorSuccess ? range.value : std::nullopt;
  target.value = fields.value(element);
  answers.askAnew(Attribute::value);
  target.knownValue = fields.knownValue(element);
  target.windowNumber = matchingWindow(answers, windowServer_, fields, element, owner.pid);
  target.window = fields.window(element);
  target.destination = fields.destination(element);
  if (target.knownValue) {
    answers.askAnew(Attribute::classList);
    auto classes = fields.read<std::vector<Text>>(element, Attribute::classList);
    auto identifier = readAnew(Attribute::identifier);
    target.kind = core::InsertionFieldKind::readSteady({role1, role2}, {subrole1, subrole2},
                                                       {description1, description2}, settable, classes, identifier);
  }
  target.terminal = Policy::isTerminalInput(
      {valueOrAbsent(role1), valueOrAbsent(role2)}, {valueOrAbsent(subrole1), valueOrAbsent(subrole2)},
      {valueOrAbsent(description1), valueOrAbsent(description2)});

  Message result{{"target", target.token}, {"pid", target.pid}, {"app", appName(workspace_, target.pid)}};
  if (selectToEdit_) {
    std::optional<Text> text = read(Attribute::selectedText).value();
    if (!text || text->empty()) return result;
    if (text->size() > maxSelectedText) {
      release();
      return std::unexpected(Failure::unsupportedInput);
    }
    result["selectedText"] = base::toUtf8(*text);
  }
  return result;
}

const CapturedTarget* TargetCapture::named(std::string_view token) const {
  return target_ && target_->token == token ? &*target_ : nullptr;
}

CapturedTarget* TargetCapture::named(std::string_view token) {
  return target_ && target_->token == token ? &*target_ : nullptr;
}

void TargetCapture::release() {
  target_.reset();
  held_(false);
}

void TargetCapture::treeSwitchedOn(const Element& application) {
  if (!target_) return;
  platform::AXPid owner = ax_.getPid(application);
  if (owner.error == platform::kAXErrorSuccess && owner.pid == target_->pid) target_->treeChanged = true;
}

}  // namespace native
