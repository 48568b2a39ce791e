/*
 * Finds which parts of a rectangle are hidden by windows stacked above a given one. It climbs to
 * the window's top-level ancestor, locates that among the root's children and clips each visible
 * window after it to the area. The ancestor is kept between calls for the same window and looked
 * up again when it is no longer in the root's list. Failed requests come back as null replies,
 * which Owned lets the callers test.
 */
#include "platform/linux/windows/CoveringWindows.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace linuxdesktop {

namespace {

// A reply that xcb allocated.
template <class Reply>
struct Owned {
  explicit Owned(Reply* answer) : reply(answer) {}
  ~Owned() { std::free(reply); }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
  Reply* reply;
};

using Tree = Owned<xcb_query_tree_reply_t>;

Tree treeOf(xcb_connection_t* connection, xcb_window_t window) {
  return Tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
}

}  // namespace

std::unique_ptr<CoveringWindows> CoveringWindows::open(const std::string& displayName) {
  int screenNumber = 0;
  // xcb_connect returns an object even on failure, so the error has to be asked for, and the
  // object still has to be disconnected.
  xcb_connection_t* connection = xcb_connect(displayName.c_str(), &screenNumber);
  if (xcb_connection_has_error(connection) != 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  // Screens count from zero: for number 1, one step reaches the second. Nothing remains when the
  // server has no such screen.
  for (int i = 0; i < screenNumber && screens.rem > 0; ++i) xcb_screen_next(&screens);
  if (screens.rem == 0) {
    xcb_disconnect(connection);
    return nullptr;
  }
  return std::unique_ptr<CoveringWindows>(new CoveringWindows(connection, screens.data->root));
}

CoveringWindows::~CoveringWindows() { xcb_disconnect(connection_); }

std::optional<xcb_window_t> CoveringWindows::topLevelOf(xcb_window_t window) {
  for (xcb_window_t current = window;;) {
    Tree tree = treeOf(connection_, current);
    if (!tree) return std::nullopt;
    // The root itself has no parent and is returned as it is.
    if (tree->parent == root_ || tree->parent == XCB_NONE) return current;
    current = tree->parent;
  }
}

std::optional<std::vector<ScreenArea>> CoveringWindows::over(xcb_window_t window, const ScreenArea& area) {
  if (window != window_) {
    auto topLevel = topLevelOf(window);
    if (!topLevel) return std::nullopt;
    window_ = window;
    topLevel_ = *topLevel;
  }
  Tree stack = treeOf(connection_, root_);
  if (!stack) return std::nullopt;
  const xcb_window_t* begin = xcb_query_tree_children(stack.reply);
  const xcb_window_t* end = begin + xcb_query_tree_children_length(stack.reply);
  const xcb_window_t* own = std::find(begin, end, topLevel_);
  if (own == end) {
    // Framed anew, or gone: asked once more.
    window_ = XCB_NONE;
    // The cache was emptied first, so a failure here leaves no stale ancestor for the next call.
    auto topLevel = topLevelOf(window);
    if (!topLevel || (own = std::find(begin, end, *topLevel)) == end) return std::nullopt;
    window_ = window;
    topLevel_ = *topLevel;
  }
  // Bottom to top: those after it are above it.
  std::vector<std::pair<xcb_get_window_attributes_cookie_t, xcb_get_geometry_cookie_t>> asked;
  // This loop only sends; waiting for replies starts in the next one, when all the requests have
  // been made.
  for (const xcb_window_t* above = own + 1; above < end; ++above) {
    asked.emplace_back(xcb_get_window_attributes(connection_, *above), xcb_get_geometry(connection_, *above));
  }
  std::vector<ScreenArea> covered;
  for (auto [attributesAsked, geometryAsked] : asked) {
    // A window that is gone by now answers with an error, and covers nothing.
    Owned attributes(xcb_get_window_attributes_reply(connection_, attributesAsked, nullptr));
    Owned geometry(xcb_get_geometry_reply(connection_, geometryAsked, nullptr));
    if (!attributes || !geometry) continue;
    // Input-only windows draw nothing, so they hide nothing.
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
      continue;
    // Width and height leave out the border, while x and y give its outer corner: x 10, width 100
    // and border 1 cover 102 pixels from 10.
    const int border = geometry->border_width;
    ScreenArea part = intersection(area, {geometry->x, geometry->y, geometry->width + 2 * border,
                                          geometry->height + 2 * border});
    if (part.width > 0 && part.height > 0) covered.push_back(part);
  }
  // A broken connection makes replies null, which would otherwise read as nothing covering the
  // window.
  if (!alive()) return std::nullopt;
  return covered;
}

}  // namespace linuxdesktop
