// Capturing the insertion target: the focused input of the frontmost
// application, classified, with everything the insertion later checks.

#include <random>

#include "core/capture/InsertionTargetPolicy.h"
#include "native/bridge/Bridge.h"
#include "native/session/capture/WindowMatching.h"
#include "native/session/fields/Applications.h"

namespace native {

using core::AXRead;

namespace {

// Captures the focused input as the target that a later insertion must name by token. capture()
// checks the permission, prepares the frontmost application's tree, finds the focused input and
// reads its attributes, and its early refusals all come before `target` is replaced. After that
// point the remaining refusal has to clear the new target itself. The reply carries the token, and
// the selected text when selectToEdit is on. treeSwitchedOn() later marks the same target if its
// application's tree is switched on after the capture.
constexpr std::size_t maxSelectedText = 16000;  // UTF-16 code units

// A random (version 4) UUID in upper-case hexadecimal.
std::string newCaptureToken() {
  // Seeded at the first call and then shared, so successive tokens continue one sequence.
  static std::mt19937_64 generator{std::random_device{}()};
  std::uint64_t high = generator(), low = generator();
  // The top digit of the last group of `high` becomes 4, the version; the next line forces the two
  // top bits of `low` to 10, the variant, so the digit at i == 16 is 8, 9, A or B.
  high = (high & 0xFFFFFFFFFFFF0FFFull) | 0x4000;
  low = (low & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string token;
  for (int i = 0; i < 32; ++i) {
    if (i == 8 || i == 12 || i == 16 || i == 20) token.push_back('-');
    std::uint64_t word = i < 16 ? high : low;
    // Highest digit first: i == 0 shifts by 60 and i == 15 by 0, then i == 16 starts again at 60
    // with `low`.
    token.push_back(digits[(word >> (60 - 4 * (i % 16))) & 0xF]);
  }
  return token;
}

std::optional<Text> valueOrAbsent(const AXRead<Text>& read) { return read.value(); }

}  // namespace

std::expected<Message, Failure> Bridge::capture() {
  if (!desktop_.permissions.isProcessTrusted()) return std::unexpected(Failure::permissionRequired);
  if (auto front = desktop_.workspace.frontmostApplication()) tree_.prepare(front->processIdentifier);
  std::optional<Element> found = tree_.focusedInput();
  if (!found) return std::unexpected(Failure::noInput);
  const Element& element = *found;

  // A failed read is repeated once; any other outcome is taken as it is.
  auto readRetrying = [&](Attribute attribute) {
    auto first = fields_.read<Text>(element, attribute);
    return first.isFailed() ? fields_.read<Text>(element, attribute) : first;
  };
  AXRead<Text> role1 = readRetrying(Attribute::role);
  AXRead<Text> subrole1 = readRetrying(Attribute::subrole);
  AXRead<Text> description1 = readRetrying(Attribute::description);
  AXRead<bool> settable = fields_.settable(element, Attribute::selectedText);
  if (settable.isFailed()) settable = fields_.settable(element, Attribute::selectedText);
  // The second round comes after the settable read, so that the classification below gets two
  // readings taken at different moments.
  AXRead<Text> role2 = fields_.read<Text>(element, Attribute::role);
  AXRead<Text> subrole2 = readRetrying(Attribute::subrole);
  AXRead<Text> description2 = fields_.read<Text>(element, Attribute::description);

  namespace Policy = core::InsertionTargetPolicy;
  // Either reading is enough to refuse, and this comes before the test for failed reads: one
  // secure reading gives secureInput even if the other failed.
  if (Policy::isSecure(subrole1.value()) || Policy::isSecure(subrole2.value())) {
    return std::unexpected(Failure::secureInput);
  }
  // With a failed subrole a secure field cannot be ruled out, so the capture refuses.
  if (subrole1.isFailed() || subrole2.isFailed()) return std::unexpected(Failure::unsupportedInput);
  // A failed or missing answer counts as not settable.
  canSetText = settable == AXRead<bool>::of(true);
  if (!Policy::acceptsRole(role1.value(), canSetText)) return std::unexpected(Failure::unsupportedInput);
  platform::AXPid owner = ax_.getPid(element);
  if (owner.error != platform::kAXErrorSuccess) return std::unexpected(Failure::noInput);

  // An earlier target and its token end here.
  CapturedTarget& captured = target.emplace(newCaptureToken(), element, owner.pid);
  shortcuts_.keys().publishTarget(true);
  platform::AXResult range = ax_.copyAttributeValue(element, Attribute::selectedTextRange);
  // An unreadable range does not stop the capture, but a non-terminal insertion cannot go ahead
  // without one.
  captured.range = range.error == platform::kAXErrorSuccess ? range.value : std::nullopt;
  captured.value = fields_.value(element);
  captured.knownValue = fields_.knownValue(element);
  captured.windowNumber = matchingWindow(ax_, desktop_.windowServer, fields_, element, owner.pid);
  captured.window = fields_.window(element);
  captured.destination = fields_.destination(element);
  if (captured.knownValue) {
    auto classes = fields_.read<std::vector<Text>>(element, Attribute::classList);
    auto identifier = fields_.read<Text>(element, Attribute::identifier);
    captured.kind = core::InsertionFieldKind::readSteady({role1, role2}, {subrole1, subrole2},
                                                         {description1, description2}, settable, classes, identifier);
  }
  captured.terminal = Policy::isTerminalInput(
      {valueOrAbsent(role1), valueOrAbsent(role2)}, {valueOrAbsent(subrole1), valueOrAbsent(subrole2)},
      {valueOrAbsent(description1), valueOrAbsent(description2)});

  Message result{{"target", captured.token}, {"pid", captured.pid}, {"app", appName(desktop_.workspace, captured.pid)}};
  if (selectToEdit) {
    std::optional<Text> text = fields_.read<Text>(element, Attribute::selectedText).value();
    // An empty or unreadable selection is still a success; the reply just has no selectedText.
    if (!text || text->empty()) return result;
    if (text->size() > maxSelectedText) {
      // The target already exists here, so it must go with the refusal. 16000 units pass, 16001 do
      // not.
      clearTarget();
      return std::unexpected(Failure::unsupportedInput);
    }
    result["selectedText"] = core::toUtf8(*text);
  }
  return result;
}

// Compares process identifiers because it is given the application's element, not the field's. An
// unreadable owner leaves the mark as it was.
void Bridge::treeSwitchedOn(const Element& application) {
  if (!target) return;
  platform::AXPid owner = ax_.getPid(application);
  if (owner.error == platform::kAXErrorSuccess && owner.pid == target->pid) target->treeChanged = true;
}

}  // namespace native
