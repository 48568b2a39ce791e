#include "platform/linux/audio/SinkRequests.h"

#include <pulse/def.h>
#include <pulse/introspect.h>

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

}  // namespace

platform::AudioRead SinkRequests::readDefaultOutput() {
  auto lookup = ask<SinkLookup>(connection, [](pa_context* context, SinkLookup* answer) {
    return pa_context_get_sink_info_by_name(context, defaultSinkName, &SinkLookup::fill, answer);
  });
  if (lookup.sink) return {kAudioHardwareNoError, directory.device(lookup.sink->name, lookup.sink->index)};
  if (lookup.error == PA_ERR_NOENTITY) return {kAudioHardwareNoError, 0};  // no default sink
  return {kAudioHardwareUnspecifiedError, 0};
}

SinkLookup SinkRequests::lookUp(platform::AudioObjectID device) {
  std::optional<std::string> name = directory.name(device);
  std::optional<std::uint32_t> index = SinkDirectory::indexFor(device);
  if (!name && !index) return {true, std::nullopt, PA_ERR_NOENTITY};
  SinkLookup lookup = ask<SinkLookup>(connection, [&](pa_context* context, SinkLookup* answer) {
    return name ? pa_context_get_sink_info_by_name(context, name->c_str(), &SinkLookup::fill, answer)
                : pa_context_get_sink_info_by_index(context, *index, &SinkLookup::fill, answer);
  });
  // The index of a device never seen may hold a sink known as another device by now.
  if (lookup.sink && directory.device(lookup.sink->name, lookup.sink->index) != device) {
    return {true, std::nullopt, PA_ERR_NOENTITY};
  }
  return lookup;
}

platform::AudioRead SinkRequests::readMute(platform::AudioObjectID device) {
  SinkLookup lookup = lookUp(device);
  if (!lookup.sink) return {failure(lookup.error), 0};
  return {kAudioHardwareNoError, lookup.sink->muted ? 1u : 0u};
}

platform::AudioSettable SinkRequests::muteSettable(platform::AudioObjectID device) {
  SinkLookup lookup = lookUp(device);
  if (!lookup.sink) return {failure(lookup.error), false};
  return {kAudioHardwareNoError, true};
}

platform::OSStatus SinkRequests::writeMute(platform::AudioObjectID device, bool muted) {
  std::optional<std::string> name = directory.name(device);
  if (!name) {
    SinkLookup lookup = lookUp(device);
    if (!lookup.sink) return failure(lookup.error);
    name = lookup.sink->name;
  }
  auto answer = ask<Completion>(connection, [&](pa_context* context, Completion* completion) {
    return pa_context_set_sink_mute_by_name(context, name->c_str(), muted ? 1 : 0, &Completion::fill, completion);
  });
  return answer.succeeded ? kAudioHardwareNoError : failure(answer.error);
}

}  // namespace linuxdesktop
