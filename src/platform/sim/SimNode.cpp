/*
 * Answers accessibility calls on one node from functions registered per attribute. A call first
 * checks whether the node has vanished, then, for reads and settable tests, takes the next
 * scripted answer, and then turns to the registered reader or writer. Attributes with neither are
 * reported as unsupported.
 */
#include "platform/sim/SimNode.h"

namespace sim {

using platform::AXError;
using platform::AXResult;

// Each call makes a new handle, which refers to the node weakly. The node must already be owned by
// a shared_ptr, or shared_from_this() throws.
platform::Element SimNode::element() { return platform::Element(std::make_shared<SimElementRef>(shared_from_this())); }

AXResult SimNode::read(platform::Attribute attribute) {
  if (vanished_) return {platform::kAXErrorInvalidUIElement, std::nullopt};
  auto scripted = scripted_.find(attribute);
  if (scripted != scripted_.end() && !scripted->second.empty()) {
    // An absent entry is used up as well and lets this read go on to the reader. With {absent,
    // failure}, the first read is normal, the second fails and the third is normal again.
    std::optional<AXResult> next = std::move(scripted->second.front());
    scripted->second.pop_front();
    if (next) return *next;
  }
  auto found = readers_.find(attribute);
  if (found == readers_.end()) return {platform::kAXErrorAttributeUnsupported, std::nullopt};
  return found->second();
}

platform::AXSettable SimNode::settable(platform::Attribute attribute) {
  if (vanished_) return {platform::kAXErrorInvalidUIElement, false};
  auto scripted = settableScript_.find(attribute);
  if (scripted != settableScript_.end() && !scripted->second.empty()) {
    AXError code = scripted->second.front();
    scripted->second.pop_front();
    // A scripted success does not make the attribute settable; it falls through to the normal test
    // below.
    if (code != platform::kAXErrorSuccess) return {code, false};
  }
  if (writers_.contains(attribute)) return {platform::kAXErrorSuccess, true};
  // Readable without a writer: the test itself succeeds and answers no.
  if (readers_.contains(attribute)) return {platform::kAXErrorSuccess, false};
  return {platform::kAXErrorAttributeUnsupported, false};
}

void SimNode::set(platform::Attribute attribute, platform::AXValue value) {
  // Takes the place of the attribute's earlier reader, but scripted reads still come first.
  reader(attribute, [value = std::move(value)] { return AXResult{platform::kAXErrorSuccess, value}; });
}

void SimNode::fail(platform::Attribute attribute, AXError code) {
  reader(attribute, [code] { return AXResult{code, std::nullopt}; });
}

void SimNode::script(platform::Attribute attribute, std::deque<std::optional<AXResult>> reads) {
  // Replaces what was left of an earlier script.
  scripted_[attribute] = std::move(reads);
}

void SimNode::scriptSettable(platform::Attribute attribute, std::deque<AXError> codes) {
  settableScript_[attribute] = std::move(codes);
}

AXError SimNode::write(platform::Attribute attribute, const platform::AXValue& value) {
  if (vanished_) return platform::kAXErrorInvalidUIElement;
  auto found = writers_.find(attribute);
  // An attribute that is there but cannot be written refuses the write.
  if (found == writers_.end()) {
    return readers_.contains(attribute) ? platform::kAXErrorFailure : platform::kAXErrorAttributeUnsupported;
  }
  // Nothing is stored here: a later read shows the new value only if the writer changes what the
  // reader answers.
  return found->second(value);
}

AXResult SimNode::readRange(platform::RangeAttribute attribute, base::Range range) {
  if (vanished_) return {platform::kAXErrorInvalidUIElement, std::nullopt};
  auto found = rangeReaders_.find(attribute);
  if (found == rangeReaders_.end()) return {platform::kAXErrorAttributeUnsupported, std::nullopt};
  // The range is passed on unchecked, so its bounds are the reader's concern.
  return found->second(range);
}

AXError SimNode::press() {
  if (vanished_) return platform::kAXErrorInvalidUIElement;
  if (!press_) return platform::kAXErrorCannotComplete;
  return press_();
}

}  // namespace sim
