/*
 * Turns bytes into lowercase hex text, two digits per byte.
 */
#include "platform/hex.h"

void AppendHex(const unsigned char* bytes, size_t size, std::string* text) {
  static const char kDigits[] = "0123456789abcdef";
  for (size_t i = 0; i < size; ++i) {
    // High half first: 0xA5 gives 'a', then '5'.
    text->push_back(kDigits[bytes[i] >> 4]);
    text->push_back(kDigits[bytes[i] & 0x0F]);
  }
}

std::string HexText(const unsigned char* bytes, size_t size) {
  std::string text;
  text.reserve(2 * size);
  AppendHex(bytes, size, &text);
  return text;
}
