#pragma once
// The environment the test desktop's tests run in: tools/test-desktop.sh env
// sets it. Header-only, as it asserts with GoogleTest, which the benchmarks
// that share this folder do not link.

#include <gtest/gtest.h>

#include <cstdlib>

namespace testsupport {

inline void requireTestDesktopVariables() {
  for (const char* name : {"DISPLAY", "AT_SPI_BUS_ADDRESS", "DBUS_SESSION_BUS_ADDRESS"}) {
    const char* value = std::getenv(name);
    ASSERT_TRUE(value != nullptr && *value != '\0')
        << name << " is not set: run these tests under the test desktop (eval \"$(tools/test-desktop.sh env)\")";
  }
}

}  // namespace testsupport
