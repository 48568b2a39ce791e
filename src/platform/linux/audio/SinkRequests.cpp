#include "platform/linux/audio/SinkRequests.h"

#include <pulse/def.h>
#include <pulse/introspect.h>

#include "platform/linux/audio/AudioTarget.h"
#include "platform/linux/audio/PulseAnswers.h"

namespace linuxdesktop {

using platform::kAudioHardwareBadObjectError;
using platform::kAudioHardwareNoError;
using platform::kAudioHardwareUnspecifiedError;

namespace {

// A sink that is not there is a bad object; anything else (no server, no answer) is unspecified.
platform::OSStatus failure(int error) {
  return error == PA_ERR_NOENTITY ? kAudioHardwareBadObjectError : kAudioHardwareUnspecifiedError;
}

// request(context, answer) sends the request and yields its operation.
template <class Answer, class Request>
Answer ask(PulseConnection& connection, Request request) {
  Answer answer;
  if (pa_context* context = connection.context()) connection.await(request(context, &answer), answer.answered);
  return answer;
}

SinkLookup lookUpSink(PulseConnection& connection, std::uint32_t sink) {
  return ask<SinkLookup>(connection, [sink](pa_context* context, SinkLookup* answer) {
    return pa_context_get_sink_info_by_index(context, sink, &SinkLookup::fill, answer);
  });
}

}  // namespace

platform::AudioRead readDefaultOutput(PulseConnection& connection) {
  auto lookup = ask<SinkLookup>(connection, [](pa_context* context, SinkLookup* answer) {
    return pa_context_get_sink_info_by_name(context, defaultSinkName, &SinkLookup::fill, answer);
  });
  if (lookup.sink) return {kAudioHardwareNoError, deviceForSink(lookup.sink->index).value_or(0)};
  if (lookup.error == PA_ERR_NOENTITY) return {kAudioHardwareNoError, 0};  // no default sink
  return {kAudioHardwareUnspecifiedError, 0};
}

platform::AudioRead readSinkMute(PulseConnection& connection, std::uint32_t sink) {
  SinkLookup lookup = lookUpSink(connection, sink);
  if (!lookup.sink) return {failure(lookup.error), 0};
  return {kAudioHardwareNoError, lookup.sink->muted ? 1u : 0u};
}

platform::AudioSettable sinkMuteSettable(PulseConnection& connection, std::uint32_t sink) {
  SinkLookup lookup = lookUpSink(connection, sink);
  if (!lookup.sink) return {failure(lookup.error), false};
  return {kAudioHardwareNoError, true};
}

platform::OSStatus writeSinkMute(PulseConnection& connection, std::uint32_t sink, bool muted) {
  auto answer = ask<Completion>(connection, [sink, muted](pa_context* context, Completion* completion) {
    return pa_context_set_sink_mute_by_index(context, sink, muted ? 1 : 0, &Completion::fill, completion);
  });
  return answer.succeeded ? kAudioHardwareNoError : failure(answer.error);
}

}  // namespace linuxdesktop
