#include "platform/sim/SimPasteboard.h"

namespace sim {

// A read handle on one item as it was; once the board changes it yields no data.
class SimPasteboard::ItemView final : public platform::PasteboardItem {
 public:
  ItemView(SimPasteboard& board, Item item) : board_(board), item_(std::move(item)), count_(board.changeCount_) {}

  std::vector<std::string> types() const override {
    std::vector<std::string> types;
    for (const auto& [type, data] : item_.entries) types.push_back(type);
    return types;
  }
  std::optional<platform::Bytes> dataForType(const std::string& type) const override {
    if (board_.beforeRead) board_.beforeRead();
    if (board_.changeCount_ != count_ || board_.missingData.contains(type)) return std::nullopt;
    std::optional<platform::Bytes> found;
    for (const auto& [name, data] : item_.entries) {
      if (name == type) found = data;
    }
    return found;
  }

 private:
  SimPasteboard& board_;
  Item item_;
  std::int64_t count_;
};

std::optional<std::vector<std::shared_ptr<const platform::PasteboardItem>>> SimPasteboard::pasteboardItems() {
  if (unreadable) return std::nullopt;
  std::vector<std::shared_ptr<const platform::PasteboardItem>> views;
  for (const Item& item : items_) views.push_back(std::make_shared<ItemView>(*this, item));
  return views;
}

void SimPasteboard::clearContents() {
  items_.clear();
  ++changeCount_;
}

bool SimPasteboard::writeObjects(const std::vector<Item>& items) {
  if (writesFail) return false;
  if (nextWritesFail > 0) {
    --nextWritesFail;
    return false;
  }
  items_.insert(items_.end(), items.begin(), items.end());
  ++writeCount;
  return true;
}

void SimPasteboard::externalWrite(std::vector<Item> items) {
  items_ = std::move(items);
  ++changeCount_;
}

void SimPasteboard::externalWriteString(std::string_view utf8) {
  Item item;
  item.setString(utf8, std::string(platform::kPasteboardTypeString));
  externalWrite({item});
}

std::optional<std::string> SimPasteboard::string() const {
  for (const Item& item : items_) {
    for (const auto& [type, data] : item.entries) {
      if (type == platform::kPasteboardTypeString) return std::string(data.begin(), data.end());
    }
  }
  return std::nullopt;
}

}  // namespace sim
