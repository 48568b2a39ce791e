#pragma once
// The accessibility interface of the simulated desktop: every call lands on
// the node an element names. It counts the calls, so that benchmarks can
// report what one operation costs in platform calls.

#include <functional>
#include <map>
#include <memory>

#include "platform/Accessibility.h"
#include "platform/sim/SimNode.h"

namespace sim {

class SimAccessibility final : public platform::Accessibility {
 public:
  // The application node of pid, or null.
  using ApplicationLookup = std::function<std::shared_ptr<SimNode>(base::Pid)>;
  SimAccessibility(std::shared_ptr<SimNode> systemWide, ApplicationLookup applications);

  platform::Element systemWide() override;
  platform::Element application(base::Pid pid) override;
  platform::AXResult copyAttributeValue(const platform::Element& element, platform::Attribute attribute) override;
  platform::AXResult copyRangeAttributeValue(const platform::Element& element, platform::RangeAttribute attribute,
                                             base::Range range) override;
  platform::AXError setAttributeValue(const platform::Element& element, platform::Attribute attribute,
                                      const platform::AXValue& value) override;
  platform::AXSettable isAttributeSettable(const platform::Element& element, platform::Attribute attribute) override;
  platform::AXError press(const platform::Element& element) override;
  platform::AXPid getPid(const platform::Element& element) override;

  std::size_t calls = 0;
  // Runs before every call, with the number of calls made so far: a test can
  // make the world change between any two of them.
  std::function<void(std::size_t call)> beforeCall;

 private:
  void count();
  std::shared_ptr<SimNode> nodeOf(const platform::Element& element);

  std::shared_ptr<SimNode> systemWide_;
  ApplicationLookup applications_;
  // The element of a process without an application: it has no attributes.
  std::map<base::Pid, std::shared_ptr<SimNode>> orphans_;
};

}  // namespace sim
