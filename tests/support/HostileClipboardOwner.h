#pragma once
// A clipboard owner in a child process that answers as slowly as it is
// told: each data target late, or in increments (INCR) that trickle. It
// stands for a busy or hostile application that the program reads the
// clipboard of before a paste.

#include <cstddef>

#include "support/ForkedClient.h"

namespace testsupport {

class HostileClipboardOwner {
 public:
  struct Behaviour {
    int targets = 1;             // data targets offered: "data-0", "data-1", ...
    std::size_t bytes = 16;      // bytes of each
    double answerDelay = 0;      // seconds before each data answer
    std::size_t chunkBytes = 0;  // > 0: sent in increments of this size
    double chunkDelay = 0;       // seconds before each increment
  };
  explicit HostileClipboardOwner(const Behaviour& behaviour);

  // It owns CLIPBOARD.
  bool ready() const { return child_.ready(); }

 private:
  ForkedClient child_;
};

}  // namespace testsupport
