/*
 * Splits rows among helper threads that sleep between rounds. run publishes a round under lock_,
 * wakes the helpers, works on the first band itself and waits until busy_ falls to zero; serve
 * notices the new round_ and works with the lock released.
 */
#include "base/threads/RowBands.h"

#include <algorithm>

namespace base {

RowBands::RowBands(int most) {
  // hardware_concurrency may return 0; the clamp then leaves one core and no helpers.
  int cores = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, std::max(most, 1));
  for (int helper = 1; helper < cores; ++helper) helpers_.emplace_back([this, helper] { serve(helper); });
}

RowBands::~RowBands() {
  {
    std::lock_guard guard(lock_);
    stopping_ = true;
  }
  start_.notify_all();
  helpers_.clear();  // joins
}

void RowBands::run(int rows, int fewest, const std::function<void(int begin, int end)>& work) {
  // With 100 rows, fewest 30 and three helpers there are 3 bands: 0 to 33, 33 to 66 and 66 to 100.
  const int bands = std::clamp(rows / std::max(fewest, 1), 1, static_cast<int>(helpers_.size()) + 1);
  if (bands == 1) return work(0, rows);
  {
    std::lock_guard guard(lock_);
    work_ = &work;
    rows_ = rows;
    bands_ = bands;
    busy_ = bands - 1;
    ++round_;
  }
  start_.notify_all();
  work(0, rows / bands);
  std::unique_lock guard(lock_);
  finished_.wait(guard, [&] { return busy_ == 0; });
  work_ = nullptr;
}

// Helper number helper takes band number helper of each round it has a band in.
void RowBands::serve(int helper) {
  int seen = 0;
  std::unique_lock guard(lock_);
  for (;;) {
    start_.wait(guard, [&] { return stopping_ || round_ != seen; });
    if (stopping_) return;
    seen = round_;
    // busy_ does not count this helper, so it must not decrement it.
    if (helper >= bands_) continue;
    const auto& work = *work_;
    int begin = rows_ * helper / bands_, end = rows_ * (helper + 1) / bands_;
    guard.unlock();
    work(begin, end);
    guard.lock();
    if (--busy_ == 0) finished_.notify_one();
  }
}

}  // namespace base
