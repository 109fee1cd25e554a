/*
 * Compares strings byte by byte with only A-Z lowered, so the locale never changes the result.
 */
#include "platform/ascii_case.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  // Unequal lengths fail before any byte is read.
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i]))
      return false;
  }
  return true;
}
