#pragma once
// Follows the server's default sink, so that only a switch of the default
// device is reported: the server also reports its other changes (a new
// default source, say) as a change on the server, and every report makes the
// mute session hand the device over again and write a line.

#include <functional>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/introspect.h>

#include "platform/linux/audio/PulseAnswers.h"
#include "platform/linux/audio/SinkDirectory.h"

namespace linuxdesktop {

class DefaultSinkWatch {
 public:
  DefaultSinkWatch(SinkDirectory& directory, std::function<void()> switched)
      : directory_(directory), switched_(std::move(switched)) {}

  // Asks for the default sink; switched() runs when the answer differs from
  // the last one. The first answer ever is the start. Yields the request,
  // or null when it could not be sent.
  pa_operation* refresh(pa_context* context);
  // There is no server, and so no default sink.
  void lost() { settle(std::nullopt); }

 private:
  static void answered(pa_context* context, const pa_sink_info* info, int eol, void* self);
  // sink: its name, absent when there is none.
  void settle(std::optional<std::string> sink);

  SinkDirectory& directory_;
  std::function<void()> switched_;
  std::optional<std::optional<std::string>> known_;
  SinkLookup pending_;  // answers come one after the other, in the order asked
};

}  // namespace linuxdesktop
