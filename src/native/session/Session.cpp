#include "native/session/Session.h"

namespace native {

Session::Session(platform::Desktop& desktop, Output& output)
    : desktop_(desktop),
      output_(output),
      fields_(desktop.accessibility, desktop.workspace),
      tree_(desktop.accessibility, desktop.workspace, desktop.loop, fields_,
            [this](const platform::Element& application) { targets_.treeSwitchedOn(application); }),
      targets_(desktop.accessibility, desktop.permissions, desktop.workspace, desktop.windowServer, tree_,
               [this](bool held) { shortcuts_.targetHeld(held); }),
      revalidation_(desktop.accessibility, desktop.workspace, fields_),
      typing_(desktop.keyInjector, desktop.workspace, fields_, targets_, revalidation_),
      paste_(desktop.accessibility, desktop.keyInjector, desktop.pasteboard, desktop.loop, desktop.workspace, fields_,
             targets_, revalidation_, typing_),
      insertion_(desktop.loop, desktop.workspace, fields_, targets_, revalidation_, typing_, paste_),
      shortcuts_(desktop.keyTap, desktop.loop,
                 {.action = [this](core::ShortcutEngine::Action action) { runShortcutAction(action); },
                  .recorded = [this](std::uint64_t number, const Message& result) { recording_.recorded(number, result); },
                  .lost = [this] { tapLost(); }}),
      recording_(desktop.keyTap, desktop.loop, output, shortcuts_),
      screenshot_(desktop.permissions, desktop.screenCapture, targets_) {}

void Session::terminate() { paste_.end(); }

void Session::cancelTarget() {
  targets_.release();
  emit(Message{{"event", "cancel"}, {"reason", "shortcut"}});
}

std::expected<void, Failure> Session::listen() {
  tree_.watchActivation();
  return shortcuts_.listen();
}

}  // namespace native
