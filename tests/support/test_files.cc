/*
 * Keeps test files and environment variables in UTF-8: the file helpers open paths through u8path
 * in binary mode, and ScopedEnvironment saves each variable's value from before its first change,
 * so that its destructor puts every variable it touched back, set or unset.
 */
#include "tests/support/test_files.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

// Each name in saved_ is restored once, to the value it had before it was first changed; a saved
// value of none unsets it.
ScopedEnvironment::~ScopedEnvironment() {
  for (const auto& saved : saved_)
    Apply(saved.first, saved.second);
}

void ScopedEnvironment::Set(const std::string& name, const std::string& value) {
  Remember(name);
  Apply(name, value);
}

void ScopedEnvironment::Unset(const std::string& name) {
  Remember(name);
  Apply(name, std::nullopt);
}

// Only the first change of a name records its value, so after two Sets of one name the restore
// still gives the value from before both.
void ScopedEnvironment::Remember(const std::string& name) {
  if (saved_.count(name))
    return;
  saved_[name] = Value(name);
}

// Paths are UTF-8; Windows would read a narrow one in its ANSI code page.
void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream(std::filesystem::u8path(path), std::ios::binary) << content;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream file(std::filesystem::u8path(path));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);)
    lines.push_back(line);
  return lines;
}

bool FileExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::vector<UnreadableWorld> MakeUnreadableWorlds(const TempDir& dir) {
  std::vector<UnreadableWorld> worlds;
#ifndef _WIN32
  // The FIFO and the symlink to it are listed only when both were made.
  if (mkfifo(dir.File("fifo").c_str(), 0600) == 0 &&
      symlink(dir.File("fifo").c_str(), dir.File("link-to-fifo").c_str()) == 0) {
    worlds.push_back({dir.File("fifo"), "is not a regular file"});
    worlds.push_back({dir.File("link-to-fifo"), "is not a regular file"});
  }
  worlds.push_back({"/dev/zero", "is not a regular file"});
#endif
  if (MakeDirectory(dir.File("directory")))
    worlds.push_back({dir.File("directory"), "is not a regular file"});
  WriteFile(dir.File("huge"), "{}");
  // (64 << 20) + 1 is 67108865 bytes, one past 64 MiB; the file is listed only when truncate grows
  // it to that size.
  if (truncate(dir.File("huge").c_str(), (64 << 20) + 1) == 0)
    worlds.push_back({dir.File("huge"), "cannot be read: File too large"});
  return worlds;
}
