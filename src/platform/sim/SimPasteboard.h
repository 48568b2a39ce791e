#pragma once
// A pasteboard that other applications can write to at any moment, and that
// a test can make fail.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"

namespace sim {

class SimPasteboard final : public platform::Pasteboard {
 public:
  using Item = platform::PasteboardItemData;

  // platform::Pasteboard
  std::int64_t changeCount() override { return changeCount_; }
  std::optional<std::vector<std::shared_ptr<const platform::PasteboardItem>>> pasteboardItems() override;
  void clearContents() override;
  bool writeObjects(const std::vector<Item>& items) override;

  // Another application copies something.
  void externalWrite(std::vector<Item> items);
  void externalWriteString(std::string_view utf8);
  const std::vector<Item>& items() const { return items_; }
  // The plain string of the first item that has one.
  std::optional<std::string> string() const;

  // Failures.
  bool unreadable = false;              // pasteboardItems() gives nothing
  std::set<std::string> missingData;    // dataForType of these types gives nothing
  bool writesFail = false;              // writeObjects says no
  int nextWritesFail = 0;               // so many of the next writes say no
  // Runs before every dataForType, to change the board mid-copy.
  std::function<void()> beforeRead;

  int writeCount = 0;

 private:
  class ItemView;
  std::vector<Item> items_;
  std::int64_t changeCount_ = 0;
};

}  // namespace sim
