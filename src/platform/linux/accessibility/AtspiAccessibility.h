#pragma once
// The accessibility service of the Linux desktop, over AT-SPI. Elements are
// AT-SPI objects; attributes, roles, actions and result codes are translated
// into the seam's vocabulary. Texts cross the seam in UTF-16 code units.

#include <functional>
#include <optional>

#include "platform/Accessibility.h"
#include "platform/linux/accessibility/AtspiReads.h"
#include "platform/linux/accessibility/AtspiSession.h"
#include "platform/linux/accessibility/MenuShortcut.h"
#include "platform/linux/accessibility/ScreenPlacement.h"
#include "platform/shared/session/GlibMainLoop.h"

namespace linuxdesktop {

class AtspiAccessibility final : public platform::Accessibility {
 public:
  // frontmostPid: the process that owns the active window, if any; the
  // system-wide element's focus is that application's. extentsOrigin: where
  // a window's screen extents stand on a desktop whose toolkits report them
  // relative to the window (none: they are the screen's, as on X11).
  AtspiAccessibility(GlibMainLoop& loop, std::function<std::optional<base::Pid>()> frontmostPid,
                     ExtentsOrigin extentsOrigin = {});

  // For the backend's own AT-SPI reads (which application is in front).
  AtspiSession& session() { return session_; }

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

 private:
  // Whether an operation makes sure itself that its object is there (with a
  // state read after its other calls, or from an answer only the object gives).
  enum class Liveness { checked, unchecked };

  template <class T, class Operation>
  AX<T> onElement(const platform::Element& element, Liveness liveness, Operation operation);
  template <class T, class Operation>
  AX<T> onApplication(base::Pid pid, Liveness liveness, Operation operation);
  template <class T, class Operation>
  AX<T> guarded(AtspiAccessible* object, Liveness liveness, Operation operation);

  AX<platform::AXValue> read(const platform::Element& element, platform::Attribute attribute);
  AX<platform::AXValue> readSystemWide(platform::Attribute attribute);
  AX<platform::AXValue> readObject(AtspiAccessible* object, platform::Attribute attribute);
  AX<platform::AXValue> readSwitch();
  KeyTarget itemKeyTarget(AtspiAccessible* object);
  AX<void> write(const platform::Element& element, platform::Attribute attribute, const platform::AXValue& value);
  AX<void> writeSwitch(const platform::AXValue& value);
  AX<bool> settable(const platform::Element& element, platform::Attribute attribute);

  AtspiSession session_;
  std::function<std::optional<base::Pid>()> frontmostPid_;
  ScreenPlacement placement_;
};

}  // namespace linuxdesktop
