/*
 * Gives the element handles their identity: two handles are equal when they are of the same kind
 * and carry the same key or pid, while system-wide handles need only the kind.
 */
#include "platform/linux/accessibility/AtspiElement.h"

#include <memory>

#include "platform/linux/accessibility/AtspiReads.h"

namespace linuxdesktop {

// The key is computed from object_ because the parameter has been moved from by then, so object_
// must stay declared before key_.
AtspiElementRef::AtspiElementRef(GObjectPtr<AtspiAccessible> object)
    : object_(std::move(object)), key_(keyOf(object_.get())) {}

bool AtspiElementRef::equals(const platform::ElementRef& other) const {
  auto* atspi = dynamic_cast<const AtspiElementRef*>(&other);
  return atspi != nullptr && atspi->key_ == key_;
}

bool ApplicationRef::equals(const platform::ElementRef& other) const {
  auto* application = dynamic_cast<const ApplicationRef*>(&other);
  return application != nullptr && application->pid_ == pid_;
}

bool SystemWideRef::equals(const platform::ElementRef& other) const {
  return dynamic_cast<const SystemWideRef*>(&other) != nullptr;
}

platform::Element wrap(GObjectPtr<AtspiAccessible> object) {
  return platform::Element(std::make_shared<const AtspiElementRef>(std::move(object)));
}

}  // namespace linuxdesktop
