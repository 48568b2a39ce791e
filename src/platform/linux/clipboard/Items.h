#pragma once
// The one item of the clipboard. Like any pasteboard item it is a read
// handle on the clipboard as it was when listed: once the change count has
// moved it yields no data.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Pasteboard.h"
#include "platform/linux/clipboard/ClipboardClient.h"
#include "platform/linux/clipboard/Owner.h"

namespace linuxdesktop::clipboard {

// Another client's selection: each type is converted when asked for, until
// the deadline of the snapshot that listed it.
class ForeignItem final : public platform::PasteboardItem {
 public:
  ForeignItem(std::weak_ptr<ClipboardClient> client, std::int64_t count, std::vector<std::string> types,
              double deadline)
      : client_(std::move(client)), count_(count), types_(std::move(types)), deadline_(deadline) {}

  std::vector<std::string> types() const override { return types_; }
  std::optional<platform::Bytes> dataForType(const std::string& type) const override;

 private:
  std::weak_ptr<ClipboardClient> client_;
  std::int64_t count_;
  std::vector<std::string> types_;
  double deadline_;
};

// What we own, answered from memory.
class OwnItem final : public platform::PasteboardItem {
 public:
  OwnItem(std::weak_ptr<ClipboardClient> client, std::int64_t count, std::shared_ptr<const Content> content)
      : client_(std::move(client)), count_(count), content_(std::move(content)) {}

  std::vector<std::string> types() const override;
  std::optional<platform::Bytes> dataForType(const std::string& type) const override;

 private:
  std::weak_ptr<ClipboardClient> client_;
  std::int64_t count_;
  std::shared_ptr<const Content> content_;
};

}  // namespace linuxdesktop::clipboard
