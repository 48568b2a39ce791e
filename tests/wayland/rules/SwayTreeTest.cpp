#include <gtest/gtest.h>

#include "platform/wayland/sway/SwayShortcuts.h"
#include "platform/wayland/sway/SwayTree.h"

namespace {

using namespace waylanddesktop::sway;
using nlohmann::json;

// The shape of sway 1.7's get_tree, cut down to what is read.
json view(int id, int pid, const char* shell, json rect, json windowRect, bool focused, bool visible) {
  json node{{"id", id}, {"type", "con"}, {"pid", pid}, {"shell", shell}, {"rect", rect},
            {"window_rect", windowRect}, {"focused", focused}, {"visible", visible}, {"nodes", json::array()}};
  if (std::string(shell) == "xwayland") {
    node["app_id"] = nullptr;
    node["window_properties"] = {{"class", "Fields.py"}, {"title", "a title"}};
  } else {
    node["app_id"] = "org.example.Native";
  }
  return node;
}

json area(int x, int y, int width, int height) { return {{"x", x}, {"y", y}, {"width", width}, {"height", height}}; }

TEST(SwayTreeTest, ReadsEachWindowFrontToBack) {
  json tiledX = view(19, 100, "xwayland", area(0, 25, 960, 1175), area(2, 0, 956, 1173), false, true);
  json tiledNative = view(20, 200, "xdg_shell", area(960, 25, 960, 1175), area(2, 0, 956, 1173), true, true);
  json hidden = view(21, 300, "xdg_shell", area(0, 25, 960, 1175), area(2, 0, 956, 1173), false, false);
  json floating = view(22, 400, "xdg_shell", area(100, 100, 300, 200), area(0, 0, 300, 200), false, true);
  json tree{{"id", 1}, {"type", "root"}, {"nodes", {{{"type", "output"}, {"nodes", {
      {{"type", "workspace"}, {"nodes", {tiledX, tiledNative}}, {"floating_nodes", {floating}}},
      {{"type", "workspace"}, {"nodes", {hidden}}}}}}}}};
  std::vector<SwayWindow> windows = windowsOf(tree);
  ASSERT_EQ(windows.size(), 4u);
  EXPECT_EQ(windows[0].id, 22) << "floating above tiled";
  EXPECT_TRUE(windows[0].floating);
  EXPECT_EQ(windows[1], (SwayWindow{20, 200, "org.example.Native", Shell::xdgShell, {962, 25, 956, 1173}, true, true, false}));
  EXPECT_EQ(windows[2], (SwayWindow{19, 100, "Fields.py", Shell::xwayland, {2, 25, 956, 1173}, false, true, false}));
  EXPECT_EQ(windows[3].id, 21) << "hidden last";
}

TEST(SwayTreeTest, ToleratesNodesWithoutTheFieldsItReads) {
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
  EXPECT_EQ(combination({0, "F7"}), "F7");
  EXPECT_EQ(combination({leftCommand | leftShift, "space"}), "Shift+Mod4+space");
  EXPECT_EQ(combination({rightControl | leftOption | leftShift | leftCommand, "d"}), "Ctrl+Shift+Mod1+Mod4+d");
}

}  // namespace
