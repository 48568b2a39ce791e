// Switching on the accessibility tree of applications that expose their
// fields only when asked, and finding the focused input even when the tree
// was off at the moment of capture.

#include "core/capture/AccessibilityTreePolicy.h"
#include "core/logging/Log.h"
#include "native/bridge/Bridge.h"

namespace native {

namespace Tree = core::AccessibilityTreePolicy;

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
  // A switch that reads false is kept apart from one that is absent, because the policy is given
  // this state as it is.
  return flag ? std::optional<bool>(*flag) : std::nullopt;
}

}  // namespace

void Bridge::applyTreeSettings(const Element& application, const std::vector<Tree::Setting>& settings) {
  // Most activations and captures have nothing to set: spare them the pid read.
  if (settings.empty()) return;
  // The elements may differ while the process is the same, so the owner is compared by pid. With
  // no target, or an unreadable owner, the settings are still made but nothing is marked.
  bool isTargets = false;
  if (target) {
    platform::AXPid owner = ax_.getPid(application);
    isTargets = owner.error == platform::kAXErrorSuccess && owner.pid == target->pid;
  }
  // One refused setting does not stop the next, and a single success on the target's application
  // is enough to mark its tree as changed.
  for (Tree::Setting setting : settings) {
    platform::AXError error = ax_.setAttributeValue(application, switchOf(setting), AXValue(true));
    if (error == platform::kAXErrorSuccess && isTargets) target->treeChanged = true;
  }
}

// Both switches are read before anything is set, since the policy decides from their present
// state. It also gets appsNeedingTree, which focusedInput fills, so an application found without a
// focused field once is known at its later activations.
void Bridge::prepareTree(Pid pid) {
  Element application = ax_.application(pid);
  auto manual = readSwitch(ax_, application, Tree::Setting::manual);
  auto enhanced = readSwitch(ax_, application, Tree::Setting::enhanced);
  applyTreeSettings(application, Tree::onActivation(traits(pid), manual, enhanced, appsNeedingTree));
}

// Goes from the cheapest source to the slowest: the usual focus, the system-wide focus, then
// switching the tree on and asking again. The last can take the sum of all retryWaits before it
// gives up.
std::optional<Element> Bridge::focusedInput() {
  if (auto element = focused()) return element;
  auto front = desktop_.workspace.frontmostApplication();
  if (!front) return std::nullopt;

  if (auto element = read<Element>(ax_.systemWide(), Attribute::focusedElement).value()) {
    platform::AXPid owner = ax_.getPid(*element);
    // The system-wide focus may lie in another process than the frontmost application; such an
    // element is not taken as the input.
    if (owner.error == platform::kAXErrorSuccess && owner.pid == front->processIdentifier) return element;
  }

  Element application = ax_.application(front->processIdentifier);
  auto manual = readSwitch(ax_, application, Tree::Setting::manual);
  auto enhanced = readSwitch(ax_, application, Tree::Setting::enhanced);
  auto settings = Tree::onMissingInput(manual, enhanced);
  // With nothing to switch on, waiting would not help: this returns at once, without a warning.
  if (settings.empty()) return std::nullopt;
  applyTreeSettings(application, settings);
  if (front->traits.identifier) appsNeedingTree.insert(*front->traits.identifier);

  for (double wait : Tree::retryWaits) {
    desktop_.loop.pause(wait);
    // The user may change applications during a wait, so the frontmost one is asked for anew. The
    // element returned may therefore belong to a different application than the one switched on
    // above.
    auto now = desktop_.workspace.frontmostApplication();
    if (!now) continue;
    if (auto element = read<Element>(ax_.application(now->processIdentifier), Attribute::focusedElement).value()) {
      return element;
    }
  }
  // The name is part of the key, so that one application's warning does not silence another's.
  // Without an identifier the process stands in, as in "pid 412".
  std::string name = front->traits.identifier.value_or("pid " + std::to_string(front->processIdentifier));
  core::logging::once("empty tree " + name, core::logging::Level::warning,
                      "application " + name + " shows no focused field even with its accessibility "
                      "switched on; Chromium and Electron applications show theirs only when started with "
                      "--force-renderer-accessibility");
  return std::nullopt;
}

void Bridge::watchActivation() {
  // Each call of listen comes through here; without this test every one would register a further
  // observer.
  if (activation) return;
  activation = desktop_.workspace.observeActivation(
      [this, alive = std::weak_ptr<int>(lifetime_)](const platform::RunningApplication& application) {
        // The observer may be called after the session has ended, so this must not be used before
        // the lifetime check.
        if (alive.lock()) prepareTree(application.processIdentifier);
      });
}

}  // namespace native
