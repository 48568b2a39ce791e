#pragma once
// A shortcut recording: while it runs every key event goes to the recorder,
// and the "recordShortcut" command is answered once, however it ends.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "native/protocol/Output.h"
#include "native/session/shortcuts/ShortcutListener.h"
#include "platform/KeyTap.h"
#include "platform/MainLoop.h"

namespace native {

class ShortcutRecording {
 public:
  ShortcutRecording(platform::KeyTap& keyTap, platform::MainLoop& loop, Output& output, ShortcutListener& listener)
      : keyTap_(keyTap), loop_(loop), output_(output), listener_(listener) {}
  ShortcutRecording(const ShortcutRecording&) = delete;
  ShortcutRecording& operator=(const ShortcutRecording&) = delete;

  // Starts the recording that answers command id; the listener listens and
  // no other recording runs. False, with nothing started, when the tap
  // cannot hand over every key.
  bool start(const std::string& id);
  // Answers the running recording, if any, with result.
  void finish(const Message& result);
  // The keys ended recording number: answered with result when it still runs.
  void recorded(std::uint64_t number, const Message& result);

 private:
  // A "recordShortcut" waiting for its reply; its recorder is with the keys.
  struct Running {
    std::string id;
    std::uint64_t number;  // in ShortcutKeys
    std::shared_ptr<platform::Cancellable> timeout;
  };

  platform::KeyTap& keyTap_;
  platform::MainLoop& loop_;
  Output& output_;
  ShortcutListener& listener_;
  std::optional<Running> running_;
  // The timeout holds this weakly.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

}  // namespace native
