#include "platform/console_input.h"

#include <functional>

namespace {

// The white space of the "C" locale.
bool IsWhiteSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Hands the bytes of standard input to `take`, in order, until it returns
// false or the input ends.
void ReadInputBytes(const std::function<bool(char)>& take) {
  std::unique_ptr<InputBytes> input = OpenStandardInput();
  char c;
  while (input->Next(&c) && take(c)) {
  }
}

}  // namespace

std::string ReadInputWord() {
  std::string word;
  ReadInputBytes([&word](char c) {
    if (!IsWhiteSpace(c)) {
      word += c;
      return true;
    }
    // White space before the word is skipped; after it, it ends the word.
    return word.empty();
  });
  return word;
}
