#pragma once
// Finding the window server's number for the window that holds a field.

#include <cstdint>
#include <optional>

#include "native/session/fields/FieldReader.h"
#include "platform/WindowServer.h"

namespace native {

std::optional<std::uint32_t> matchingWindow(platform::Accessibility& ax, platform::WindowServer& windowServer,
                                            FieldReader& fields, const platform::Element& element, base::Pid pid);

}  // namespace native
