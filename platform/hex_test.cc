#include "platform/hex.h"

#include <gtest/gtest.h>

namespace {

// Each half of a byte is a digit of its own: the zeros that lead a byte or
// a half are kept, and the letters are lowercase.
TEST(HexTest, TwoLowercaseDigitsForEachByte) {
  const unsigned char bytes[] = {0x00, 0x01, 0x0A, 0x10, 0x7F, 0x80, 0xA5, 0xFF};
  EXPECT_EQ("", HexText(bytes, 0));
  EXPECT_EQ("00010a107f80a5ff", HexText(bytes, sizeof bytes));
}

TEST(HexTest, AppendsAfterWhatIsThere) {
  const unsigned char byte = 0x1F;
  std::string text = "\\x";
  AppendHex(&byte, 1, &text);
  EXPECT_EQ("\\x1f", text);
}

}  // namespace
