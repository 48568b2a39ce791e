#pragma once
// Answers to requests to the sound server, each filled in by the server's
// callback, whose data pointer is the answer.

#include <cstdint>
#include <optional>
#include <string>

#include <pulse/context.h>
#include <pulse/introspect.h>

namespace linuxdesktop {

// A request that only succeeds or fails.
struct Completion {
  bool answered = false;
  bool succeeded = false;
  int error = 0;  // PA_ERR_* when it failed

  static void fill(pa_context* context, int success, void* data);  // a pa_context_success_cb_t
};

// Information on one sink, asked for by index or by name.
struct SinkLookup {
  struct Sink {
    std::uint32_t index = 0;
    std::string name;
    bool muted = false;
  };

  bool answered = false;
  std::optional<Sink> sink;  // absent when the request failed
  int error = 0;             // why it failed; PA_ERR_NOENTITY: there is no such sink

  static void fill(pa_context* context, const pa_sink_info* info, int eol, void* data);  // a pa_sink_info_cb_t
};

// The name under which the server looks up its default sink.
inline constexpr char defaultSinkName[] = "@DEFAULT_SINK@";

}  // namespace linuxdesktop
