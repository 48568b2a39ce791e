/*
 * Waits for the browser's active window to bear the title made from the expected value; on timeout
 * it reads the active window again for the failure message.
 */
#include "NotesPage.h"

namespace e2e {

::testing::AssertionResult notesShows(pid_t browser, const std::string& value, std::chrono::milliseconds timeout) {
  if (waitForActiveWindow(browser, testsupport::notesTitle(value), timeout)) return ::testing::AssertionSuccess();
  std::optional<ActiveWindow> window = activeWindow();
  return ::testing::AssertionFailure() << "the page shows " << (window ? window->title : "no window")
                                       << " instead of " << testsupport::notesTitle(value);
}

}  // namespace e2e
