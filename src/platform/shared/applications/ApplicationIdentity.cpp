/*
 * Names an application and sorts it into a browser family from its window and process clues.
 * applicationTraits first looks for a row of the browser table through knownBrowser; a match
 * settles everything, with no look at the disk. Only without one does it check the executable's
 * folder for Electron and take the name from ownIdentifier. Nothing is kept between calls.
 */
#include "platform/shared/applications/ApplicationIdentity.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "platform/shared/applications/ElectronInstallation.h"

namespace linuxdesktop {

namespace {

using platform::BrowserFamily;

struct Browser {
  std::string_view identifier;
  BrowserFamily family;
  // Window classes (compared without case) and the tails of executable
  // paths; empty entries fill the rest.
  std::array<std::string_view, 2> classes;
  std::array<std::string_view, 3> executables;
};

// The packages' own names and install paths; a channel of a browser keeps the
// identifier of that channel. Only Google Chrome's stable channel is Google
// Chrome to the rules.
constexpr Browser browsers[] = {
    {"org.chromium.Chromium", BrowserFamily::chromium, {"Chromium", "Chromium-browser"},
     {"/chromium/chromium", "/chromium-browser/chromium-browser", "/chromium-browser/chrome"}},
    {"com.google.Chrome", BrowserFamily::googleChrome, {"Google-chrome"}, {"/google/chrome/chrome"}},
    {"com.google.Chrome.beta", BrowserFamily::chromium, {"Google-chrome-beta"}, {"/google/chrome-beta/chrome"}},
    {"com.google.Chrome.dev", BrowserFamily::chromium, {"Google-chrome-unstable"}, {"/google/chrome-unstable/chrome"}},
    {"com.google.Chrome.canary", BrowserFamily::chromium, {"Google-chrome-canary"}, {"/google/chrome-canary/chrome"}},
    {"com.microsoft.edgemac", BrowserFamily::chromium, {"Microsoft-edge"}, {"/microsoft/msedge/msedge"}},
    {"com.microsoft.edgemac.Beta", BrowserFamily::chromium, {"Microsoft-edge-beta"}, {"/microsoft/msedge-beta/msedge"}},
    {"com.microsoft.edgemac.Dev", BrowserFamily::chromium, {"Microsoft-edge-dev"}, {"/microsoft/msedge-dev/msedge"}},
    {"com.brave.Browser", BrowserFamily::chromium, {"Brave-browser"}, {"/brave.com/brave/brave"}},
    {"com.vivaldi.Vivaldi", BrowserFamily::chromium, {"Vivaldi-stable"}, {"/vivaldi/vivaldi-bin"}},
    {"com.operasoftware.Opera", BrowserFamily::chromium, {"Opera"}, {"/opera/opera"}},
};

// Lengths must agree too, so "google-chrome" matches "Google-chrome" but not "Google-chrome-beta",
// which keeps the channels apart. The casts are needed because std::tolower is undefined for
// negative char values.
bool sameWithoutCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The first row that matches by either clue wins, so table order decides when the two disagree:
// class "Google-chrome" with an executable under /google/chrome-beta/ gives com.google.Chrome. The
// pointer leads into the constant table and stays valid.
const Browser* knownBrowser(const ApplicationClues& clues) {
  for (const Browser& browser : browsers) {
    bool byClass = clues.windowClass && std::ranges::any_of(browser.classes, [&](std::string_view name) {
                     return !name.empty() && sameWithoutCase(name, *clues.windowClass);
                   });
    bool byExecutable = clues.executable && std::ranges::any_of(browser.executables, [&](std::string_view tail) {
                          // Every string ends with an empty one, so without the first test a
                          // filler entry would match any executable. The tail's leading slash ties
                          // it to a whole folder name: "/opt/google/chrome/chrome" matches
                          // "/google/chrome/chrome".
                          return !tail.empty() && clues.executable->ends_with(tail);
                        });
    if (byClass || byExecutable) return &browser;
  }
  return nullptr;
}

std::optional<std::string> ownIdentifier(const ApplicationClues& clues) {
  if (clues.gtkApplicationId) return clues.gtkApplicationId;
  // An empty class counts as none, so the identifier is then absent rather than an empty string.
  if (clues.windowClass && !clues.windowClass->empty()) return clues.windowClass;
  return std::nullopt;
}

}  // namespace

platform::ApplicationTraits applicationTraits(const ApplicationClues& clues) {
  if (const Browser* browser = knownBrowser(clues)) return {std::string(browser->identifier), browser->family, false};
  bool electron =
      clues.executable && isElectronInstallation(std::filesystem::path(*clues.executable).parent_path().string());
  return {ownIdentifier(clues), BrowserFamily::none, electron};
}

}  // namespace linuxdesktop
