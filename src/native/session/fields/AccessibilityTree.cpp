#include "native/session/fields/AccessibilityTree.h"

#include "base/log/Log.h"
#include "native/session/fields/Applications.h"

namespace native {

namespace Tree = core::AccessibilityTreePolicy;
using platform::Attribute;
using platform::AXValue;
using platform::Element;

namespace {

// The application attribute a setting sets to true.
Attribute switchOf(Tree::Setting setting) {
  return setting == Tree::Setting::manual ? Attribute::manualAccessibility : Attribute::enhancedUserInterface;
}

// Any error, no value or a value of another type is absent.
std::optional<bool> readSwitch(platform::Accessibility& ax, const Element& application, Tree::Setting setting) {
  platform::AXResult result = ax.copyAttributeValue(application, switchOf(setting));
  if (result.error != platform::kAXErrorSuccess || !result.value) return std::nullopt;
  auto* flag = result.value->get<bool>();
  return flag ? std::optional<bool>(*flag) : std::nullopt;
}

}  // namespace

AccessibilityTree::AccessibilityTree(platform::Accessibility& ax, platform::Workspace& workspace,
                                     platform::MainLoop& loop, FieldReader& fields,
                                     std::function<void(const Element& application)> switchedOn)
    : ax_(ax), workspace_(workspace), loop_(loop), fields_(fields), switchedOn_(std::move(switchedOn)) {}

void AccessibilityTree::apply(const Element& application, const std::vector<Tree::Setting>& settings) {
  bool switched = false;
  for (Tree::Setting setting : settings) {
    switched |= ax_.setAttributeValue(application, switchOf(setting), AXValue(true)) == platform::kAXErrorSuccess;
  }
  if (switched) switchedOn_(application);
}

void AccessibilityTree::prepare(base::Pid pid) {
  Element application = ax_.application(pid);
  auto manual = readSwitch(ax_, application, Tree::Setting::manual);
  auto enhanced = readSwitch(ax_, application, Tree::Setting::enhanced);
  apply(application, Tree::onActivation(traitsOf(workspace_, pid), manual, enhanced, appsNeedingTree_));
}

std::optional<Element> AccessibilityTree::focusedInput() {
  if (auto element = fields_.focused()) return element;
  auto front = workspace_.frontmostApplication();
  if (!front) return std::nullopt;

  if (auto element = fields_.read<Element>(ax_.systemWide(), Attribute::focusedElement).value()) {
    platform::AXPid owner = ax_.getPid(*element);
    if (owner.error == platform::kAXErrorSuccess && owner.pid == front->processIdentifier) return element;
  }

  Element application = ax_.application(front->processIdentifier);
  auto manual = readSwitch(ax_, application, Tree::Setting::manual);
  auto enhanced = readSwitch(ax_, application, Tree::Setting::enhanced);
  auto settings = Tree::onMissingInput(manual, enhanced);
  if (settings.empty()) return std::nullopt;
  apply(application, settings);
  if (front->traits.identifier) appsNeedingTree_.insert(*front->traits.identifier);

  for (double wait : Tree::retryWaits) {
    loop_.pause(wait);
    auto now = workspace_.frontmostApplication();
    if (!now) continue;
    if (auto element = fields_.read<Element>(ax_.application(now->processIdentifier), Attribute::focusedElement).value()) {
      return element;
    }
  }
  std::string name = front->traits.identifier.value_or("pid " + std::to_string(front->processIdentifier));
  base::logging::once("empty tree " + name, base::logging::Level::warning,
                      "application " + name + " shows no focused field even with its accessibility "
                      "switched on; Chromium and Electron applications show theirs only when started with "
                      "--force-renderer-accessibility");
  return std::nullopt;
}

void AccessibilityTree::watchActivation() {
  if (activation_) return;
  activation_ = workspace_.observeActivation(
      [this, alive = std::weak_ptr<int>(lifetime_)](const platform::RunningApplication& application) {
        if (alive.lock()) prepare(application.processIdentifier);
      });
}

}  // namespace native
