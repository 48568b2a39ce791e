/*
 * An answer gathers in pending_ over several callbacks; once complete, it is handed to settle,
 * which compares it with known_ and calls switched_ on a difference.
 */
#include "platform/linux/audio/DefaultSinkWatch.h"

#include <utility>

#include <pulse/def.h>

namespace linuxdesktop {

// The connection cancels what is pending when it closes, before this watch goes away.
pa_operation* DefaultSinkWatch::refresh(pa_context* context) {
  return pa_context_get_sink_info_by_name(context, defaultSinkName, &answered, this);
}

void DefaultSinkWatch::answered(pa_context* context, const pa_sink_info* info, int eol, void* data) {
  auto& self = *static_cast<DefaultSinkWatch*>(data);
  SinkLookup::fill(context, info, eol, &self.pending_);
  if (!self.pending_.answered) return;
  SinkLookup answer = std::exchange(self.pending_, {});
  if (answer.sink) {
    self.directory_.seen(answer.sink->name, answer.sink->index);
    self.settle(answer.sink->name);
  } else if (answer.error == PA_ERR_NOENTITY) {
    self.settle(std::nullopt);
  }
}

void DefaultSinkWatch::settle(std::optional<std::string> sink) {
  // An unset known_ means nothing was learned yet, so the first value, even no sink, is no switch;
  // going from no sink to one named a is.
  bool switched = known_ && *known_ != sink;
  known_ = std::move(sink);
  if (switched) switched_();
}

}  // namespace linuxdesktop
