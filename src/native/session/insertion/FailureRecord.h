#pragma once
// The failure record of an insertion: the error code, and a detail record
// naming the test that refused, with what was observed.

#include <string>

#include "native/protocol/Message.h"
#include "native/session/Failure.h"

namespace native {

// {"error", "detail"}, the detail naming the application and the field's role.
Message insertionFailure(const Error& error, const std::string& app, const std::string& role);

}  // namespace native
