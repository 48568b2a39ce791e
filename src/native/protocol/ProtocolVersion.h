#pragma once
// The version of the wire protocol: raised when a change to the lines could
// break a host written against the previous one (a method, key or event
// removed or given another meaning). Additions keep it.

namespace native {

inline constexpr int protocolVersion = 1;

}  // namespace native
