/*
 * Builds trees in the shape of sway's JSON replies and checks the windows that windowsOf() reads
 * from them, then the names that combination() gives to chords. Each window gets two areas: its
 * rect, which is the content without borders and title bars, and its frame, which takes both in.
 * The order of the list matters as well, since it runs from front to back.
 */
#include <gtest/gtest.h>

#include "platform/wayland/sway/SwayShortcuts.h"
#include "platform/wayland/sway/SwayTree.h"

namespace {

using namespace waylanddesktop::sway;
using nlohmann::json;

json area(int x, int y, int width, int height) { return {{"x", x}, {"y", y}, {"width", width}, {"height", height}}; }

// The shape of sway 1.7's get_tree, cut down to what is read: a window with a
// title bar 25 high.
json view(int id, int pid, const char* shell, json rect, json windowRect, bool focused, bool visible) {
  json node{{"id", id}, {"type", "con"}, {"pid", pid}, {"shell", shell}, {"rect", rect},
            {"window_rect", windowRect}, {"deco_rect", area(0, 0, rect["width"], 25)}, {"focused", focused},
            {"visible", visible}, {"nodes", json::array()}};
  // An Xwayland window has a null app_id, so its name has to come from the class; a native one has
  // only the app_id.
  if (std::string(shell) == "xwayland") {
    node["app_id"] = nullptr;
    node["window_properties"] = {{"class", "Fields.py"}, {"title", "a title"}};
  } else {
    node["app_id"] = "org.example.Native";
  }
  return node;
}

TEST(SwayTreeTest, ReadsEachWindowFrontToBack) {
  // window_rect is relative to rect: 0,25 plus 2,0 puts the content at 2,25. The frame adds the 25
  // of the title bar above, hence 0,0 and 960 by 1200.
  json tiledX = view(19, 100, "xwayland", area(0, 25, 960, 1175), area(2, 0, 956, 1173), false, true);
  json tiledNative = view(20, 200, "xdg_shell", area(960, 25, 960, 1175), area(2, 0, 956, 1173), true, true);
  json hidden = view(21, 300, "xdg_shell", area(0, 25, 960, 1175), area(2, 0, 956, 1173), false, false);
  json floating = view(22, 400, "xdg_shell", area(100, 100, 300, 200), area(0, 0, 300, 200), false, true);
  json raised = view(23, 500, "xdg_shell", area(150, 150, 300, 200), area(0, 0, 300, 200), false, true);
  // Two workspaces, the second with the hidden window. The floating ones are listed after the
  // tiled ones and in the order of raising, so the result has to reverse them.
  json tree{{"id", 1}, {"type", "root"}, {"nodes", {{{"type", "output"}, {"nodes", {
      {{"type", "workspace"}, {"nodes", {tiledX, tiledNative}}, {"floating_nodes", {floating, raised}}},
      {{"type", "workspace"}, {"nodes", {hidden}}}}}}}}};
  std::vector<SwayWindow> windows = windowsOf(tree);
  ASSERT_EQ(windows.size(), 5u);
  EXPECT_EQ(windows[0].id, 23) << "floating above tiled, the last raised on top";
  EXPECT_EQ(windows[1].id, 22);
  EXPECT_TRUE(windows[0].floating && windows[1].floating);
  EXPECT_EQ(windows[2], (SwayWindow{20, 200, "org.example.Native", Shell::xdgShell, {962, 25, 956, 1173}, true, true,
                                    false, {960, 0, 960, 1200}}));
  EXPECT_EQ(windows[3], (SwayWindow{19, 100, "Fields.py", Shell::xwayland, {2, 25, 956, 1173}, false, true, false,
                                    {0, 0, 960, 1200}}));
  EXPECT_EQ(windows[4].id, 21) << "hidden last";
}

// sway's rect starts below the title bars: those of every window of a
// stacked container sit above each of them, a tabbed one has one row. The
// container fills the left half of the output in every case.
TEST(SwayTreeTest, TheFrameHoldsTheBorderAndTheTitleBars) {
  // Puts the window under test first in a container with the given layout and fills it up with
  // invisible siblings. As hidden windows come last, at(0) is the one under test.
  auto frameIn = [](const char* layout, int windows, int titlesHigh, json deco) {
    json node = view(30, 100, "xdg_shell", area(0, titlesHigh, 960, 1200 - titlesHigh),
                     area(2, 0, 956, 1198 - titlesHigh), true, true);
    node["deco_rect"] = deco;
    json parent{{"type", "con"}, {"layout", layout}, {"nodes", json::array({node})}};
    for (int i = 1; i < windows; ++i) {
      parent["nodes"].push_back(view(30 + i, 100 + i, "xdg_shell", area(0, 0, 1, 1), area(0, 0, 1, 1), false, false));
    }
    return windowsOf(parent).at(0).frame;
  };
  // Three stacked windows have 3 times 25, so 75 of title bars above the content, while three tabs
  // share one row of 25, each 960 / 3 = 320 wide. The deco_rect of one window alone does not give
  // the height to add.
  const Rect half{0, 0, 960, 1200};
  EXPECT_EQ(frameIn("splith", 1, 25, area(0, 0, 960, 25)), half);
  EXPECT_EQ(frameIn("tabbed", 3, 25, area(320, 0, 320, 25)), half);
  EXPECT_EQ(frameIn("stacked", 3, 75, area(0, 50, 960, 25)), half);
  EXPECT_EQ(frameIn("splith", 1, 0, area(0, 0, 0, 0)), half) << "a border of pixels alone, or none: no title bar";
}

TEST(SwayTreeTest, ToleratesNodesWithoutTheFieldsItReads) {
  // Only the node with a numeric pid becomes a window, with an empty rect; a wrong type is skipped
  // and does not throw.
  json tree{{"nodes", {{{"pid", "not a number"}}, {{"pid", 5}}, "not an object", {{"nodes", 7}}}}};
  std::vector<SwayWindow> windows = windowsOf(tree);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].pid, 5);
  EXPECT_EQ(windows[0].rect, Rect{});
  EXPECT_FALSE(windowOfEvent(json{{"change", "focus"}}).has_value());
}

TEST(SwayTreeTest, ChordsAreNamedAsSwayNamesThem) {
  using keys::flag::leftCommand;
  using keys::flag::leftOption;
  using keys::flag::leftShift;
  using keys::flag::rightControl;
  // The modifiers come in a fixed order, Ctrl, Shift, Mod1, Mod4, whatever the order of the flags,
  // and the right Control is plain Ctrl.
  EXPECT_EQ(combination({0, "F7"}), "F7");
  EXPECT_EQ(combination({leftCommand | leftShift, "space"}), "Shift+Mod4+space");
  EXPECT_EQ(combination({rightControl | leftOption | leftShift | leftCommand, "d"}), "Ctrl+Shift+Mod1+Mod4+d");
}

}  // namespace
