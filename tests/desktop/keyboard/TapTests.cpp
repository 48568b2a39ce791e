// The event tap against key events that another client sends through XTest
// (xdotool, or a second connection of this process), as a keyboard would.

#include <X11/XF86keysym.h>
#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "support/KeyboardDesktop.h"
#include "support/Subprocess.h"

#include <X11/extensions/XRes.h>  // after gtest, which X's None would break
#include "platform/shared/keyboard/VirtualKeyCodes.h"

namespace keyboardtest {
namespace {

using testsupport::FieldsApp;

struct Seen {
  std::uint32_t type;
  std::int64_t keyCode;
  std::uint64_t flags;
  bool autorepeat;
  double at;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen) {
  return out << "{" << seen.type << ", " << seen.keyCode << ", 0x" << std::hex << seen.flags << std::dec
             << (seen.autorepeat ? ", repeat" : "") << "}";
}

struct Expected {
  std::uint32_t type;
  std::int64_t keyCode;
  std::uint64_t flags;
};

// What the tap told, as one number: the kind of key event, or the loss.
constexpr std::uint32_t kDown = 10;
constexpr std::uint32_t kUp = 11;
constexpr std::uint32_t kFlags = 12;
constexpr std::uint32_t kLostByTimeout = 0xFFFFFFFE;
constexpr std::uint32_t kLostByGrab = 0xFFFFFFFF;

class TapTest : public KeyboardDesktop {
 protected:
  void SetUp() override {
    KeyboardDesktop::SetUp();
    if (HasFatalFailure()) return;
    // On the tap's own thread.
    auto heard = [this](const keys::KeyEvent& event) {
      using Kind = keys::KeyEvent::Kind;
      std::uint32_t type = event.kind == Kind::down ? kDown : event.kind == Kind::up ? kUp : kFlags;
      std::lock_guard guard(lock_);
      arrived_.push_back({type, event.code, event.flags, event.repeated, loop.now()});
      return swallow_(event);
    };
    auto lost = [this](platform::KeyTap::Loss loss) {
      std::lock_guard guard(lock_);
      arrived_.push_back({loss == platform::KeyTap::Loss::timedOut ? kLostByTimeout : kLostByGrab, 0, 0, false,
                          loop.now()});
    };
    tap = keyboard->open({heard, lost});
    ASSERT_TRUE(tap);
    ASSERT_TRUE(keyboard->isEnabled(*tap));
  }

  // Waits for count events, then a little longer for any that should not come.
  void awaitEvents(std::size_t count) {
    runUntil([&] { return collect().size() >= count; }, 5);
    serve(0.1);
    collect();
  }
  std::size_t count(std::uint32_t type, std::int64_t keyCode) {
    return std::ranges::count_if(collect(), [&](const Seen& s) { return s.type == type && s.keyCode == keyCode; });
  }
  // The events the callback saw, up to now.
  const std::vector<Seen>& collect() {
    std::lock_guard guard(lock_);
    seen.insert(seen.end(), arrived_.begin(), arrived_.end());
    arrived_.clear();
    return seen;
  }
  void setSwallow(std::function<bool(const keys::KeyEvent&)> swallow) {
    std::lock_guard guard(lock_);
    swallow_ = std::move(swallow);
  }

  std::optional<platform::KeyTap::Handle> tap;
  std::vector<Seen> seen;

 private:
  std::mutex lock_;
  std::vector<Seen> arrived_;
  std::function<bool(const keys::KeyEvent&)> swallow_ = [](const keys::KeyEvent&) { return false; };
};

struct KeysCase {
  std::vector<std::string> keys;
  std::vector<Expected> expected;
};

TEST_F(TapTest, DeliversVirtualKeyCodesTypesAndFlags) {
  const std::int64_t unknown = linuxdesktop::kUnknownKeyBase + XKeysymToKeycode(x11->display(), XF86XK_AudioPlay);
  const KeysCase cases[] = {
      {{"a"}, {{kDown, 0, 0}, {kUp, 0, 0}}},
      {{"+Shift_L", "B", "-Shift_L"},
       {{kFlags, 56, 0x20002}, {kDown, 11, 0x20002}, {kUp, 11, 0x20002}, {kFlags, 56, 0}}},
      {{"+Control_R", "Return", "-Control_R"},
       {{kFlags, 62, 0x42000}, {kDown, 36, 0x42000}, {kUp, 36, 0x42000}, {kFlags, 62, 0}}},
      {{"+Super_L", "+Shift_R", "space", "-Shift_R", "-Super_L"},
       {{kFlags, 55, 0x100008},
        {kFlags, 60, 0x12000C},
        {kDown, 49, 0x12000C},
        {kUp, 49, 0x12000C},
        {kFlags, 60, 0x100008},
        {kFlags, 55, 0}}},
      {{"+Alt_L", "+Super_R", "x", "-Super_R", "-Alt_L"},
       {{kFlags, 58, 0x80020},
        {kFlags, 54, 0x180030},
        {kDown, 7, 0x180030},
        {kUp, 7, 0x180030},
        {kFlags, 54, 0x80020},
        {kFlags, 58, 0}}},
      {{"+Alt_R", "+Control_L", "-Control_L", "-Alt_R"},
       {{kFlags, 61, 0x80040}, {kFlags, 59, 0xC0041}, {kFlags, 59, 0x80040}, {kFlags, 61, 0}}},
      // Fn, where the keymap has a key for it.
      {{"+XF86WakeUp", "space", "-XF86WakeUp"},
       {{kFlags, 63, 0x800000}, {kDown, 49, 0x800000}, {kUp, 49, 0x800000}, {kFlags, 63, 0}}},
      {{"Escape", "F1", "F12", "Left", "KP_Enter", "1", "minus"},
       {{kDown, 53, 0},
        {kUp, 53, 0},
        {kDown, 122, 0},
        {kUp, 122, 0},
        {kDown, 111, 0},
        {kUp, 111, 0},
        {kDown, 123, 0},
        {kUp, 123, 0},
        {kDown, 76, 0},
        {kUp, 76, 0},
        {kDown, 18, 0},
        {kUp, 18, 0},
        {kDown, 27, 0},
        {kUp, 27, 0}}},
      {{"XF86AudioPlay"}, {{kDown, unknown, 0}, {kUp, unknown, 0}}},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    collect();
    seen.clear();
    keys(c.keys);
    awaitEvents(c.expected.size());
    ASSERT_EQ(seen.size(), c.expected.size()) << testing::PrintToString(seen);
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(seen[i].type, c.expected[i].type) << i << ": " << seen[i];
      EXPECT_EQ(seen[i].keyCode, c.expected[i].keyCode) << i << ": " << seen[i];
      EXPECT_EQ(seen[i].flags, c.expected[i].flags) << i << ": " << seen[i];
      EXPECT_FALSE(seen[i].autorepeat) << i << ": " << seen[i];
    }
  }
}

TEST_F(TapTest, XdotoolKeysArriveToo) {
  xdotool({"key", "shift+b"});
  awaitEvents(4);
  EXPECT_EQ(count(kDown, 11), 1u) << testing::PrintToString(seen);
  EXPECT_EQ(count(kUp, 11), 1u);
  EXPECT_EQ(count(kFlags, 56), 2u) << "one release, though xdotool sends two";
}

TEST_F(TapTest, HeldKeyIsReleasedOnlyWhenLetGo) {
  xdotool({"keydown", "a", "sleep", "1.2", "keyup", "a"});
  awaitEvents(2);
  ASSERT_GE(seen.size(), 2u) << testing::PrintToString(seen);
  EXPECT_EQ(count(kDown, 0), seen.size() - 1) << testing::PrintToString(seen);
  EXPECT_FALSE(seen.front().autorepeat);
  for (std::size_t i = 1; i + 1 < seen.size(); ++i) EXPECT_TRUE(seen[i].autorepeat) << seen[i];
  EXPECT_EQ(seen.back().type, kUp);
  EXPECT_GE(seen.back().at - seen.front().at, 1.1) << "released before it was let go";
}

TEST_F(TapTest, SwallowsOnlyTheKeysTheCallbackKeeps) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  // Space is also grabbed by the window manager with Alt: the other combinations are still ours.
  keyboard->listenFor(*tap, {{}, {9, 49}, false});
  setSwallow([](const keys::KeyEvent& event) { return event.code == 9 || event.code == 49; });
  xdotool({"type", "vwv w"});
  EXPECT_EQ(readBack(app, "entry", "ww"), "ww");
  awaitEvents(10);
  EXPECT_EQ(seen.size(), 10u) << "each key event once: " << testing::PrintToString(seen);
  EXPECT_EQ(count(kDown, 9), 2u);
  EXPECT_EQ(count(kUp, 9), 2u);
  EXPECT_EQ(count(kDown, 49), 1u);

  // Passed on, a grabbed key reaches the window unchanged, modifiers and all.
  setSwallow([](const keys::KeyEvent&) { return false; });
  xdotool({"key", "v", "key", "shift+v", "key", "space"});
  EXPECT_EQ(readBack(app, "entry", "wwvV "), "wwvV ");
}

// While a grab holds a press, the server tells the windows between the focus
// and the grab window that the focus left them (FocusOut, NotifyGrab). The
// application's own window must not be one of them: GTK would then report
// neither the window active nor its field focused while the key is down.
TEST_F(TapTest, AGrabbedPressLeavesTheFocusInTheApplicationsWindow) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  auto active = x11->cardinals(x11->root(), "_NET_ACTIVE_WINDOW", XA_WINDOW);
  ASSERT_TRUE(active && !active->empty());
  ::Window window = active->front();
  XSelectInput(other, window, FocusChangeMask);
  XSync(other, False);
  keyboard->listenFor(*tap, {{}, {49}, false});
  setSwallow([](const keys::KeyEvent& event) { return event.code == 49; });
  xdotool({"key", "space", "key", "w"});
  EXPECT_EQ(readBack(app, "entry", "w"), "w");
  EXPECT_EQ(count(kDown, 49), 1u);
  int focusOuts = 0;  // of the focus leaving the window
  while (XPending(other) > 0) {
    XEvent event;
    XNextEvent(other, &event);
    // Within the window (NotifyInferior) the focus only moves between its own windows.
    focusOuts += event.type == FocusOut && event.xfocus.window == window && event.xfocus.detail != NotifyInferior;
  }
  EXPECT_EQ(focusOuts, 0);
}

TEST_F(TapTest, AWindowThatOpensLaterHoldsTheGrabsToo) {
  keyboard->listenFor(*tap, {{}, {9}, false});
  setSwallow([](const keys::KeyEvent& event) { return event.code == 9; });
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  serve(0.1);  // the loop hears of the new window
  xdotool({"type", "vwv"});
  EXPECT_EQ(readBack(app, "entry", "w"), "w");
  awaitEvents(6);
  EXPECT_EQ(count(kDown, 9), 2u);
}

// The grab would freeze the keyboard on a posted key and hand it to the
// callback; posted keys take spare keycodes instead.
TEST_F(TapTest, PostedKeysGoAroundTheGrabbedOnes) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  putOnClipboard("P");
  keyboard->listenFor(*tap, {{}, {9, 49}, false});
  setSwallow([](const keys::KeyEvent& event) { return event.code == 9 || event.code == 49; });
  typeText(u"v v");
  pressKey(keys::code::v, keys::flag::anyCommand);
  EXPECT_EQ(readBack(app, "entry", "v vP"), "v vP");
  EXPECT_EQ(keysDown(), 0);
}

TEST_F(TapTest, SwallowedKeyHeldRepeatsToTheTapOnly) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  keyboard->listenFor(*tap, {{}, {0}, false});
  setSwallow([](const keys::KeyEvent& event) { return event.code == 0; });
  xdotool({"keydown", "a", "sleep", "1.2", "keyup", "a", "key", "b"});
  EXPECT_EQ(readBack(app, "entry", "b"), "b");
  awaitEvents(4);
  ASSERT_GE(seen.size(), 4u);
  EXPECT_FALSE(seen.front().autorepeat);
  std::size_t repeats = std::ranges::count_if(seen, [](const Seen& s) { return s.autorepeat; });
  EXPECT_GE(repeats, 3u) << testing::PrintToString(seen);
  EXPECT_EQ(count(kDown, 0), repeats + 1);
  EXPECT_EQ(count(kUp, 0), 1u);
}

TEST_F(TapTest, RecordingSwallowsEveryKeyWhileItLasts) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  keyboard->listenFor(*tap, {{}, {}, true});
  setSwallow([](const keys::KeyEvent&) { return true; });
  xdotool({"type", "abc"});
  xdotool({"key", "shift+x", "key", "Return"});
  awaitEvents(10);
  EXPECT_EQ(count(kDown, 0) + count(kDown, 11) + count(kDown, 8) + count(kDown, 7) + count(kDown, 36), 5u)
      << testing::PrintToString(seen);
  EXPECT_EQ(count(kFlags, 56), 2u);

  keyboard->listenFor(*tap, {{}, {}, false});
  xdotool({"type", "d"});
  EXPECT_EQ(readBack(app, "entry", "d"), "d");
}

TEST_F(TapTest, DisabledTapSeesAndSwallowsNothingUntilEnabled) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  keyboard->listenFor(*tap, {{}, {9}, false});
  setSwallow([](const keys::KeyEvent& event) { return event.code == 9; });
  keyboard->disable(*tap);
  EXPECT_FALSE(keyboard->isEnabled(*tap));
  xdotool({"type", "v"});
  EXPECT_EQ(readBack(app, "entry", "v"), "v");
  serve(0.1);
  EXPECT_TRUE(collect().empty()) << testing::PrintToString(seen);

  keyboard->enable(*tap);
  EXPECT_TRUE(keyboard->isEnabled(*tap));
  xdotool({"type", "vw"});
  EXPECT_EQ(readBack(app, "entry", "vw"), "vw");
  awaitEvents(4);
  EXPECT_EQ(count(kDown, 9), 1u);
}

TEST_F(TapTest, LosesTheTapWhenAnotherClientHoldsTheKeyboard) {
  ASSERT_EQ(XGrabKeyboard(other, DefaultRootWindow(other), False, GrabModeAsync, GrabModeAsync, CurrentTime),
            GrabSuccess);
  XSync(other, False);
  keyboard->listenFor(*tap, {{}, {}, true});
  EXPECT_FALSE(keyboard->isEnabled(*tap));
  EXPECT_TRUE(runUntil([&] { return count(kLostByGrab, 0) == 1; }));

  keyboard->enable(*tap);
  EXPECT_FALSE(keyboard->isEnabled(*tap)) << "the keyboard is still held";
  XUngrabKeyboard(other, CurrentTime);
  XSync(other, False);
  keyboard->enable(*tap);
  EXPECT_TRUE(keyboard->isEnabled(*tap));
  serve(0.1);
  EXPECT_EQ(collect().size(), 1u) << "one notice per loss: " << testing::PrintToString(seen);
}

// The main loop is never served here, as when a long command runs: the
// grabbed keys still flow to the field at once, in order, and the callback
// still swallows the one it keeps.
TEST_F(TapTest, GrabbedKeysFlowWhileTheMainLoopIsBusy) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  serve(0.1);
  keyboard->listenFor(*tap, {{}, {9, 49, 53}, false});
  setSwallow([](const keys::KeyEvent& event) { return event.code == 53; });
  auto began = std::chrono::steady_clock::now();
  testsupport::Subprocess typing({"/usr/bin/xdotool", "type", "--delay", "20", "v v\x1bvv"}, {"LANG=C.UTF-8"});
  std::string text;
  while ((text = app.get("entry")) != "v vvv" && std::chrono::steady_clock::now() - began < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  auto took = std::chrono::steady_clock::now() - began;
  EXPECT_EQ(text, "v vvv");
  // Six keys typed 20 ms apart, each through a frozen grab: far less than a second.
  EXPECT_LT(took, std::chrono::seconds(1));
  EXPECT_EQ(typing.wait(), 0);
  EXPECT_EQ(count(kDown, 53), 1u);
  EXPECT_EQ(count(kDown, 9), 4u);
  EXPECT_EQ(count(kLostByTimeout, 0), 0u);
}

// A callback that does not answer within the bound costs the key it holds:
// it reaches the field as if nothing had grabbed it, and the tap is disabled
// and says so, once the callback is free again, until it is enabled.
TEST_F(TapTest, AKeyWhoseAnswerIsLateIsLetThroughAndTheTapSaysSo) {
  FieldsApp app("entry");
  ASSERT_TRUE(app.ready());
  serve(0.1);
  keyboard->listenFor(*tap, {{}, {9}, false});
  // Held by the callback itself: it outlives the test body.
  auto slow = std::make_shared<std::atomic<bool>>(true);
  setSwallow([slow](const keys::KeyEvent& event) {
    if (event.code != 9) return false;
    if (slow->exchange(false)) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    return true;
  });
  auto began = std::chrono::steady_clock::now();
  keys({"v"});
  std::string text;
  while ((text = app.get("entry")) != "v" && std::chrono::steady_clock::now() - began < std::chrono::seconds(3))
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  EXPECT_EQ(text, "v");
  EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(250)) << "it waited for the callback";
  EXPECT_TRUE(runUntil([&] { return count(kLostByTimeout, 0) == 1; }));
  EXPECT_FALSE(keyboard->isEnabled(*tap));

  keyboard->enable(*tap);
  ASSERT_TRUE(keyboard->isEnabled(*tap));
  xdotool({"type", "vw"});
  EXPECT_EQ(readBack(app, "entry", "vw"), "vw") << "the second v is swallowed in time";
}

// The resource base of every X client of this process except those named
// by a resource of theirs: what is left is the tap's own connection.
std::vector<XID> ourOtherClients(Display* display, const std::vector<XID>& known) {
  std::vector<XID> bases;
  XResClientIdSpec ask{0, XRES_CLIENT_ID_PID_MASK};
  long count = 0;
  XResClientIdValue* ids = nullptr;
  if (XResQueryClientIds(display, 1, &ask, &count, &ids) != Success) return bases;
  for (long i = 0; i < count; ++i) {
    if (XResGetClientPid(&ids[i]) != getpid()) continue;
    XID base = ids[i].spec.client;
    int clients = 0;
    XResClient* all = nullptr;
    XResQueryClients(display, &clients, &all);
    bool isKnown = false;
    for (int c = 0; c < clients; ++c)
      if (all[c].resource_base == base)
        for (XID resource : known) isKnown = isKnown || (resource & ~all[c].resource_mask) == base;
    XFree(all);
    if (!isKnown) bases.push_back(base);
  }
  XResClientIdsDestroy(count, ids);
  return bases;
}

TEST_F(TapTest, LosesTheTapWhenItsConnectionBreaks) {
  // Another client kills the tap's own connection; the main one lives on.
  ::Window ours = XCreateSimpleWindow(x11->display(), x11->root(), 0, 0, 1, 1, 0, 0, 0);
  ::Window others = XCreateSimpleWindow(other, DefaultRootWindow(other), 0, 0, 1, 1, 0, 0, 0);
  XSync(x11->display(), False);
  XSync(other, False);
  std::vector<XID> tapClient = ourOtherClients(other, {ours, others});
  ASSERT_EQ(tapClient.size(), 1u) << "the tap has one connection of its own";
  XKillClient(other, tapClient.front());
  XSync(other, False);
  EXPECT_TRUE(runUntil([&] { return count(kLostByTimeout, 0) == 1; }));
  EXPECT_FALSE(keyboard->isEnabled(*tap));
  keyboard->enable(*tap);
  EXPECT_FALSE(keyboard->isEnabled(*tap)) << "a broken connection cannot be enabled again";
  EXPECT_TRUE(keyboard->mayPost()) << "posting goes through the main connection";
}

struct HeldCase {
  std::vector<std::string> keys;
  std::uint64_t flags;
};

using ModifierStateTest = KeyboardDesktop;

TEST_F(ModifierStateTest, SourceFlagsStateReportsTheModifiersHeld) {
  const HeldCase cases[] = {
      {{"Shift_L"}, 0x20002},
      {{"Shift_R"}, 0x20004},
      {{"Control_L"}, 0x40001},
      {{"Control_R"}, 0x42000},
      {{"Super_L"}, 0x100008},
      {{"Super_R"}, 0x100010},
      {{"Alt_L"}, 0x80020},
      {{"Alt_R"}, 0x80040},
      {{"XF86WakeUp"}, 0x800000},
      {{"Shift_L", "Super_R"}, 0x120012},
      {{"a"}, 0},
  };
  for (const HeldCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.keys));
    std::vector<std::string> down, up;
    for (const std::string& key : c.keys) {
      down.push_back("+" + key);
      up.push_back("-" + key);
    }
    keys(down);
    EXPECT_EQ(keyboard->heldModifiers(), c.flags);
    keys(up);
    EXPECT_EQ(keyboard->heldModifiers(), 0u);
  }
}

}  // namespace
}  // namespace keyboardtest
