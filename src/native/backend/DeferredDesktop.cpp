/*
 * Stands in for a desktop whose services are not set up yet. desktop() hands out references to
 * small forwarding objects kept in Services; a call on one of them goes to
 * DeferredDesktop::backend(), which runs the build function once, keeps the result and returns it,
 * and the call then passes on to the matching real service. The forwarders hold nothing but a
 * reference to their owner, so they share one backend and must not be used after the
 * DeferredDesktop is gone. The main loop is passed through as it is.
 */
#include "native/backend/DeferredDesktop.h"

namespace native {

namespace {

// Each forwarder asks its owner for the backend at every call, so the first
// call of any service builds it.
using Owner = DeferredDesktop;

// Elements cross this class unchanged: one that the backend returned comes back later as an
// argument and reaches the same backend, since an owner never builds a second one.
class Accessibility final : public platform::Accessibility {
 public:
  explicit Accessibility(Owner& owner) : owner_(owner) {}
  platform::Element systemWide() override { return target().systemWide(); }
  platform::Element application(base::Pid pid) override { return target().application(pid); }
  platform::AXResult copyAttributeValue(const platform::Element& element, platform::Attribute attribute) override {
    return target().copyAttributeValue(element, attribute);
  }
  platform::AXResult copyRangeAttributeValue(const platform::Element& element, platform::RangeAttribute attribute,
                                             base::Range range) override {
    return target().copyRangeAttributeValue(element, attribute, range);
  }
  platform::AXError setAttributeValue(const platform::Element& element, platform::Attribute attribute,
                                      const platform::AXValue& value) override {
    return target().setAttributeValue(element, attribute, value);
  }
  platform::AXSettable isAttributeSettable(const platform::Element& element, platform::Attribute attribute) override {
    return target().isAttributeSettable(element, attribute);
  }
  platform::AXError press(const platform::Element& element) override { return target().press(element); }
  platform::AXPid getPid(const platform::Element& element) override { return target().getPid(element); }

 private:
  // The reference cannot be stored in the constructor: fetching it there would build the backend
  // while the owner is still being constructed.
  platform::Accessibility& target() { return owner_.backend().accessibility; }
  Owner& owner_;
};

// A Handle comes from the backend's own open(), so the calls that take one normally find the
// backend built. mayListen() and heldModifiers() only ask a question, yet they too build it when
// they come first.
class KeyTap final : public platform::KeyTap {
 public:
  explicit KeyTap(Owner& owner) : owner_(owner) {}
  bool mayListen() override { return target().mayListen(); }
  std::optional<Handle> open(Listener listener) override { return target().open(std::move(listener)); }
  bool isEnabled(Handle tap) override { return target().isEnabled(tap); }
  void enable(Handle tap) override { target().enable(tap); }
  bool listenFor(Handle tap, const platform::Listening& listening) override {
    return target().listenFor(tap, listening);
  }
  keys::Flags heldModifiers() override { return target().heldModifiers(); }

 private:
  platform::KeyTap& target() { return owner_.backend().keyTap; }
  Owner& owner_;
};

class KeyInjector final : public platform::KeyInjector {
 public:
  explicit KeyInjector(Owner& owner) : owner_(owner) {}
  bool mayPost() override { return target().mayPost(); }
  bool type(const std::u16string& text) override { return target().type(text); }
  bool press(keys::KeyCode key, keys::Flags modifiers) override { return target().press(key, modifiers); }
  bool pressFor(base::Pid pid, keys::KeyCode key, keys::Flags modifiers) override {
    return target().pressFor(pid, key, modifiers);
  }

 private:
  platform::KeyInjector& target() { return owner_.backend().keyInjector; }
  Owner& owner_;
};

class Workspace final : public platform::Workspace {
 public:
  explicit Workspace(Owner& owner) : owner_(owner) {}
  std::optional<platform::RunningApplication> frontmostApplication() override {
    return target().frontmostApplication();
  }
  std::optional<platform::RunningApplication> runningApplication(base::Pid pid) override {
    return target().runningApplication(pid);
  }
  // The token goes back as the backend gave it. No copy stays here, so the forwarder adds nothing
  // to how long the observation lives.
  std::shared_ptr<void> observeActivation(ActivationHandler handler) override {
    return target().observeActivation(std::move(handler));
  }

 private:
  platform::Workspace& target() { return owner_.backend().workspace; }
  Owner& owner_;
};

class Pasteboard final : public platform::Pasteboard {
 public:
  explicit Pasteboard(Owner& owner) : owner_(owner) {}
  std::int64_t changeCount() override { return target().changeCount(); }
  std::expected<platform::PasteboardContent, platform::SnapshotFailure> snapshot(std::int64_t maxBytes) override {
    return target().snapshot(maxBytes);
  }
  bool writeText(std::string_view utf8, bool hideFromHistory) override {
    return target().writeText(utf8, hideFromHistory);
  }
  bool putBack(const platform::PasteboardContent& content, const std::optional<Keep>& keep) override {
    return target().putBack(content, keep);
  }
  platform::PasteFetch fetchBy(base::Pid recipient) override { return target().fetchBy(recipient); }
  // A backend never set up holds nothing to hand over.
  void prepareForExit() override {
    // target() goes through backend(), so without this check an exit before the first use of a
    // service would set up the whole desktop only to shut it down. built() reads real_ outside the
    // once_flag, which is why this must not run while another thread may be building.
    if (owner_.built()) target().prepareForExit();
  }

 private:
  platform::Pasteboard& target() { return owner_.backend().pasteboard; }
  Owner& owner_;
};

class WindowServer final : public platform::WindowServer {
 public:
  explicit WindowServer(Owner& owner) : owner_(owner) {}
  std::optional<std::vector<platform::WindowInfo>> onScreenWindows() override {
    return owner_.backend().windowServer.onScreenWindows();
  }

 private:
  Owner& owner_;
};

// A first request builds the backend inside the call, before the request is passed on. The caller
// therefore waits for the set-up, even though the result itself arrives through the completion.
class ScreenCapture final : public platform::ScreenCapture {
 public:
  explicit ScreenCapture(Owner& owner) : owner_(owner) {}
  void getShareableContent(ContentCompletion completion) override {
    target().getShareableContent(std::move(completion));
  }
  void captureImage(std::uint32_t windowID, int width, int height, ImageCompletion completion) override {
    target().captureImage(windowID, width, height, std::move(completion));
  }

 private:
  platform::ScreenCapture& target() { return owner_.backend().screenCapture; }
  Owner& owner_;
};

// The watch tokens and the OutputDevice values are the backend's own and are passed along
// untouched, so a device from defaultOutput() can be given straight to muted(), setMuted() or
// watchMute().
class AudioHardware final : public platform::AudioHardware {
 public:
  explicit AudioHardware(Owner& owner) : owner_(owner) {}
  std::optional<platform::OutputDevice> defaultOutput() override { return target().defaultOutput(); }
  std::optional<bool> muted(const platform::OutputDevice& device) override { return target().muted(device); }
  bool canMute(const platform::OutputDevice& device) override { return target().canMute(device); }
  bool setMuted(const platform::OutputDevice& device, bool muted) override { return target().setMuted(device, muted); }
  std::shared_ptr<void> watchDefaultOutput(Changed changed) override {
    return target().watchDefaultOutput(std::move(changed));
  }
  std::shared_ptr<void> watchMute(const platform::OutputDevice& device, Changed changed) override {
    return target().watchMute(device, std::move(changed));
  }

 private:
  platform::AudioHardware& target() { return owner_.backend().audio; }
  Owner& owner_;
};

class Permissions final : public platform::Permissions {
 public:
  explicit Permissions(Owner& owner) : owner_(owner) {}
  bool isProcessTrusted() override { return target().isProcessTrusted(); }
  bool isProcessTrustedWithPrompt() override { return target().isProcessTrustedWithPrompt(); }
  bool preflightScreenCaptureAccess() override { return target().preflightScreenCaptureAccess(); }
  bool requestScreenCaptureAccess() override { return target().requestScreenCaptureAccess(); }
  void openLoginItemsSettings() override { target().openLoginItemsSettings(); }

 private:
  platform::Permissions& target() { return owner_.backend().permissions; }
  Owner& owner_;
};

}  // namespace

// Holds one forwarder for each service. The definition sits here so that the header needs only the
// name, while the forwarder classes stay private to this file. Constructing them just stores the
// owner's reference, so it can happen before the owner is fully constructed.
struct DeferredDesktop::Services {
  explicit Services(Owner& owner)
      : accessibility(owner), keyTap(owner), keyInjector(owner), workspace(owner), pasteboard(owner),
        windowServer(owner), screenCapture(owner), audio(owner), permissions(owner) {}
  Accessibility accessibility;
  KeyTap keyTap;
  KeyInjector keyInjector;
  Workspace workspace;
  Pasteboard pasteboard;
  WindowServer windowServer;
  ScreenCapture screenCapture;
  AudioHardware audio;
  Permissions permissions;
};

// services_ is the last member declared, so everything backend() uses already exists when *this is
// handed out. build_ is only stored here, not run.
DeferredDesktop::DeferredDesktop(platform::MainLoop& loop, std::function<platform::Desktop()> build)
    : loop_(loop), build_(std::move(build)), services_(std::make_unique<Services>(*this)) {}

// Defaulted here because unique_ptr needs the complete Services type to delete it. Members go in
// reverse order of declaration, so the forwarders are destroyed before real_.
DeferredDesktop::~DeferredDesktop() = default;

platform::Desktop& DeferredDesktop::backend() {
  // Threads that arrive during the build wait for it and then see the same desktop. If build_
  // throws, the flag stays unset and the next call tries again. build_ must not call a forwarder
  // of this owner, since that would enter call_once again on the same flag. The stored Desktop
  // only refers to its services, so whoever supplies build_ has to keep them alive.
  std::call_once(once_, [this] { real_.emplace(build_()); });
  return *real_;
}

// Builds nothing, and can be called repeatedly: each result refers to the same forwarders. The
// values are matched by position, so their order has to follow the members of platform::Desktop.
platform::Desktop DeferredDesktop::desktop() {
  Services& s = *services_;
  return {s.accessibility, s.keyTap,      s.keyInjector, s.workspace,   s.pasteboard,
          s.windowServer,  s.screenCapture, s.audio,     s.permissions, loop_};
}

}  // namespace native
