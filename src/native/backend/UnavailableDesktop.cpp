/*
 * Implements the desktop's services with fixed refusals: error codes, false and absent values.
 * Services holds the objects and desktop() hands out references to them, so callers use them like
 * any other desktop's, but not after the UnavailableDesktop is gone. Screen capture alone uses the
 * main loop, to deliver its answers; the other services answer within the call and keep no state.
 */
#include "native/backend/UnavailableDesktop.h"

namespace native {

namespace {

using platform::kAXErrorFailure;

// The one element there is: the system-wide one, with nothing behind it.
class NoElement final : public platform::ElementRef {
 public:
  // Two of these are equal whichever call made them. systemWide() makes a new object each time, so
  // comparing addresses would make the system-wide element differ from itself.
  bool equals(const platform::ElementRef& other) const override {
    return dynamic_cast<const NoElement*>(&other) != nullptr;
  }
};

class Accessibility final : public platform::Accessibility {
 public:
  platform::Element systemWide() override { return platform::Element(std::make_shared<NoElement>()); }
  // The return type has no room for a failure, so whatever the pid, the caller gets the empty
  // element and meets the error when it reads or sets something on it.
  platform::Element application(base::Pid) override { return systemWide(); }
  platform::AXResult copyAttributeValue(const platform::Element&, platform::Attribute) override {
    return {kAXErrorFailure, std::nullopt};
  }
  platform::AXResult copyRangeAttributeValue(const platform::Element&, platform::RangeAttribute, base::Range) override {
    return {kAXErrorFailure, std::nullopt};
  }
  platform::AXError setAttributeValue(const platform::Element&, platform::Attribute,
                                      const platform::AXValue&) override {
    return kAXErrorFailure;
  }
  platform::AXSettable isAttributeSettable(const platform::Element&, platform::Attribute) override {
    return {kAXErrorFailure, false};
  }
  platform::AXError press(const platform::Element&) override { return kAXErrorFailure; }
  // The 0 only fills the field; the error code is what tells the caller that there is no pid.
  platform::AXPid getPid(const platform::Element&) override { return {kAXErrorFailure, 0}; }
};

// One object serves as both key tap and key injector, which works because the methods of the two
// interfaces do not clash and there is no state to keep apart.
class Keyboard final : public platform::KeyTap, public platform::KeyInjector {
 public:
  bool mayListen() override { return false; }
  std::optional<Handle> open(Listener) override { return std::nullopt; }
  bool isEnabled(Handle) override { return false; }
  // Leaves isEnabled() false, so a caller that checks again after enabling, as
  // ShortcutMonitor::ensure does, sees a failure.
  void enable(Handle) override {}
  bool listenFor(Handle, const platform::Listening&) override { return false; }
  keys::Flags heldModifiers() override { return {}; }

  bool mayPost() override { return false; }
  bool type(const std::u16string&) override { return false; }
  bool press(keys::KeyCode, keys::Flags) override { return false; }
  bool pressFor(base::Pid, keys::KeyCode, keys::Flags) override { return false; }
};

class Workspace final : public platform::Workspace {
 public:
  std::optional<platform::RunningApplication> frontmostApplication() override { return std::nullopt; }
  std::optional<platform::RunningApplication> runningApplication(base::Pid) override { return std::nullopt; }
  // Nothing is ever activated; the handler is kept as long as the caller keeps the token.
  std::shared_ptr<void> observeActivation(ActivationHandler handler) override {
    // A shared_ptr<void> made this way still destroys the handler as its real type, because
    // make_shared remembers how.
    return std::make_shared<ActivationHandler>(std::move(handler));
  }
};

class Pasteboard final : public platform::Pasteboard {
 public:
  // A constant fits here: writeText() and putBack() never write, so this pasteboard has no change
  // to count.
  std::int64_t changeCount() override { return 0; }
  std::expected<platform::PasteboardContent, platform::SnapshotFailure> snapshot(std::int64_t) override {
    return std::unexpected(platform::SnapshotFailure::unreadable);
  }
  bool writeText(std::string_view, bool) override { return false; }
  bool putBack(const platform::PasteboardContent&, const std::optional<Keep>&) override { return false; }
  platform::PasteFetch fetchBy(base::Pid) override { return platform::PasteFetch::unguarded; }
  void prepareForExit() override {}
};

class WindowServer final : public platform::WindowServer {
 public:
  std::optional<std::vector<platform::WindowInfo>> onScreenWindows() override { return std::nullopt; }
};

// Answers later, on the loop, as a real capture does.
class ScreenCapture final : public platform::ScreenCapture {
 public:
  explicit ScreenCapture(platform::MainLoop& loop) : loop_(loop) {}
  void getShareableContent(ContentCompletion completion) override {
    // The completion is moved into the task because the parameter is gone once this call returns.
    // The absent value is the refusal, so a caller waiting for an answer still gets one.
    loop_.post([completion = std::move(completion)] { completion(std::nullopt); });
  }
  void captureImage(std::uint32_t, int, int, ImageCompletion completion) override {
    loop_.post([completion = std::move(completion)] { completion(std::nullopt); });
  }

 private:
  platform::MainLoop& loop_;
};

class Audio final : public platform::AudioHardware {
 public:
  std::optional<platform::OutputDevice> defaultOutput() override { return std::nullopt; }
  std::optional<bool> muted(const platform::OutputDevice&) override { return std::nullopt; }
  bool canMute(const platform::OutputDevice&) override { return false; }
  bool setMuted(const platform::OutputDevice&, bool) override { return false; }
  // The callback is dropped at once and the token is null, unlike the one from
  // observeActivation(), so callers must accept a null token.
  std::shared_ptr<void> watchDefaultOutput(Changed) override { return nullptr; }
  std::shared_ptr<void> watchMute(const platform::OutputDevice&, Changed) override { return nullptr; }
};

class Permissions final : public platform::Permissions {
 public:
  bool isProcessTrusted() override { return false; }
  bool isProcessTrustedWithPrompt() override { return false; }
  bool preflightScreenCaptureAccess() override { return false; }
  bool requestScreenCaptureAccess() override { return false; }
  void openLoginItemsSettings() override {}
};

}  // namespace

// The loop is passed in for screenCapture, which keeps a reference to it; the loop therefore has
// to outlive these services.
struct UnavailableDesktop::Services {
  explicit Services(platform::MainLoop& loop) : screenCapture(loop) {}
  Accessibility accessibility;
  Keyboard keyboard;
  Workspace workspace;
  Pasteboard pasteboard;
  WindowServer windowServer;
  ScreenCapture screenCapture;
  Audio audio;
  Permissions permissions;
};

UnavailableDesktop::UnavailableDesktop(platform::MainLoop& loop)
    : loop_(loop), services_(std::make_unique<Services>(loop)) {}

// Defaulted where Services is complete, as deleting it through unique_ptr requires.
UnavailableDesktop::~UnavailableDesktop() = default;

platform::Desktop UnavailableDesktop::desktop() {
  Services& s = *services_;
  // keyboard stands twice, first as the key tap and then as the key injector, since the values are
  // matched by position.
  return {s.accessibility, s.keyboard, s.keyboard, s.workspace, s.pasteboard, s.windowServer, s.screenCapture,
          s.audio, s.permissions, loop_};
}

}  // namespace native
