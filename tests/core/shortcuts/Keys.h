#pragma once
// The flags word bits and virtual key codes the shortcut tests press.

#include <cstdint>

namespace bit {
inline constexpr std::uint64_t leftControl = 0x1;
inline constexpr std::uint64_t leftShift = 0x2;
inline constexpr std::uint64_t rightShift = 0x4;
inline constexpr std::uint64_t leftCommand = 0x8;
inline constexpr std::uint64_t rightCommand = 0x10;
inline constexpr std::uint64_t leftOption = 0x20;
inline constexpr std::uint64_t rightOption = 0x40;
inline constexpr std::uint64_t rightControl = 0x2000;
inline constexpr std::uint64_t fn = 0x800000;
// Outside the modifier mask: a reserved bit, and the side-independent Command and caps lock.
inline constexpr std::uint64_t reserved = 0x100;
inline constexpr std::uint64_t anyCommand = 0x100000;
inline constexpr std::uint64_t capsLock = 0x10000;
}  // namespace bit

namespace key {
inline constexpr std::int64_t a = 0;
inline constexpr std::int64_t v = 9;
inline constexpr std::int64_t k = 40;
inline constexpr std::int64_t space = 49;
inline constexpr std::int64_t escape = 53;
inline constexpr std::int64_t f1 = 122;
inline constexpr std::int64_t leftArrow = 123;
inline constexpr std::int64_t rightCommand = 54;
inline constexpr std::int64_t leftCommand = 55;
inline constexpr std::int64_t leftShift = 56;
inline constexpr std::int64_t leftOption = 58;
inline constexpr std::int64_t leftControl = 59;
inline constexpr std::int64_t rightControl = 62;
inline constexpr std::int64_t fn = 63;
}  // namespace key
