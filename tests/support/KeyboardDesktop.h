#pragma once
// The keyboard services on the test desktop (tools/test-desktop.sh), with the
// main loop that serves them and the outside tools that drive the desktop
// like a user would: xdotool for keys, xclip for the clipboard.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/linux/keyboard/X11Keyboard.h"
#include "platform/shared/session/GlibMainLoop.h"
#include "platform/shared/session/X11Connection.h"
#include "support/FieldsApp.h"

namespace keyboardtest {

std::u16string utf16(const std::string& utf8);

class KeyboardDesktop : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The process that owns the active window.
  std::optional<base::Pid> activePid();
  // Serves the loop until done holds; false when seconds passed first.
  bool runUntil(const std::function<bool()>& done, double seconds = 5);
  // Serves the loop for a while.
  void serve(double seconds);
  // Runs xdotool to its end while the loop keeps serving (a grabbed key
  // waits for the tap's answer).
  void xdotool(const std::vector<std::string>& args);
  // Presses keys from another client through XTest, exactly as named (xdotool
  // adds the left modifier to a right one): "+name" presses the keysym's key,
  // "-name" releases it, "name" does both.
  void keys(const std::vector<std::string>& steps);
  void putOnClipboard(const std::string& utf8);
  // Types text as the session does: chunks of at most 20 code units.
  void typeText(const std::u16string& text);
  // Posts one key down and its key up with these flags.
  void pressKey(std::int64_t keyCode, std::uint64_t flags);
  // The field's text once it equals expected, or as it is after seconds.
  std::string readBack(testsupport::FieldsApp& app, const std::string& field, const std::string& expected,
                       double seconds = 5);
  // How many keys the server holds down.
  int keysDown();

  linuxdesktop::GlibMainLoop loop;
  std::unique_ptr<linuxdesktop::X11Connection> x11;
  std::unique_ptr<linuxdesktop::X11Keyboard> keyboard;
  Display* other = nullptr;  // the other client
};

}  // namespace keyboardtest
