/*
 * Picks the identifier an application is known by, from its window class, GTK application id and
 * executable path. A table of browsers is tried first, so a known browser gets its fixed
 * identifier whatever its windows call it; other applications fall back to the names their windows
 * carry.
 */
#include "platform/linux/windows/ApplicationIdentity.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace linuxdesktop {

namespace {

struct Browser {
  std::string_view identifier;
  // WM_CLASS classes (compared without case) and the tails of executable
  // paths; empty entries fill the rest.
  std::array<std::string_view, 2> classes;
  // The tails start with a slash and so match whole path components: /opt/google/chrome/chrome
  // ends with /google/chrome/chrome, but /opt/google/chrome-beta/chrome does not.
  std::array<std::string_view, 3> executables;
};

// The packages' own names and install paths; a channel of a browser keeps the
// identifier of that channel.
constexpr Browser browsers[] = {
    {"org.chromium.Chromium", {"Chromium", "Chromium-browser"},
     {"/chromium/chromium", "/chromium-browser/chromium-browser", "/chromium-browser/chrome"}},
    {"com.google.Chrome", {"Google-chrome"}, {"/google/chrome/chrome"}},
    {"com.google.Chrome.beta", {"Google-chrome-beta"}, {"/google/chrome-beta/chrome"}},
    {"com.google.Chrome.dev", {"Google-chrome-unstable"}, {"/google/chrome-unstable/chrome"}},
    {"com.google.Chrome.canary", {"Google-chrome-canary"}, {"/google/chrome-canary/chrome"}},
    {"com.microsoft.edgemac", {"Microsoft-edge"}, {"/microsoft/msedge/msedge"}},
    {"com.microsoft.edgemac.Beta", {"Microsoft-edge-beta"}, {"/microsoft/msedge-beta/msedge"}},
    {"com.microsoft.edgemac.Dev", {"Microsoft-edge-dev"}, {"/microsoft/msedge-dev/msedge"}},
    {"com.brave.Browser", {"Brave-browser"}, {"/brave.com/brave/brave"}},
    {"com.vivaldi.Vivaldi", {"Vivaldi-stable"}, {"/vivaldi/vivaldi-bin"}},
    {"com.operasoftware.Opera", {"Opera"}, {"/opera/opera"}},
};

bool sameWithoutCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // std::tolower is undefined for negative values other than EOF, which a plain char above 127
    // can become; hence the casts.
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

const Browser* knownBrowser(const ApplicationTraits& traits) {
  for (const Browser& browser : browsers) {
    bool byClass = traits.wmClass && std::ranges::any_of(browser.classes, [&](std::string_view name) {
                     return !name.empty() && sameWithoutCase(name, traits.wmClass->className);
                   });
    // Any path ends with the empty string, so without the emptiness test the first row with a
    // spare entry would match every executable.
    bool byExecutable = traits.executable && std::ranges::any_of(browser.executables, [&](std::string_view tail) {
                          return !tail.empty() && traits.executable->ends_with(tail);
                        });
    // Either clue is enough, and the earliest matching row wins.
    if (byClass || byExecutable) return &browser;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> applicationIdentifier(const ApplicationTraits& traits) {
  if (const Browser* browser = knownBrowser(traits)) return std::string(browser->identifier);
  if (traits.gtkApplicationId) return traits.gtkApplicationId;
  // An empty class counts as no name, which leaves the application without an identifier.
  if (traits.wmClass && !traits.wmClass->className.empty()) return traits.wmClass->className;
  return std::nullopt;
}

}  // namespace linuxdesktop
