/*
 * Writes the types and their data to a JSON file, starts the window's script on it and waits up to
 * ten seconds for its "ready" line. Callers then check the offered types with offersEvery.
 */
#include "wayland/support/ClipboardWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include <glib.h>

namespace waylandtest {

std::unique_ptr<testsupport::Subprocess> startClipboardWindow(const ClipboardTypes& types, double answerSeconds) {
  std::string json = "{";
  for (const auto& [type, data] : types) {
    // The data may be any bytes, which a JSON string cannot hold, so it travels as base64.
    gchar* encoded = g_base64_encode(data.data(), data.size());
    json += (json.size() > 1 ? ",\"" : "\"") + type + "\":\"" + encoded + "\"";
    g_free(encoded);
  }
  json += "}";
  std::string file = testing::TempDir() + "clipboard-types.json";
  std::ofstream(file) << json;
  auto window = std::make_unique<testsupport::Subprocess>(
      std::vector<std::string>{VELIMAR_WAYLAND_TEST_APPS "/clipboard_window.py", file, std::to_string(answerSeconds)},
      std::vector<std::string>{"GDK_BACKEND=wayland"});
  if (window->readLine(std::chrono::seconds(10)) != "ready") return nullptr;
  return window;
}

bool offersEvery(const std::vector<std::string>& offered, const ClipboardTypes& types) {
  return std::ranges::all_of(
      types, [&](const auto& type) { return std::ranges::find(offered, type.first) != offered.end(); });
}

}  // namespace waylandtest
