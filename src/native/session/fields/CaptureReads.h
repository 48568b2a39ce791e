#pragma once
// The accessibility answers of one capture: an attribute or process asked for
// again gets the answer the application already gave, instead of another
// round trip. A failure is not kept, so asking again tries again; a write or
// a press forgets everything, and a read meant to check an earlier one is
// asked anew. One capture makes one and drops it at its end, so that no later
// capture or verification ever sees a kept answer.

#include <utility>
#include <vector>

#include "platform/Accessibility.h"

namespace native {

class CaptureReads final : public platform::Accessibility {
 public:
  explicit CaptureReads(platform::Accessibility& ax) : ax_(ax) {}
  CaptureReads(const CaptureReads&) = delete;
  CaptureReads& operator=(const CaptureReads&) = delete;

  platform::Element systemWide() override { return ax_.systemWide(); }
  platform::Element application(base::Pid pid) override { return ax_.application(pid); }
  platform::AXResult copyAttributeValue(const platform::Element& element, platform::Attribute attribute) override;
  platform::AXResult copyRangeAttributeValue(const platform::Element& element, platform::RangeAttribute attribute,
                                             base::Range range) override {
    return ax_.copyRangeAttributeValue(element, attribute, range);
  }
  platform::AXError setAttributeValue(const platform::Element& element, platform::Attribute attribute,
                                      const platform::AXValue& value) override;
  platform::AXSettable isAttributeSettable(const platform::Element& element, platform::Attribute attribute) override {
    return ax_.isAttributeSettable(element, attribute);
  }
  platform::AXError press(const platform::Element& element) override;
  platform::AXPid getPid(const platform::Element& element) override;
  // The next read of the attribute, of any element, goes to the application.
  void askAnew(platform::Attribute attribute);

 private:
  struct Answer {
    platform::Element element;
    platform::Attribute attribute;
    platform::AXResult result;
  };
  void forget();

  platform::Accessibility& ax_;
  std::vector<Answer> answers_;
  std::vector<std::pair<platform::Element, base::Pid>> owners_;
};

}  // namespace native
