#pragma once
// Helper threads that share out the rows of one picture (its scaling, its
// encoding): work that takes milliseconds on one core, for which starting
// threads each time would cost a good part of what they save.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace base {

class RowBands {
 public:
  // As many bands at once as the machine has cores, up to most.
  explicit RowBands(int most);
  ~RowBands();
  RowBands(const RowBands&) = delete;
  RowBands& operator=(const RowBands&) = delete;

  // Calls work(begin, end) for bands that cover [0, rows), each of at least
  // fewest rows where there are enough, the first band on the calling
  // thread; returns when all are done. One caller at a time.
  void run(int rows, int fewest, const std::function<void(int begin, int end)>& work);
  // The most bands run works on at once.
  int concurrency() const { return static_cast<int>(helpers_.size()) + 1; }

 private:
  void serve(int helper);

  std::mutex lock_;
  std::condition_variable start_, finished_;
  const std::function<void(int, int)>* work_ = nullptr;
  int rows_ = 0, bands_ = 0, round_ = 0, busy_ = 0;
  bool stopping_ = false;
  std::vector<std::jthread> helpers_;
};

}  // namespace base
