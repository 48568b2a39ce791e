/*
 * Maps receipts to fixed names and back, with the reverse search comparing against text() so that
 * each spelling stands in one place.
 */
#include "core/insertion/InsertionReceipt.h"

#include <utility>

namespace core {

std::string_view text(InsertionReceipt receipt) {
  switch (receipt) {
    case InsertionReceipt::valueVerified:
      return "valueVerified";
    case InsertionReceipt::pasteDispatched:
      return "pasteDispatched";
  }
  std::unreachable();
}

std::optional<InsertionReceipt> insertionReceiptFromText(std::string_view name) {
  // A receipt left out of this list would not read back: its name gives nullopt.
  for (InsertionReceipt receipt : {InsertionReceipt::valueVerified, InsertionReceipt::pasteDispatched})
    if (text(receipt) == name) return receipt;
  return std::nullopt;
}

}  // namespace core
