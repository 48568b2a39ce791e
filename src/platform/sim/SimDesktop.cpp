/*
 * Builds the simulated desktop and keeps its applications by pid. The accessibility, the keyboard
 * and the system-wide focus all get from a pid to its application through application(). Nodes are
 * made here and stay owned by the desktop, so a weak handle to one resolves for as long as the
 * desktop lives.
 */
#include "platform/sim/SimDesktop.h"

namespace sim {

using platform::Attribute;

SimDesktop::SimDesktop(platform::MainLoop& loop_)
    : loop(loop_),
      systemWide(makeNode(0)),
      accessibility(systemWide,
                    [this](base::Pid pid) -> std::shared_ptr<SimNode> {
                      SimApplication* app = application(pid);
                      return app == nullptr ? nullptr : app->node().shared_from_this();
                    }),
      workspace(loop, applications),
      pasteboard(&loop),
      keyboard(*this),
      windowServer(applications),
      screenCapture(loop, applications),
      audio(loop) {
  // The system-wide element's focus is the frontmost application's.
  systemWide->reader(Attribute::focusedElement, [this] {
    // Worked out at each read, so it follows the front without being told. No front, an unknown
    // pid and no focus all answer no value.
    auto front = workspace.frontmost();
    SimApplication* app = front ? application(*front) : nullptr;
    if (app == nullptr || !app->focused()) return platform::AXResult{platform::kAXErrorNoValue, std::nullopt};
    return platform::AXResult{platform::kAXErrorSuccess, app->focused()->element()};
  });
}

platform::Desktop SimDesktop::desktop() {
  // The keyboard goes in twice, as key injector and as key tap.
  return {accessibility, keyboard, keyboard, workspace, pasteboard, windowServer, screenCapture, audio, permissions,
          loop};
}

SimApplication& SimDesktop::addApplication(const platform::RunningApplication& info) {
  auto app = std::make_unique<SimApplication>(*this, info, makeNode(info.processIdentifier));
  SimApplication& added = *app;
  // Adding a pid again destroys its earlier application, and references to that one dangle.
  applications[info.processIdentifier] = std::move(app);
  return added;
}

SimApplication* SimDesktop::application(base::Pid pid) {
  auto found = applications.find(pid);
  return found == applications.end() ? nullptr : found->second.get();
}

std::shared_ptr<SimNode> SimDesktop::makeNode(base::Pid pid) {
  // Ids count up from 1 without reuse, since element handles compare by id.
  nodes_.push_back(std::make_shared<SimNode>(nextNode_++, pid));
  return nodes_.back();
}

}  // namespace sim
