/*
 * Answers accessibility requests out of simulated nodes. Each public call goes through count()
 * first, then handles the request; those that take an element resolve it with nodeOf, and most
 * leave the answer to the node. An element that resolves to no node gives
 * kAXErrorInvalidUIElement. systemWide and application hand out the elements that callers pass
 * back in.
 */
#include "platform/sim/SimAccessibility.h"

namespace sim {

using platform::AXError;
using platform::AXResult;

SimAccessibility::SimAccessibility(std::shared_ptr<SimNode> systemWide, ApplicationLookup applications)
    : systemWide_(std::move(systemWide)), applications_(std::move(applications)) {}

platform::Element SimAccessibility::systemWide() {
  count();
  return systemWide_->element();
}

platform::Element SimAccessibility::application(base::Pid pid) {
  count();
  if (auto node = applications_(pid)) return node->element();
  auto& orphan = orphans_[pid];
  // The first argument is derived from the pid, so pid 42 gives -1000042 and no two pids share
  // one. Keeping the node in orphans_ makes repeated calls for a pid return the same one.
  if (!orphan) orphan = std::make_shared<SimNode>(-pid - 1000000, pid);
  return orphan->element();
}

void SimAccessibility::count() {
  // The hook runs before the count goes up and before the element is resolved: the first call
  // passes 0, and what the hook changes already affects the call it precedes.
  if (beforeCall) beforeCall(calls);
  ++calls;
}

std::shared_ptr<SimNode> SimAccessibility::nodeOf(const platform::Element& element) {
  auto* ref = element.as<SimElementRef>();
  return ref == nullptr ? nullptr : ref->node();
}

AXResult SimAccessibility::copyAttributeValue(const platform::Element& element, platform::Attribute attribute) {
  count();
  auto node = nodeOf(element);
  if (!node) return {platform::kAXErrorInvalidUIElement, std::nullopt};
  return node->read(attribute);
}

AXResult SimAccessibility::copyRangeAttributeValue(const platform::Element& element,
                                                   platform::RangeAttribute attribute, base::Range range) {
  count();
  auto node = nodeOf(element);
  if (!node) return {platform::kAXErrorInvalidUIElement, std::nullopt};
  return node->readRange(attribute, range);
}

AXError SimAccessibility::setAttributeValue(const platform::Element& element, platform::Attribute attribute,
                                            const platform::AXValue& value) {
  count();
  auto node = nodeOf(element);
  if (!node) return platform::kAXErrorInvalidUIElement;
  return node->write(attribute, value);
}

platform::AXSettable SimAccessibility::isAttributeSettable(const platform::Element& element,
                                                           platform::Attribute attribute) {
  count();
  auto node = nodeOf(element);
  if (!node) return {platform::kAXErrorInvalidUIElement, false};
  return node->settable(attribute);
}

AXError SimAccessibility::press(const platform::Element& element) {
  count();
  auto node = nodeOf(element);
  if (!node) return platform::kAXErrorInvalidUIElement;
  return node->press();
}

platform::AXPid SimAccessibility::getPid(const platform::Element& element) {
  count();
  auto node = nodeOf(element);
  // The pid is taken here without asking the node for an attribute, so a vanished node has to be
  // checked for explicitly; that outranks a pidError set on it.
  if (!node || node->vanished()) return {platform::kAXErrorInvalidUIElement, 0};
  if (node->pidError) return {*node->pidError, 0};
  return {platform::kAXErrorSuccess, node->pid()};
}

}  // namespace sim
