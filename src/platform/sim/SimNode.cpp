#include "platform/sim/SimNode.h"

namespace sim {

using platform::AXError;
using platform::AXResult;

platform::Element SimNode::element() { return platform::Element(std::make_shared<SimElementRef>(shared_from_this())); }

AXResult SimNode::read(std::string_view attribute) {
  if (vanished_) return {platform::kAXErrorInvalidUIElement, std::nullopt};
  auto scripted = scripted_.find(attribute);
  if (scripted != scripted_.end() && !scripted->second.empty()) {
    std::optional<AXResult> next = std::move(scripted->second.front());
    scripted->second.pop_front();
    if (next) return *next;
  }
  auto found = readers_.find(attribute);
  if (found == readers_.end()) return {platform::kAXErrorAttributeUnsupported, std::nullopt};
  return found->second();
}

platform::AXSettable SimNode::settable(std::string_view attribute) {
  if (vanished_) return {platform::kAXErrorInvalidUIElement, false};
  auto scripted = settableScript_.find(attribute);
  if (scripted != settableScript_.end() && !scripted->second.empty()) {
    AXError code = scripted->second.front();
    scripted->second.pop_front();
    if (code != platform::kAXErrorSuccess) return {code, false};
  }
  if (writers_.contains(attribute)) return {platform::kAXErrorSuccess, true};
  if (readers_.contains(attribute)) return {platform::kAXErrorSuccess, false};
  return {platform::kAXErrorAttributeUnsupported, false};
}

void SimNode::set(std::string_view attribute, platform::AXValue value) {
  reader(attribute, [value = std::move(value)] { return AXResult{platform::kAXErrorSuccess, value}; });
}

void SimNode::fail(std::string_view attribute, AXError code) {
  reader(attribute, [code] { return AXResult{code, std::nullopt}; });
}

void SimNode::script(std::string_view attribute, std::deque<std::optional<AXResult>> reads) {
  scripted_[std::string(attribute)] = std::move(reads);
}

void SimNode::scriptSettable(std::string_view attribute, std::deque<AXError> codes) {
  settableScript_[std::string(attribute)] = std::move(codes);
}

AXError SimNode::write(std::string_view attribute, const platform::AXValue& value) {
  if (vanished_) return platform::kAXErrorInvalidUIElement;
  auto found = writers_.find(attribute);
  if (found == writers_.end()) return platform::kAXErrorAttributeUnsupported;
  return found->second(value);
}

AXResult SimNode::readParameterized(std::string_view attribute, const platform::AXValue& parameter) {
  if (vanished_) return {platform::kAXErrorInvalidUIElement, std::nullopt};
  auto found = parameterized_.find(attribute);
  if (found == parameterized_.end()) return {platform::kAXErrorAttributeUnsupported, std::nullopt};
  return found->second(parameter);
}

AXError SimNode::perform(std::string_view name) {
  if (vanished_) return platform::kAXErrorInvalidUIElement;
  auto found = actions_.find(name);
  if (found == actions_.end()) return platform::kAXErrorCannotComplete;
  return found->second();
}

}  // namespace sim
