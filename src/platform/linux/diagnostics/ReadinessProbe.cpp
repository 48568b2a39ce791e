/*
 * Fills one ReadinessFacts in a fixed order: the environment, the X display, the accessibility
 * bus, then audio. Each probe builds its service as a local object, so only the facts outlive it.
 * Where a step fails, the facts that depend on it keep their defaults.
 */
#include "platform/linux/diagnostics/ReadinessProbe.h"

#include <cstdlib>

#include "platform/shared/audio/AudioModule.h"
#include "platform/linux/accessibility/AtspiSession.h"
#include "platform/linux/keyboard/X11Keyboard.h"
#include "platform/shared/session/X11Connection.h"

namespace linuxdesktop {

namespace {

void probeDisplay(GlibMainLoop& loop, ReadinessFacts& facts) {
  std::unique_ptr<X11Connection> x11 = X11Connection::open();
  facts.displayOpens = x11 != nullptr;
  if (!x11) return;
  X11Keyboard keyboard(x11.get(), loop, [] { return std::nullopt; });
  facts.xtest = keyboard.mayPost();
  facts.xinput = keyboard.mayListen();
  if (facts.xinput) {
    // The tap the session makes, grabbing the one key every session grabs.
    auto tap = keyboard.open({[](const keys::KeyEvent&) { return false; }, [](platform::KeyTap::Loss) {}});
    if (tap) keyboard.listenFor(*tap, {{}, {keys::code::escape}, false});
    // A KeyboardTap that is refused its grabs disables itself, so this is asked after listenFor:
    // still enabled means the key could be grabbed.
    facts.keyGrabs = tap && keyboard.isEnabled(*tap);
  }
  // A clipboard manager shows its presence by owning this selection.
  facts.clipboardManager = XGetSelectionOwner(x11->display(), x11->atom("CLIPBOARD_MANAGER")) != None;
}

void probeAudio(GlibMainLoop& loop, ReadinessFacts& facts) {
  AudioModule audio(loop);
  facts.audioModuleProblem = audio.loadProblem();
  // pulseAudio stays false here, which then means unknown rather than no server.
  if (facts.audioModuleProblem) return;
  facts.pulseAudio = audio.defaultOutput().has_value();
}

}  // namespace

ReadinessFacts probeReadiness(GlibMainLoop& loop, std::optional<WaylandReadiness> wayland) {
  ReadinessFacts facts;
  facts.session = sessionType(processEnvironment());
  facts.wayland = std::move(wayland);
  const char* display = std::getenv("DISPLAY");
  facts.display = display != nullptr ? display : "";
  // The compositor's findings stand in for the X display's: Xwayland's keys are not ours to grab.
  if (!facts.wayland && !facts.display.empty()) probeDisplay(loop, facts);

  AtspiSession accessibility(loop);
  facts.accessibilityBus = accessibility.ready();
  if (facts.accessibilityBus) {
    auto enabled = accessibility.accessibilitySwitch().enabled();
    // When the switch cannot be read, accessibilityOn stays absent, which differs from off.
    if (enabled) facts.accessibilityOn = *enabled;
  }
  probeAudio(loop, facts);
  return facts;
}

}  // namespace linuxdesktop
