/*
 * Platform-neutral path helpers (root length, parent, base name), the temporary file's name, and
 * two loops that platform code feeds with its own read and write calls. `ReadUpTo` gathers chunks
 * until end of file or a byte limit, and `WriteAll` repeats short writes. The lock messages and
 * the 64 MiB size limit are shared with the platform files.
 */
#include "wirenest/standin/files.h"

#include <utility>

namespace standin {

namespace {

#ifdef _WIN32
const char kSeparators[] = "/\\";
#else
const char kSeparators[] = "/";
#endif

template <typename Char>
bool IsSeparator(Char c) {
#ifdef _WIN32
  return c == '/' || c == '\\';
#else
  return c == '/';
#endif
}

// Windows examples: "C:\x" gives 3, "\\srv\share\x" gives 12 (two names past the leading pair),
// and "\\?\UNC\srv\share\x" gives 18. Elsewhere, only a leading "/" counts, giving 1.
template <typename Char>
size_t RootLengthOf(const std::basic_string<Char>& path) {
#ifdef _WIN32
  // Where the name that starts at `start` ends, its separator included.
  auto name_end = [&path](size_t start) {
    while (start < path.size() && !IsSeparator(path[start]))
      ++start;
    return start < path.size() ? start + 1 : start;
  };
  // "UNC", in any case, as the name ending at `end`.
  auto is_unc = [&path](size_t end) {
    // The name must be three characters long, not counting a trailing separator. `| 0x20`
    // lowercases ASCII letters, so "Unc" matches too.
    if (end - 4 - (IsSeparator(path[end - 1]) ? 1 : 0) != 3)
      return false;
    for (size_t i = 0; i < 3; ++i)
      if ((path[4 + i] | 0x20) != "unc"[i])
        return false;
    return true;
  };
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    // The device namespace: a volume ("C:", "Volume{...}"), a device, or UNC
    // and a share.
    if (path.size() >= 4 && (path[2] == '?' || path[2] == '.') && IsSeparator(path[3])) {
      const size_t volume_end = name_end(4);
      return is_unc(volume_end) ? name_end(name_end(volume_end)) : volume_end;
    }
    return name_end(name_end(2));
  }
  if (path.size() >= 3 && path[1] == ':' && IsSeparator(path[2]))
    return 3;
#endif
  return !path.empty() && IsSeparator(path[0]) ? 1 : 0;
}

}  // namespace

const size_t kLargestWorldFile = 64 << 20;
const char kLockedElsewhere[] = "stayed locked by another process";
const char kCannotBeLocked[] = "cannot be locked";

size_t RootLength(const std::string& path) { return RootLengthOf(path); }

#ifdef _WIN32
size_t RootLength(const std::wstring& path) { return RootLengthOf(path); }
#endif

std::string ParentDirectory(const std::string& path) {
  size_t separator = path.find_last_of(kSeparators);
  if (separator == std::string::npos)
    return ".";
  const size_t root = RootLength(path);
  // A separator inside the root is kept: "/x" gives "/" and "C:\x" gives "C:\", while "a/b" gives
  // "a".
  return path.substr(0, separator < root ? root : separator);
}

std::string BaseName(const std::string& path) {
  size_t separator = path.find_last_of(kSeparators);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string TemporaryName(const std::string& name) {
  // Saves happen under the lock: one name serves, and one left by a save cut
  // short is stale.
  return name + ".tmp";
}

BoundedRead ReadUpTo(size_t limit, std::string* text,
                     const std::function<long long(char*, size_t)>& read_some) {
  std::string content;
  char buffer[65536];
  for (;;) {
    const long long n = read_some(buffer, sizeof buffer);
    if (n < 0)
      return BoundedRead::kFailed;
    if (n == 0)
      break;
    // Subtracting first cannot overflow, and `content.size()` never exceeds `limit`. A file that
    // grows past the limit while being read is refused here.
    if (static_cast<unsigned long long>(n) > limit - content.size())
      return BoundedRead::kTooLarge;
    content.append(buffer, static_cast<size_t>(n));
  }
  *text = std::move(content);
  return BoundedRead::kRead;
}

bool WriteAll(const std::string& text,
              const std::function<long long(const char*, size_t)>& write_some) {
  size_t written = 0;
  while (written < text.size()) {
    const long long n = write_some(text.data() + written, text.size() - written);
    // A write that returns zero counts as a failure, so the loop cannot spin forever.
    if (n <= 0)
      return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

}  // namespace standin
