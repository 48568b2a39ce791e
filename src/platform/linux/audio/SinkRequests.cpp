/*
 * Turns asynchronous requests into plain return values: ask() sends one with a local answer as the
 * callback's data and waits for it. The reads share lookUp, which also records the sink's index,
 * while writeMute uses ask() directly.
 */
#include "platform/linux/audio/SinkRequests.h"

#include <pulse/def.h>
#include <pulse/introspect.h>

namespace linuxdesktop {

namespace {

// request(context, answer) sends the request and yields its operation.
template <class Answer, class Request>
Answer ask(PulseConnection& connection, Request request) {
  // May live on the stack because await cancels what is still running. Without a context it is
  // returned as made, which reads as no sink or no success.
  Answer answer;
  if (pa_context* context = connection.context()) connection.await(request(context, &answer), answer.answered);
  return answer;
}

}  // namespace

SinkLookup SinkRequests::lookUp(const char* name) {
  SinkLookup lookup = ask<SinkLookup>(connection, [&](pa_context* context, SinkLookup* answer) {
    return pa_context_get_sink_info_by_name(context, name, &SinkLookup::fill, answer);
  });
  // Records the name from the answer, not the one asked for, which may be the default sink's
  // alias.
  if (lookup.sink) directory.seen(lookup.sink->name, lookup.sink->index);
  return lookup;
}

std::optional<std::string> SinkRequests::readDefaultSink() {
  SinkLookup lookup = lookUp(defaultSinkName);
  if (!lookup.sink) return std::nullopt;
  return lookup.sink->name;
}

std::optional<bool> SinkRequests::readMute(const std::string& sink) {
  SinkLookup lookup = lookUp(sink.c_str());
  if (!lookup.sink) return std::nullopt;
  return lookup.sink->muted;
}

bool SinkRequests::exists(const std::string& sink) { return lookUp(sink.c_str()).sink.has_value(); }

bool SinkRequests::writeMute(const std::string& sink, bool muted) {
  auto answer = ask<Completion>(connection, [&](pa_context* context, Completion* completion) {
    return pa_context_set_sink_mute_by_name(context, sink.c_str(), muted ? 1 : 0, &Completion::fill, completion);
  });
  return answer.succeeded;
}

}  // namespace linuxdesktop
