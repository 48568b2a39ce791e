#pragma once
// The two kinds of a successful insertion.

#include <optional>
#include <string_view>

namespace core {

enum class InsertionReceipt { valueVerified, pasteDispatched };

std::string_view text(InsertionReceipt receipt);
std::optional<InsertionReceipt> insertionReceiptFromText(std::string_view text);

}  // namespace core
