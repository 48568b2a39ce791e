// The --mute-output session against simulated audio devices: one line per
// take-over, the user's own changes respected, everything restored at the end.

#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "native/mute/OutputMuteSession.h"
#include "native/protocol/Output.h"
#include "platform/sim/SimAudio.h"
#include "platform/sim/VirtualLoop.h"

namespace {

using Json = nlohmann::json;

// These names are keys into the simulated device map and also the values defaultDevice takes, so
// one constant both arranges a device and inspects it.
const platform::OutputDevice speakers = "speakers";
const platform::OutputDevice headphones = "headphones";

// The speakers as the default output device, unmuted, for a case of its own.
struct World {
  World() {
    audio.devices[speakers] = {};
    audio.defaultDevice = speakers;
  }
  // Unlike the fixture's start(), this one runs the loop before it returns, so the first report is
  // already in output and a case can take it without lines().
  std::shared_ptr<native::OutputMuteSession> start() {
    auto session = std::make_shared<native::OutputMuteSession>(audio, loop, output);
    session->start();
    loop.runUntilIdle();
    return session;
  }
  // The loop comes before audio because members are built in the order they are declared, and
  // audio{loop} needs it.
  sim::VirtualLoop loop;
  sim::SimAudio audio{loop};
  native::CapturedOutput output;
};

class OutputMuteSessionTest : public testing::Test {
 protected:
  // Both devices exist from the start, so a case can make the headphones the default without
  // adding them first.
  OutputMuteSessionTest() {
    audio.devices[speakers] = {};
    audio.devices[headphones] = {};
    audio.defaultDevice = speakers;
  }
  // Running the loop first delivers pending notifications, so the lines they cause are included.
  // Tests that ignore the result call this to settle one change before the next and to drop lines
  // already seen.
  std::vector<Json> lines() {
    loop.runUntilIdle();
    std::vector<Json> parsed;
    for (const auto& line : output.take()) parsed.push_back(Json::parse(line));
    return parsed;
  }
  // Nothing has run on the loop yet when this returns; lines() must follow before the report is
  // looked at.
  std::shared_ptr<native::OutputMuteSession> start() {
    auto session = std::make_shared<native::OutputMuteSession>(audio, loop, output);
    session->start();
    return session;
  }

  sim::VirtualLoop loop;
  sim::SimAudio audio{loop};
  native::CapturedOutput output;
};

// Lines are compared as whole objects, so an extra key fails a test just as a missing one does. An
// unsupported line carries no "changed" key at all.
const Json tookOver = {{"changed", true}, {"event", "mute"}, {"supported", true}};
const Json foundMuted = {{"changed", false}, {"event", "mute"}, {"supported", true}};
const Json unsupported = {{"event", "mute"}, {"supported", false}};

TEST_F(OutputMuteSessionTest, MutesTheDefaultOutputAndRestoresIt) {
  auto session = start();
  EXPECT_EQ(lines(), std::vector<Json>{tookOver});
  EXPECT_TRUE(audio.devices[speakers].muted);
  session->stop();
  // There is no loop run between stop() and this check: the restore has to be finished when stop()
  // returns.
  EXPECT_FALSE(audio.devices[speakers].muted);
  EXPECT_EQ(audio.listeners(), 0u);
}

TEST_F(OutputMuteSessionTest, ADeviceMutedByTheUserStaysMuted) {
  audio.devices[speakers].muted = true;
  auto session = start();
  EXPECT_EQ(lines(), std::vector<Json>{foundMuted});
  session->stop();
  EXPECT_TRUE(audio.devices[speakers].muted);
  // The muted flag alone would not show a needless write of the same value, so the writes are
  // counted too.
  EXPECT_EQ(audio.devices[speakers].writes, 0);
}

// The device ends up muted just as the session left it, so the state cannot tell whose mute it is.
// The session has to remember that the user's unmute ended its claim. Each lines() call lets it
// see one change before the next is made.
TEST_F(OutputMuteSessionTest, TheUsersUnmuteIsRespectedAtTheEnd) {
  auto session = start();
  lines();
  audio.userSetsMute(speakers, false);
  lines();
  audio.userSetsMute(speakers, true);  // muted again by somebody else: not ours to undo
  lines();
  int writes = audio.devices[speakers].writes;
  session->stop();
  EXPECT_TRUE(audio.devices[speakers].muted);
  EXPECT_EQ(audio.devices[speakers].writes, writes);
}

TEST_F(OutputMuteSessionTest, FollowsTheDefaultDeviceThroughAnUnsettableOne) {
  audio.devices[headphones].settable = false;
  auto session = start();
  lines();
  audio.switchDefault(headphones);
  EXPECT_EQ(lines(), std::vector<Json>{unsupported});
  // The restore does not depend on the new default: the speakers are unmuted even though the
  // headphones cannot be muted in their place.
  EXPECT_FALSE(audio.devices[speakers].muted) << "the old device is restored first";
  audio.switchDefault(speakers);
  EXPECT_EQ(lines(), std::vector<Json>{tookOver});
  EXPECT_TRUE(audio.devices[speakers].muted);
  session->stop();
  EXPECT_FALSE(audio.devices[speakers].muted);
}

// The report says changed: true because the speakers are unmuted before they are taken over again.
// Without that restore they would be found muted, by the session's own doing.
TEST_F(OutputMuteSessionTest, ANotificationAlwaysRestoresAndTakesOverAgain) {
  auto session = start();
  lines();
  audio.switchDefault(speakers);  // no actual change
  EXPECT_EQ(lines(), std::vector<Json>{tookOver});
  EXPECT_TRUE(audio.devices[speakers].muted);
}

TEST_F(OutputMuteSessionTest, DeviceFailuresAreReportedAsUnsupported) {
  struct Case {
    const char* what;
    std::function<void(sim::SimAudio&)> arrange;
  };
  const std::vector<Case> cases = {
      {"no default device", [](sim::SimAudio& a) { a.defaultDevice.reset(); }},
      {"default unreadable", [](sim::SimAudio& a) { a.defaultUnreadable = true; }},
      {"mute unreadable", [](sim::SimAudio& a) { a.devices[speakers].readable = false; }},
      {"mute not settable", [](sim::SimAudio& a) { a.devices[speakers].settable = false; }},
      {"mute not watchable", [](sim::SimAudio& a) { a.devices[speakers].listenable = false; }},
      {"write fails", [](sim::SimAudio& a) { a.devices[speakers].writesFail = true; }},
  };
  // A new world for each case lets the failure be arranged before the session starts, and keeps
  // lines and listeners of one case out of the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    World world;
    c.arrange(world.audio);
    auto session = world.start();
    auto written = world.output.take();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(Json::parse(written[0]), unsupported);
    // The count is one even where the device could not be watched or written: no listener stays
    // behind on a device that was not taken over.
    EXPECT_EQ(world.audio.listeners(), 1u) << "still following the default device";
    session->stop();
    EXPECT_EQ(world.audio.listeners(), 0u);
  }
}

TEST_F(OutputMuteSessionTest, WithoutTheDefaultDeviceListenerItKeepsItsFirstDevice) {
  audio.defaultListenable = false;
  auto session = start();
  EXPECT_EQ(lines(), std::vector<Json>{tookOver});
  audio.switchDefault(headphones);
  // Without the listener the switch goes unnoticed, so there is no line, the headphones are left
  // alone and stop() still restores the speakers.
  EXPECT_TRUE(lines().empty());
  EXPECT_FALSE(audio.devices[headphones].muted);
  session->stop();
  EXPECT_FALSE(audio.devices[speakers].muted);
}

// The sound server goes away while the speakers are muted, and comes back
// with them muted, as it saved them: that mute is still ours to undo.
TEST_F(OutputMuteSessionTest, AMuteLeftWhileTheServerWasAwayIsTakenUpWhenItComesBack) {
  auto session = start();
  EXPECT_EQ(lines(), std::vector<Json>{tookOver});
  audio.serverGoes();
  EXPECT_EQ(lines(), std::vector<Json>{unsupported});
  audio.serverComes();
  // The speakers come back already muted, yet the line says changed: true and not false, because
  // the session still counts that mute as its own.
  EXPECT_EQ(lines(), std::vector<Json>{tookOver});
  EXPECT_TRUE(audio.devices[speakers].muted);
  session->stop();
  EXPECT_FALSE(audio.devices[speakers].muted);
  EXPECT_EQ(audio.listeners(), 0u);
}

TEST_F(OutputMuteSessionTest, AMuteLeftOnAnotherDeviceIsUndoneWhenTheServerComesBack) {
  auto session = start();
  lines();
  audio.serverGoes();
  lines();
  // Set directly and not through switchDefault, so the server's return is what makes the session
  // look at the default again.
  audio.defaultDevice = headphones;  // the restarted server chose another default
  audio.serverComes();
  EXPECT_EQ(lines(), std::vector<Json>{tookOver});
  EXPECT_FALSE(audio.devices[speakers].muted);
  EXPECT_TRUE(audio.devices[headphones].muted);
  session->stop();
  EXPECT_FALSE(audio.devices[headphones].muted);
}

// The end comes while the server is away: it waits a few seconds for it.
TEST_F(OutputMuteSessionTest, AnEndWhileTheServerIsAwayWaitsForItToUndoTheMute) {
  const struct {
    double comesBackAfter;
    bool undone;
  } cases[] = {{0.5, true}, {2.5, true}, {10, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.comesBackAfter);
    World world;
    auto session = world.start();
    world.audio.serverGoes();
    world.loop.runUntilIdle();
    // Clearing serverDown sends no notification, unlike serverComes(), so stop() has to find out
    // for itself that the server is back. The timer is set before stop() because the whole wait
    // happens inside that call, which moves the virtual clock.
    world.loop.schedule(c.comesBackAfter, [&] { world.audio.serverDown = false; });
    const double ended = world.loop.now();
    session->stop();
    EXPECT_EQ(world.audio.devices[speakers].muted, !c.undone);
    EXPECT_LE(world.loop.now() - ended, 3.0) << "the wait is bounded";
    if (c.undone) {
      // The 0.6 s leaves room for noticing the return late: with the server back after 0.5 s,
      // stop() must be done before 1.1 s.
      EXPECT_LT(world.loop.now() - ended, c.comesBackAfter + 0.6) << "and ends once the mute is undone";
    }
  }
}

}  // namespace
