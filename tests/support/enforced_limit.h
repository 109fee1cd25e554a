// Whether this system holds a process to a resource limit once it is set:
// a user-mode emulator (qemu-i386) accepts setrlimit(RLIMIT_AS) and enforces
// nothing. POSIX's; Windows has no such limits.
#ifndef WNCTL_TESTS_SUPPORT_ENFORCED_LIMIT_H_
#define WNCTL_TESTS_SUPPORT_ENFORCED_LIMIT_H_

#include <string>

// Empty when a forked child that sets a small limit of `resource`
// (RLIMIT_AS, RLIMIT_FSIZE or RLIMIT_NPROC) is refused what goes beyond it;
// otherwise why not, in one line, for a test that relies on it to skip with.
// Root is held to no process limit: as root the child first becomes a user
// that has no other process, as the tests run the program under one.
std::string UnenforcedLimit(int resource);

#endif  // WNCTL_TESTS_SUPPORT_ENFORCED_LIMIT_H_
