#include "platform/linux/audio/PulseAnswers.h"

namespace linuxdesktop {

void Completion::fill(pa_context* context, int success, void* data) {
  auto& answer = *static_cast<Completion*>(data);
  answer.answered = true;
  answer.succeeded = success != 0;
  if (!answer.succeeded) answer.error = pa_context_errno(context);
}

// One call per matching sink, then one with eol 1; or only one with eol -1 on failure.
void SinkLookup::fill(pa_context* context, const pa_sink_info* info, int eol, void* data) {
  auto& lookup = *static_cast<SinkLookup*>(data);
  if (eol == 0 && info != nullptr) lookup.sink = Sink{info->index, info->name ? info->name : "", info->mute != 0};
  if (eol < 0) lookup.error = pa_context_errno(context);
  if (eol != 0) lookup.answered = true;
}

}  // namespace linuxdesktop
