/*
 * Starts the program and drives one insertion through it: a window gets the focus, capture yields
 * a target, insert uses it, and the reply is reduced to a short string.
 */
#include "wayland/e2e/Program.h"

#include "wayland/support/WaylandDesktop.h"

namespace waylande2e {

testsupport::NativeSession startNative(bool captureStandardError) {
  waylandtest::requireWaylandDesktop();
  return testsupport::NativeSession(VELIMAR_NATIVE_PATH, {}, captureStandardError);
}

bool focused(int pid, double seconds) {
  return waylandtest::eventually(
      [pid] {
        nlohmann::json window = waylandtest::swayWindowOf(pid);
        return window.is_object() && window.value("focused", false);
      },
      seconds);
}

std::string outcomeOf(const Json& reply) {
  if (!reply.is_object()) return "no reply";
  if (reply.value("ok", false)) return reply.value("result", Json::object()).value("verification", "");
  // Missing parts become empty, so an error "e" without a detail gives "e/".
  return reply.value("error", "") + "/" + reply.value("detail", Json::object()).value("check", "");
}

Json captureAndInsert(testsupport::NativeSession& native, const std::string& text) {
  Json captured = testsupport::captureWhenShown(native);
  // Without a target there is nothing to insert into; outcomeOf can read this reply as well.
  if (!captured.value("ok", false)) return captured;
  return native.request({{"method", "insert"}, {"text", text}, {"target", captured["result"]["target"]}},
                        std::chrono::seconds(10));
}

}  // namespace waylande2e
