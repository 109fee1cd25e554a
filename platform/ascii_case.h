// Texts compared with A-Z and a-z taken as the same letters: e-mail
// addresses and other protocol words, whatever the locale says.
#ifndef WNCTL_PLATFORM_ASCII_CASE_H_
#define WNCTL_PLATFORM_ASCII_CASE_H_

#include <string>

// Equal lengths and equal bytes once A-Z are lowered; no other byte is
// folded, whatever the locale.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

#endif  // WNCTL_PLATFORM_ASCII_CASE_H_
