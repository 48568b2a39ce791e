#include "platform/linux/windows/X11Workspace.h"

#include "platform/shared/applications/ApplicationIdentity.h"
#include "platform/shared/applications/Process.h"

namespace linuxdesktop {

// Shared with the connection's event handler and the checks posted from it,
// which may outlive the workspace.
struct X11Workspace::Activation {
  X11Workspace* workspace;  // null once the workspace is gone
  std::vector<std::weak_ptr<ActivationHandler>> observers;
  std::optional<base::Pid> frontmost;
  bool checkPosted = false;
};

X11Workspace::X11Workspace(X11Connection* x11, GlibMainLoop& loop)
    : x11_(x11), loop_(loop), activation_(std::make_shared<Activation>(this)) {
  if (x11_ == nullptr || !x11_->alive()) return;
  ewmh_.emplace(x11_->display());
  watchActiveWindow();
}

X11Workspace::~X11Workspace() { activation_->workspace = nullptr; }

bool X11Workspace::usable() const { return ewmh_ && x11_->alive(); }

std::optional<platform::RunningApplication> X11Workspace::describe(base::Pid pid, ::Window window) const {
  if (!process::alive(pid)) return std::nullopt;
  auto windowClass = ewmh_->wmClass(window).transform([](WmClass wmClass) { return wmClass.className; });
  ApplicationClues clues{windowClass, ewmh_->gtkApplicationId(window), process::executable(pid)};
  return platform::RunningApplication{pid, applicationTraits(clues)};
}

std::optional<platform::RunningApplication> X11Workspace::frontmostApplication() {
  if (!usable()) return std::nullopt;
  std::optional<platform::RunningApplication> out;
  x11_->trapReplyErrors([&] {
    auto window = ewmh_->activeWindow();
    auto pid = window ? ewmh_->pid(*window) : std::nullopt;
    if (pid) out = describe(*pid, *window);
  });
  return out;
}

std::optional<platform::RunningApplication> X11Workspace::runningApplication(base::Pid pid) {
  if (!usable() || !process::alive(pid)) return std::nullopt;
  std::optional<platform::RunningApplication> out;
  x11_->trapReplyErrors([&] {
    for (::Window window : ewmh_->clientList().value_or(std::vector<::Window>{})) {
      if (ewmh_->pid(window) == pid) {
        out = describe(pid, window);
        return;
      }
    }
  });
  return out;
}

std::shared_ptr<void> X11Workspace::observeActivation(ActivationHandler handler) {
  auto kept = std::make_shared<ActivationHandler>(std::move(handler));
  activation_->observers.push_back(kept);
  return kept;
}

void X11Workspace::watchActiveWindow() {
  Display* display = x11_->display();
  ::Window root = x11_->root();
  // Other services of the connection select their own events on the root window too: add ours to theirs.
  x11_->trapErrors([&] {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, root, &attributes) != 0)
      XSelectInput(display, root, attributes.your_event_mask | PropertyChangeMask);
  });
  activation_->frontmost = frontmostApplication().transform([](const auto& app) { return app.processIdentifier; });
  Atom active = ewmh_->activeWindowAtom();
  std::weak_ptr<Activation> weak = activation_;
  x11_->addHandler([&loop = loop_, weak, root, active](XEvent& event) {
    auto activation = weak.lock();
    if (!activation || activation->workspace == nullptr || activation->checkPosted) return;
    if (event.type != PropertyNotify || event.xproperty.window != root || event.xproperty.atom != active) return;
    // Read the new state later, on the loop itself: the event may be read in
    // the middle of another service's wait for an answer.
    activation->checkPosted = true;
    loop.post([weak] {
      auto pending = weak.lock();
      if (!pending) return;
      pending->checkPosted = false;
      if (pending->workspace != nullptr) pending->workspace->checkActivation();
    });
  });
}

void X11Workspace::checkActivation() {
  auto frontmost = frontmostApplication();
  // No active window is a moment between two, as the window manager moves
  // the focus, or the bare desktop: no application was activated.
  if (!frontmost || frontmost->processIdentifier == activation_->frontmost) return;
  activation_->frontmost = frontmost->processIdentifier;
  std::erase_if(activation_->observers, [](const auto& observer) { return observer.expired(); });
  // A handler may add observers: call the ones there are now.
  auto observers = activation_->observers;
  for (const auto& observer : observers) {
    if (auto handler = observer.lock()) (*handler)(*frontmost);
  }
}

}  // namespace linuxdesktop
