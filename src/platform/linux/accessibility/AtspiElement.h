#pragma once
// The element handles of the AT-SPI backend. An object of an application is
// named by the application's bus name and the object's path; its handle keeps
// libatspi's proxy for it alive. The application of a process and the
// system-wide element are looked up each time they are used.

#include <atspi/atspi.h>

#include <string>

#include "platform/Accessibility.h"
#include "platform/linux/accessibility/GlibHandles.h"

namespace linuxdesktop {

class AtspiElementRef final : public platform::ElementRef {
 public:
  explicit AtspiElementRef(GObjectPtr<AtspiAccessible> object);

  AtspiAccessible* object() const { return object_.get(); }
  bool equals(const platform::ElementRef& other) const override;

 private:
  GObjectPtr<AtspiAccessible> object_;
  std::string key_;
};

class ApplicationRef final : public platform::ElementRef {
 public:
  explicit ApplicationRef(base::Pid pid) : pid_(pid) {}
  base::Pid pid() const { return pid_; }
  bool equals(const platform::ElementRef& other) const override;

 private:
  base::Pid pid_;
};

class SystemWideRef final : public platform::ElementRef {
 public:
  bool equals(const platform::ElementRef& other) const override;
};

platform::Element wrap(GObjectPtr<AtspiAccessible> object);

}  // namespace linuxdesktop
