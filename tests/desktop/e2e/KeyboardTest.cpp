/*
 * Presses keys while keeping a record of those still down, and turns the program's events into
 * short strings that a test can compare as a list. SetUp waits for the fields app's window to be
 * active and keeps its class, against which expectPressed later checks the event's "app".
 */
#include "KeyboardTest.h"

namespace e2e {

void KeyboardTest::SetUp() {
  DesktopTest::SetUp();
  // A fatal failure in the base SetUp only returns from that function, so it is asked for here.
  if (HasFatalFailure()) return;
  ASSERT_TRUE(app.ready());
  std::optional<ActiveWindow> window = waitForActiveWindow(app.pid());
  ASSERT_TRUE(window);
  appName = window->wmClass;
}

void KeyboardTest::TearDown() {
  // Not release(), which would erase from the set being walked.
  for (const std::string& keysym : held_) keyUp(keysym);
}

void KeyboardTest::restartNative() {
  native.reset();
  native.emplace(VELIMAR_NATIVE_PATH);
}

void KeyboardTest::press(const std::string& keysym) {
  keyDown(keysym);
  held_.insert(keysym);
}

void KeyboardTest::release(const std::string& keysym) {
  keyUp(keysym);
  held_.erase(keysym);
}

void KeyboardTest::perform(const std::vector<KeyStep>& steps) {
  for (const KeyStep& step : steps) {
    switch (step.action) {
      case KeyStep::down:
        press(step.keysym);
        break;
      case KeyStep::up:
        release(step.keysym);
        break;
      case KeyStep::tap:
        // A tap leaves nothing in held_.
        tapKey(step.keysym);
        break;
    }
  }
}

void KeyboardTest::listen(const Json& shortcuts) {
  Json configure = shortcuts;
  configure["method"] = "configure";
  for (const Json& command : {configure, Json{{"method", "listen"}}}) {
    Json reply = native->request(command);
    // The id is copied from the reply, so it always matches; a differing or additional field
    // fails.
    ASSERT_EQ(reply, (Json{{"id", reply["id"]}, {"ok", true}, {"result", Json::object()}})) << command;
  }
}

std::vector<std::string> KeyboardTest::eventsWithin(std::chrono::milliseconds window) {
  std::vector<std::string> names;
  for (const Json& event : native->eventsWithin(window)) {
    if (event.value("event", "") == "pressed") expectPressed(event);
    // A cancel with the reason "shortcut" becomes "cancel/shortcut"; an event without a name
    // appears as its whole JSON.
    names.push_back(event.value("event", event.dump()) +
                    (event.contains("reason") ? "/" + event["reason"].get<std::string>() : "") +
                    (event.contains("error") ? "/" + event["error"].get<std::string>() : ""));
  }
  return names;
}

void KeyboardTest::expectPressed(const Json& event) {
  EXPECT_TRUE(isCaptureToken(event.value("target", Json()))) << event;
  EXPECT_EQ(event.value("pid", 0), app.pid()) << event;
  EXPECT_EQ(event.value("app", ""), appName) << event;
}

std::string KeyboardTest::entryWithMarker(const std::string& expected) {
  tapKey("z");
  return waitForField(app, "entry", expected + "z");
}

}  // namespace e2e
