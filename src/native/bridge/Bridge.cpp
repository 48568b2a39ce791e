#include "native/bridge/Bridge.h"

namespace native {

namespace {

core::ShortcutEngine defaultEngine() {
  ShortcutConfig defaults;
  // The default texts always parse: failing here is a defect of the program.
  return core::ShortcutEngine::make(defaults.hold, defaults.handsfree, defaults.paste, defaults.escapeCancels).value();
}

}  // namespace

Bridge::Bridge(platform::Desktop& desktop, Output& output)
    : shortcuts(std::make_shared<ShortcutKeys>(defaultEngine())),
      desktop_(desktop),
      ax_(desktop.accessibility),
      output_(output),
      fields_(desktop.accessibility, desktop.workspace),
      tree_(desktop.accessibility, desktop.workspace, desktop.loop, fields_,
            [this](const Element& application) { treeSwitchedOn(application); }) {}

void Bridge::clearTarget() {
  target.reset();
  shortcuts->publishTarget(false);
}

CapturedTarget* Bridge::targetNamed(std::string_view token) {
  return target && target->token == token ? &*target : nullptr;
}

void Bridge::terminate() {
  if (pasteboard) {
    pasteboard->restore();
    pasteboard.reset();
  }
  desktop_.pasteboard.prepareForExit();
}

}  // namespace native
