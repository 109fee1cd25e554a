// Bytes written as lowercase hexadecimal digits, two for each byte.
#ifndef WNCTL_PLATFORM_HEX_H_
#define WNCTL_PLATFORM_HEX_H_

#include <stddef.h>

#include <string>

// Appends the two digits of each of the `size` bytes, high half first.
void AppendHex(const unsigned char* bytes, size_t size, std::string* text);

// The digits of the bytes: twice as many characters as bytes.
std::string HexText(const unsigned char* bytes, size_t size);

#endif  // WNCTL_PLATFORM_HEX_H_
