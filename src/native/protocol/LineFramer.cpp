#include "native/protocol/LineFramer.h"

#include <simdjson.h>

#include "base/text/Text.h"

namespace native {

// Replacing ill-formed bytes never makes a line shorter, so once more than
// the limit (and a carriage return) has arrived the line is too long whatever
// follows, and the rest of it is dropped as it comes.
void LineFramer::append(std::string_view piece) {
  if (overflow_) return;
  if (pending_.size() + piece.size() > maxLineBytes + 1) {
    overflow_ = true;
    pending_.clear();
    return;
  }
  pending_.append(piece);
}

bool LineFramer::prepare(bool endedByLineFeed) {
  if (overflow_) return false;
  std::string_view bytes = pending_;
  if (endedByLineFeed && !bytes.empty() && bytes.back() == '\r') bytes.remove_suffix(1);
  if (simdjson::validate_utf8(bytes.data(), bytes.size())) {
    line_.assign(bytes);
  } else {
    line_ = base::toUtf8(base::fromUtf8(bytes));
  }
  return line_.size() <= maxLineBytes;
}

}  // namespace native
