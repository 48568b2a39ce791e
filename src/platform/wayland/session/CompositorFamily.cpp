/*
 * Sorts a session into a compositor family by testing its facts in a fixed order, KWin's marks,
 * then mutter's, then those of wlroots, where the first hit decides. Globals match by prefix, bus
 * names only as a whole. Facts that match nothing, empty ones included, give other.
 */
#include "platform/wayland/session/CompositorFamily.h"

#include <algorithm>

namespace waylanddesktop {

namespace {

bool anyOf(const std::vector<std::string>& names, auto predicate) { return std::ranges::any_of(names, predicate); }

bool startsWith(std::string_view prefix, std::string_view text) { return text.starts_with(prefix); }

}  // namespace

CompositorFamily compositorFamily(const SessionFacts& facts) {
  auto global = [&](std::string_view prefix) {
    return anyOf(facts.globals, [prefix](const std::string& name) { return startsWith(prefix, name); });
  };
  auto bus = [&](std::string_view name) {
    return anyOf(facts.busNames, [name](const std::string& owned) { return owned == name; });
  };
  // Only KWin's own globals: wlroots offers some KDE protocols too (idle, server decorations).
  if (global("org_kde_plasma_") || global("org_kde_kwin_fake_input") || bus("org.kde.KWin")) {
    return CompositorFamily::kde;
  }
  // gtk_shell1 is mutter's own global.
  if (global("gtk_shell1") || bus("org.gnome.Mutter.RemoteDesktop") || bus("org.gnome.Shell")) {
    return CompositorFamily::gnome;
  }
  // Reached only once KDE and GNOME are ruled out: a session with both org_kde_plasma_shell and
  // zwlr_data_control_manager_v1 has already returned kde above.
  if (facts.swaySocket || global("zwlr_") || global("zwp_virtual_keyboard_manager_v1")) {
    return CompositorFamily::wlroots;
  }
  return CompositorFamily::other;
}

std::string_view nameOf(CompositorFamily family) {
  switch (family) {
    case CompositorFamily::wlroots: return "wlroots";
    case CompositorFamily::kde: return "KDE";
    case CompositorFamily::gnome: return "GNOME";
    case CompositorFamily::other: return "other";
  }
  // Each enumerator returns above; this covers a value cast from outside them.
  return "other";
}

}  // namespace waylanddesktop
