#pragma once
// A set of virtual key codes that costs no allocation for the codes a
// keyboard has; any other code goes to a small overflow list.

#include <bitset>
#include <cstdint>
#include <vector>

namespace core {

class KeySet {
 public:
  static constexpr std::int64_t directCodes = 128;

  // Whether the code was added (false when it was there already).
  bool insert(std::int64_t code) {
    if (!direct(code)) return insertOverflow(code);
    bool had = bits_.test(static_cast<std::size_t>(code));
    bits_.set(static_cast<std::size_t>(code));
    return !had;
  }
  // Whether the code was there.
  bool erase(std::int64_t code) {
    if (!direct(code)) return eraseOverflow(code);
    bool had = bits_.test(static_cast<std::size_t>(code));
    bits_.reset(static_cast<std::size_t>(code));
    return had;
  }
  bool contains(std::int64_t code) const {
    if (!direct(code)) return containsOverflow(code);
    return bits_.test(static_cast<std::size_t>(code));
  }
  bool empty() const { return bits_.none() && overflow_.empty(); }
  void clear() {
    bits_.reset();
    overflow_.clear();
  }

 private:
  static bool direct(std::int64_t code) { return code >= 0 && code < directCodes; }
  // Out of line, so that the direct path stays small enough to inline.
  bool insertOverflow(std::int64_t code);
  bool eraseOverflow(std::int64_t code);
  bool containsOverflow(std::int64_t code) const;

  std::bitset<directCodes> bits_;
  std::vector<std::int64_t> overflow_;
};

}  // namespace core
