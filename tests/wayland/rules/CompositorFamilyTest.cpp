/*
 * Checks how compositorFamily() decides when the marks of a session point to different
 * compositors. The facts are written out in each row, so no compositor has to run. The plasma
 * shell global outweighs a sway socket, and KDE's marks outweigh wlr data control, while the
 * org_kde_kwin protocols alone prove nothing, because sway offers them too.
 */
#include <gtest/gtest.h>

#include "platform/wayland/session/CompositorFamily.h"

namespace {

using waylanddesktop::CompositorFamily;
using waylanddesktop::SessionFacts;

TEST(CompositorFamilyTest, DecidesByTheMarksEachCompositorLeaves) {
  struct Case {
    const char* what;
    // The globals offered, whether a sway socket is named, and the names on the bus.
    SessionFacts facts;
    CompositorFamily family;
  };
  // Without a socket, these globals together are enough for wlroots.
  const std::vector<std::string> wlr{"wl_seat", "zwlr_data_control_manager_v1", "zwp_virtual_keyboard_manager_v1"};
  const Case cases[] = {
      {"sway: its socket", {{"wl_seat"}, true, {}}, CompositorFamily::wlroots},
      {"another wlroots compositor: its globals", {wlr, false, {}}, CompositorFamily::wlroots},
      {"sway offers KDE's idle and decoration protocols",
       {{"org_kde_kwin_idle", "org_kde_kwin_server_decoration_manager", "zwlr_layer_shell_v1"}, true, {}},
       CompositorFamily::wlroots},
      {"KWin offers data control but is KDE", {{"zwlr_data_control_manager_v1", "org_kde_plasma_shell"}, false, {}},
       CompositorFamily::kde},
      {"KWin known by its bus name", {{"wl_seat", "zwlr_data_control_manager_v1"}, false, {"org.kde.KWin"}},
       CompositorFamily::kde},
      {"mutter's own global", {{"wl_seat", "gtk_shell1"}, false, {}}, CompositorFamily::gnome},
      {"gnome-shell on the bus", {{"wl_seat"}, false, {"org.gnome.Shell"}}, CompositorFamily::gnome},
      {"weston: nothing known", {{"wl_seat", "weston_desktop_shell"}, false, {}}, CompositorFamily::other},
      {"a stale SWAYSOCK under KWin", {{"org_kde_plasma_shell"}, true, {}}, CompositorFamily::kde},
  };
  for (const Case& c : cases) EXPECT_EQ(compositorFamily(c.facts), c.family) << c.what;
}

}  // namespace
