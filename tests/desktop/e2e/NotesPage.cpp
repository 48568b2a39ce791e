#include "NotesPage.h"

#include <cctype>
#include <cstdio>

namespace e2e {

namespace {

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

}  // namespace e2e
