// The Node-API module: setPreventsActivation(handle, prevents) on the X11
// window whose id the handle holds. The napi_* functions resolve from the
// process that loads the library.

#include <cstdint>
#include <cstring>
#include <optional>
#include <sys/types.h>
#include <unistd.h>

#include <node_api.h>

#include "vitrane/InputHint.h"

namespace {

// The host's JavaScript runs on the process's first thread; a worker's does not.
bool onMainThread() { return gettid() == getpid(); }

// The window id a handle holds, in the machine's byte order: Electron's
// getNativeWindowHandle() gives the X11 id as 4 bytes, other hosts as 8.
std::optional<std::uint64_t> windowOf(const void* data, size_t length) {
  if (data == nullptr) return std::nullopt;
  if (length == sizeof(std::uint32_t)) {
    std::uint32_t window = 0;
    std::memcpy(&window, data, sizeof window);
    return window;
  }
  if (length == sizeof(std::uint64_t)) {
    std::uint64_t window = 0;
    std::memcpy(&window, data, sizeof window);
    return window;
  }
  return std::nullopt;
}

bool preventsActivation(napi_env env, napi_callback_info info) {
  size_t count = 2;
  napi_value args[2] = {nullptr, nullptr};
  if (napi_get_cb_info(env, info, &count, args, nullptr, nullptr) != napi_ok || count < 2) return false;
  // Node 18 aborts the process when napi_get_buffer_info is given anything but a buffer.
  bool isBuffer = false;
  if (napi_is_buffer(env, args[0], &isBuffer) != napi_ok || !isBuffer) return false;
  void* data = nullptr;
  size_t length = 0;
  if (napi_get_buffer_info(env, args[0], &data, &length) != napi_ok) return false;
  bool prevents = false;
  if (napi_get_value_bool(env, args[1], &prevents) != napi_ok) return false;
  std::optional<std::uint64_t> window = windowOf(data, length);
  if (!window || !onMainThread()) return false;
  return vitrane::setTakesFocusOnClick(*window, !prevents);
}

napi_value setPreventsActivation(napi_env env, napi_callback_info info) {
  napi_value answer = nullptr;
  napi_get_boolean(env, preventsActivation(env, info), &answer);
  return answer;
}

}  // namespace

extern "C" {

NAPI_MODULE_EXPORT napi_value registerModule(napi_env env, napi_value exports) {
  constexpr char name[] = "setPreventsActivation";
  napi_value function = nullptr;
  if (napi_create_function(env, name, sizeof name - 1, &setPreventsActivation, nullptr, &function) == napi_ok)
    napi_set_named_property(env, exports, name, function);
  return exports;
}

NAPI_MODULE_EXPORT napi_value napi_register_module_v1(napi_env env, napi_value exports) {
  return registerModule(env, exports);
}

NAPI_MODULE_EXPORT int32_t node_api_module_get_api_version_v1() { return NAPI_VERSION; }

}  // extern "C"
