#include "platform/wayland/sway/SwayTree.h"

#include <algorithm>
#include <tuple>

namespace waylanddesktop::sway {

namespace {

int integer(const nlohmann::json& node, const char* key) {
  auto found = node.find(key);
  return found != node.end() && found->is_number_integer() ? found->get<int>() : 0;
}

Rect rectOf(const nlohmann::json& node, const char* key) {
  auto found = node.find(key);
  if (found == node.end() || !found->is_object()) return {};
  return {integer(*found, "x"), integer(*found, "y"), integer(*found, "width"), integer(*found, "height")};
}

std::string text(const nlohmann::json& node, const char* key) {
  auto found = node.find(key);
  return found != node.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// Where the window is among the nodes sway lists with it.
struct Place {
  bool floating = false;
  // How many title bars sway stacks above it: those of all its siblings in a
  // stacked container, its own elsewhere.
  int titleBars = 1;
};

std::optional<SwayWindow> windowOf(const nlohmann::json& node, Place place) {
  if (!node.is_object() || integer(node, "pid") <= 0) return std::nullopt;
  SwayWindow window;
  window.id = node.value("id", std::int64_t{0});
  window.pid = integer(node, "pid");
  window.shell = text(node, "shell") == "xwayland" ? Shell::xwayland : Shell::xdgShell;
  window.appId = text(node, "app_id");
  if (auto properties = node.find("window_properties"); window.appId.empty() && properties != node.end() &&
                                                         properties->is_object()) {
    window.appId = text(*properties, "class");
  }
  // rect is the container's area below its title bars; window_rect the
  // window's place within it, past the border; deco_rect one title bar
  // (none without a title).
  Rect container = rectOf(node, "rect");
  Rect inside = rectOf(node, "window_rect");
  int titles = rectOf(node, "deco_rect").height * place.titleBars;
  window.rect = {container.x + inside.x, container.y + inside.y, inside.width, inside.height};
  window.frame = {container.x, container.y - titles, container.width, container.height + titles};
  window.focused = node.value("focused", false);
  window.visible = node.value("visible", false);
  window.floating = place.floating;
  return window;
}

struct Found {
  SwayWindow window;
  std::size_t treeOrder;
};

void collect(const nlohmann::json& node, Place place, std::vector<Found>& found) {
  if (!node.is_object()) return;
  if (auto window = windowOf(node, place)) found.push_back({*window, found.size()});
  bool stacked = text(node, "layout") == "stacked";
  for (const char* list : {"nodes", "floating_nodes"}) {
    auto children = node.find(list);
    if (children == node.end() || !children->is_array()) continue;
    bool floatingList = std::string_view(list) == "floating_nodes";
    Place childPlace{place.floating || floatingList, stacked ? static_cast<int>(children->size()) : 1};
    // A floating window raised goes to the end of its list: read from the top down.
    if (floatingList) {
      for (auto child = children->rbegin(); child != children->rend(); ++child) collect(*child, childPlace, found);
    } else {
      for (const auto& child : *children) collect(child, childPlace, found);
    }
  }
}

}  // namespace

std::vector<SwayWindow> windowsOf(const nlohmann::json& tree) {
  std::vector<Found> found;
  collect(tree, Place{}, found);
  std::ranges::stable_sort(found, [](const Found& a, const Found& b) {
    return std::tuple(!a.window.visible, !a.window.floating, !a.window.focused, a.treeOrder) <
           std::tuple(!b.window.visible, !b.window.floating, !b.window.focused, b.treeOrder);
  });
  std::vector<SwayWindow> windows;
  for (Found& each : found) windows.push_back(std::move(each.window));
  return windows;
}

std::optional<SwayWindow> windowOfEvent(const nlohmann::json& event) {
  auto container = event.find("container");
  if (!event.is_object() || container == event.end()) return std::nullopt;
  return windowOf(*container, Place{text(*container, "type") == "floating_con"});
}

}  // namespace waylanddesktop::sway
