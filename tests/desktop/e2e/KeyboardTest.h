#pragma once
// Tests that type on the test desktop's keyboard (XTest) while the program
// listens, with the GTK fields app focused. Keys still held when a test ends
// are let go, so that none stays down for the next.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Desktop.h"

namespace e2e {

struct KeyStep {
  enum Action { down, up, tap } action;
  std::string keysym;
};

class KeyboardTest : public DesktopTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void press(const std::string& keysym);
  void release(const std::string& keysym);
  void perform(const std::vector<KeyStep>& steps);
  // Configures the shortcuts and starts listening.
  void listen(const Json& shortcuts);
  // The names of the events written within the window.
  std::vector<std::string> eventsWithin(std::chrono::milliseconds window = std::chrono::milliseconds(400));
  // A "pressed" event carrying the capture of the fields app's entry.
  void expectPressed(const Json& event);
  // Types a marker ("z") and waits until the entry holds expected and the
  // marker: what it holds then shows every key that reached it before.
  std::string entryWithMarker(const std::string& expected);

  testsupport::FieldsApp app{"entry"};
  // A fresh program (with its default shortcuts), replacing the one before.
  void restartNative();

  std::optional<testsupport::NativeSession> native{std::in_place, VELIMAR_NATIVE_PATH};
  std::string appName;  // the application as X11 names it

 private:
  std::set<std::string> held_;
};

}  // namespace e2e
