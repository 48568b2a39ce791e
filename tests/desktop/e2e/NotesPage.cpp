#include "NotesPage.h"

#include <cctype>
#include <cstdio>
#include <thread>

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

std::string percentEncoded(const std::string& text) {
  std::string encoded;
  for (unsigned char c : text) {
    if (std::isalnum(c) != 0) {
      encoded.push_back(static_cast<char>(c));
    } else {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", c);
      encoded += escape;
    }
  }
  return encoded;
}

std::string titleFor(const std::string& value) { return "notes:" + Json(value).dump(); }

}  // namespace

std::string notesPage(const std::string& value, std::optional<std::pair<int, int>> selection) {
  std::string page = "notes.html?value=" + percentEncoded(value);
  if (selection) page += "&start=" + std::to_string(selection->first) + "&end=" + std::to_string(selection->second);
  return page;
}

::testing::AssertionResult notesShows(pid_t browser, const std::string& value, std::chrono::milliseconds timeout) {
  if (waitForActiveWindow(browser, titleFor(value), timeout)) return ::testing::AssertionSuccess();
  std::optional<ActiveWindow> window = activeWindow();
  return ::testing::AssertionFailure() << "the page shows " << (window ? window->title : "no window")
                                       << " instead of " << titleFor(value);
}

Json captureWhenShown(testsupport::NativeSession& native) {
  auto deadline = Clock::now() + std::chrono::seconds(30);
  Json reply;
  do {
    reply = native.request({{"method", "capture"}});
    if (reply.value("ok", false)) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (Clock::now() < deadline);
  return reply;
}

}  // namespace e2e
