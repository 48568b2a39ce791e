#pragma once
// A pasteboard that other applications can write to at any moment, and that
// a test can make fail. Applications paste by reading it as a process
// (stringFor), so it sees who reads our content and can keep it for one
// process, as the X11 clipboard does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/MainLoop.h"
#include "platform/Pasteboard.h"

namespace sim {

class SimPasteboard final : public platform::Pasteboard {
 public:
  using Item = platform::PasteboardItemData;

  // The clock of kept content's time limit; without one, kept content never expires.
  explicit SimPasteboard(platform::MainLoop* clock = nullptr) : clock_(clock) {}

  // platform::Pasteboard
  std::int64_t changeCount() override { return changeCount_; }
  std::optional<std::vector<std::shared_ptr<const platform::PasteboardItem>>> pasteboardItems() override;
  void clearContents() override;
  bool writeObjects(const std::vector<Item>& items) override;
  bool putBack(const std::vector<Item>& items, const std::optional<Keep>& keep) override;
  platform::PasteFetch fetchBy(platform::Pid recipient) override;

  // Another application copies something. A slow one answers each read of
  // its data that late: the clock moves on meanwhile, as a real owner keeps
  // us waiting, up to the snapshot's deadline.
  void externalWrite(std::vector<Item> items, double answerSeconds = 0);
  void externalWriteString(std::string_view utf8);
  const std::vector<Item>& items() const { return items_; }
  // The plain string of the first item that has one.
  std::optional<std::string> string() const;
  // What process reader gets when it pastes type: what is kept for it, or
  // else the pasteboard's; absent when nothing has that type.
  std::optional<platform::Bytes> dataFor(platform::Pid reader, const std::string& type);
  std::optional<std::string> stringFor(platform::Pid reader);
  // The types offered to reader; asking does not count as having pasted.
  std::vector<std::string> typesFor(platform::Pid reader);

  // A listing's data is read within this long, as on the real desktop.
  static constexpr double snapshotSeconds = 2;

  // Failures.
  bool unreadable = false;              // pasteboardItems() gives nothing
  std::set<std::string> missingData;    // dataForType of these types gives nothing
  bool writesFail = false;              // writeObjects says no
  bool tellsReadersApart = true;        // without, nothing can be kept for one reader
  int nextWritesFail = 0;               // so many of the next writes say no
  // Runs before every dataForType, to change the board mid-copy.
  std::function<void()> beforeRead;

  int writeCount = 0;

 private:
  class ItemView;
  // Our content, kept for one process until it has read it.
  struct Kept {
    platform::Pid pid;
    std::vector<Item> items;
    std::optional<double> until;
    bool fetched = false;
    bool overwritten = false;  // somebody wrote again before it was read
  };
  bool keeps(platform::Pid reader);
  void wrote();

  platform::MainLoop* clock_;
  std::vector<Item> items_;
  double answerSeconds_ = 0;
  std::int64_t changeCount_ = 0;
  bool ours_ = false;                     // the content is what we wrote
  std::set<platform::Pid> fetchedBy_;     // processes that read it since we wrote it
  std::optional<Kept> kept_;
};

}  // namespace sim
