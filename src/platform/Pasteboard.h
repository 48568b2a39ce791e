#pragma once
// The general pasteboard: items of typed data and a change count that moves
// whenever anybody writes to it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using Bytes = std::vector<std::uint8_t>;

// The plain-text type; its data is UTF-8.
inline constexpr std::string_view kPasteboardTypeString = "public.utf8-plain-text";

class PasteboardItem {
 public:
  virtual ~PasteboardItem() = default;
  virtual std::vector<std::string> types() const = 0;
  virtual std::optional<Bytes> dataForType(const std::string& type) const = 0;
};

// An item to write: its types in order, each with its bytes.
struct PasteboardItemData {
  std::vector<std::pair<std::string, Bytes>> entries;

  void setData(Bytes data, std::string type) { entries.emplace_back(std::move(type), std::move(data)); }
  void setString(std::string_view utf8, std::string type) { setData(Bytes(utf8.begin(), utf8.end()), std::move(type)); }
  friend bool operator==(const PasteboardItemData&, const PasteboardItemData&) = default;
};

class Pasteboard {
 public:
  virtual ~Pasteboard() = default;
  virtual std::int64_t changeCount() = 0;
  // Absent when the pasteboard cannot be read.
  virtual std::optional<std::vector<std::shared_ptr<const PasteboardItem>>> pasteboardItems() = 0;
  virtual void clearContents() = 0;
  virtual bool writeObjects(const std::vector<PasteboardItemData>& items) = 0;
  // The process is about to exit: a backend whose pasteboard content lives in
  // its owner's process hands it on here.
  virtual void prepareForExit() {}
};

}  // namespace platform
