#pragma once
// The whole program on the Wayland test desktop, driven like its host
// drives it, and what the tests of it share: giving a window the focus the
// way the user does (sway's focus command), and one word for an insert's
// outcome.

#include <string>

#include "support/NativeSession.h"

namespace waylande2e {

using testsupport::Json;

// The program under test, with the test desktop's environment.
testsupport::NativeSession startNative(bool captureStandardError = false);

// Whether sway shows pid's window focused; waits a while (seconds) for it.
bool focused(int pid, double seconds = 10);

// An insert reply in one word: its "verification", or "error/check" for a refusal.
std::string outcomeOf(const Json& reply);

// capture, then insert text into what it took; the insert's reply (or the
// failed capture's).
Json captureAndInsert(testsupport::NativeSession& native, const std::string& text);

}  // namespace waylande2e
