/*
 * Pins the exact spelling of each receipt's text form and checks that parsing reverses it, is
 * case-sensitive, and gives nullopt for unknown or empty text.
 */
#include "core/insertion/InsertionReceipt.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(InsertionReceipt, TextFormsRoundTrip) {
  EXPECT_EQ(text(InsertionReceipt::valueVerified), "valueVerified");
  EXPECT_EQ(text(InsertionReceipt::pasteDispatched), "pasteDispatched");
  for (auto receipt : {InsertionReceipt::valueVerified, InsertionReceipt::pasteDispatched})
    EXPECT_EQ(insertionReceiptFromText(text(receipt)), receipt);
  EXPECT_EQ(insertionReceiptFromText("valueverified"), std::nullopt);
  EXPECT_EQ(insertionReceiptFromText(""), std::nullopt);
}

}  // namespace
}  // namespace core
