#include "wirenest/standin/files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.h"
#include "tests/support/test_files.h"

namespace standin {
namespace {

const char kVariable[] = "WIRENEST_STATE";

#ifdef _WIN32
const char kNoSymbolicLinks[] =
    "symbolic links: Windows makes them only with a privilege, and Wine's are no reparse points";
#else
const uid_t kUser = 65534;
const std::chrono::milliseconds kPatience(100);

struct stat Info(const std::string& path) {
  struct stat info = {};
  lstat(path.c_str(), &info);
  return info;
}

std::set<std::string> Names(const std::string& path) {
  std::set<std::string> names;
  if (DIR* dir = opendir(path.c_str())) {
    while (dirent* entry = readdir(dir))
      names.insert(entry->d_name);
    closedir(dir);
  }
  names.erase(".");
  names.erase("..");
  return names;
}
#endif

// A folder of the path is swapped for a link to another folder between two
// steps of a run: what the run makes still lands in the folder it opened,
// and the other folder stays as it was.
TEST(FolderTest, WhatIsMadeLandsInTheFolderOpenedWhateverItsPathNamesLater) {
#ifdef _WIN32
  GTEST_SKIP() << "a folder of the path swapped for a symbolic link is POSIX's";
#else
  TempDir dir;
  const std::string home = dir.File("home");
  const std::string other = dir.File("other");
  ASSERT_EQ(0, mkdir(home.c_str(), 0755));
  ASSERT_EQ(0, mkdir((home + "/state").c_str(), 0755));
  ASSERT_EQ(0, mkdir(other.c_str(), 0700));
  ASSERT_EQ(0, mkdir((other + "/wirenest").c_str(), 0700));
  WriteFile(other + "/wirenest/world.json", "other's");

  Folder folder(kVariable);
  std::string error;
  ASSERT_TRUE(folder.Open(home + "/state/wirenest", true, &error)) << error;
  ASSERT_EQ(0, rename((home + "/state").c_str(), (home + "/moved").c_str()));
  ASSERT_EQ(0, symlink(other.c_str(), (home + "/state").c_str()));

  FileLock lock(folder, "world.json.lock", kPatience);
  EXPECT_TRUE(lock.held()) << lock.error();
  ASSERT_TRUE(folder.SaveFile("world.json", "new", FileKeeps(), &error)) << error;
  std::string text;
  EXPECT_EQ(FileRead::kRead, folder.ReadRegularFile("world.json", 100, &text, nullptr, &error));
  EXPECT_EQ("new", text);

  EXPECT_EQ("new", ReadFile(home + "/moved/wirenest/world.json"));
  EXPECT_EQ((std::set<std::string>{"world.json", "world.json.lock"}),
            Names(home + "/moved/wirenest"));
  EXPECT_EQ("other's", ReadFile(other + "/wirenest/world.json"));
  EXPECT_EQ(std::set<std::string>{"world.json"}, Names(other + "/wirenest"));
#endif
}

// Links that stand in the path when it is opened are followed to find the
// folder; in the folder, a link is not followed.
TEST(FolderTest, FollowsOnlyTheLinksOnTheWayToTheFolder) {
#ifdef _WIN32
  GTEST_SKIP() << kNoSymbolicLinks;
#else
  TempDir dir;
  ASSERT_EQ(0, mkdir(dir.File("real").c_str(), 0700));
  ASSERT_EQ(0, symlink("real", dir.File("link").c_str()));
  WriteFile(dir.File("file"), "{}");
  Folder through_link(kVariable);
  std::string error;
  ASSERT_TRUE(through_link.Open(dir.File("link/made/below"), true, &error)) << error;
  EXPECT_TRUE(S_ISDIR(Info(dir.File("real/made/below")).st_mode));
  ASSERT_EQ(0, symlink(dir.File("file").c_str(), dir.File("real/made/below/state").c_str()));
  std::string text;
  EXPECT_EQ(FileRead::kFailed, through_link.ReadRegularFile("state", 100, &text, nullptr, &error));
  EXPECT_EQ("cannot be read: Too many levels of symbolic links", error);
#endif
}

// A file where a folder is to be refuses, and so does a missing folder
// that is not to be made.
TEST(FolderTest, AFileOnTheWayOrAMissingFolderRefuses) {
  TempDir dir;
  WriteFile(dir.File("file"), "{}");
  std::string error;
  Folder file(kVariable);
  EXPECT_FALSE(file.Open(dir.File("file/below"), true, &error));
#ifdef _WIN32
  // The system's own words follow.
  EXPECT_EQ(0u, error.find("cannot be written: ")) << error;
#else
  EXPECT_EQ("cannot be written: Not a directory", error);
#endif
  Folder missing(kVariable);
  EXPECT_FALSE(missing.Open(dir.File("none/below"), false, &error));
#ifdef _WIN32
  EXPECT_EQ(0u, error.find("cannot be written: ")) << error;
#else
  EXPECT_EQ("cannot be written: No such file or directory", error);
#endif
}

// As from ~/.local under "umask 177" or "umask 777": what is made is still
// the owner's to use, also for a user whom the umask denies reading the
// folder just made (root reads any).
TEST(FolderTest, WhatIsMadeUnderAStrictUmaskStaysUsable) {
#ifdef _WIN32
  GTEST_SKIP() << "the umask and file modes are POSIX's";
#else
  std::vector<uid_t> users = {geteuid()};
  if (geteuid() == 0)
    users.push_back(kUser);
  for (uid_t user : users) {
    for (mode_t mask : {0177, 0777}) {
      SCOPED_TRACE(std::to_string(user) + " " + std::to_string(mask));
      TempDir dir;
      ASSERT_EQ(0, chown(dir.path().c_str(), user, user));
      EXPECT_EQ(0, RunInChild([&] {
                  if (user != geteuid() && (setgid(user) != 0 || setuid(user) != 0))
                    return 2;
                  umask(mask);
                  Folder folder(kVariable);
                  std::string error;
                  bool made = folder.Open(dir.File("a/b/c"), true, &error) &&
                              folder.SaveFile("file", "text", FileKeeps(), &error) &&
                              FileLock(folder, "file.lock", kPatience).held();
                  return made ? 0 : 1;
                }));
      for (const char* name : {"a", "a/b", "a/b/c"})
        EXPECT_EQ(0700u, FileMode(dir.File(name))) << name;
      EXPECT_EQ(0600u, FileMode(dir.File("a/b/c/file")));
      EXPECT_EQ(0600u, FileMode(dir.File("a/b/c/file.lock")));
    }
  }
#endif
}

// Where /proc is not mounted, as in a mount namespace of its own, and under
// a umask that takes the owner's rights away, what is made is still the
// owner's to use.
TEST(FolderTest, WhatIsMadeWithoutProcStaysTheOwners) {
#ifndef __linux__
  GTEST_SKIP() << "mount namespaces are Linux's";
#else
  for (mode_t mask : {0177, 0277, 0777}) {
    SCOPED_TRACE(mask);
    TempDir dir;
    const std::string home = dir.File("home");
    ASSERT_EQ(0, mkdir(home.c_str(), 0755));
    const int kNoNamespace = 77;
    const int made = RunInChild([&] {
      if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) ||
          umount2("/proc", MNT_DETACH) != 0)
        return kNoNamespace;
      umask(mask);
      Folder folder(kVariable);
      std::string error;
      if (folder.Open(home + "/a/b", true, &error) &&
          folder.SaveFile("file", "text", FileKeeps(), &error))
        return 0;
      fprintf(stderr, "%s\n", error.c_str());
      return 1;
    });
    if (made == kNoNamespace)
      GTEST_SKIP() << "a mount namespace without /proc needs CAP_SYS_ADMIN";
    EXPECT_EQ(0, made);
    for (const char* name : {"/a", "/a/b", "/a/b/file"}) {
      SCOPED_TRACE(name);
      EXPECT_EQ(std::string(name) == "/a/b/file" ? 0600u : 0700u, FileMode(home + name));
      EXPECT_EQ(geteuid(), Info(home + name).st_uid);
    }
  }
#endif
}

// A FIFO as the call log would hold the run until a reader came, and a
// reader would get the log's lines; a device is no log either.
TEST(AppendToFileTest, RefusesWhatIsNotARegularFileWithoutWaiting) {
#ifdef _WIN32
  // Where the path names a device it is not even opened, so that a pipe's
  // server sees no client; what opens is refused by its kind.
  TempDir dir;
  const std::string pipe = "\\\\.\\pipe\\wnctl-test-" + std::to_string(GetCurrentProcessId());
  HANDLE server = CreateNamedPipeA(pipe.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED,
                                   PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(INVALID_HANDLE_VALUE, server);
  for (const std::string& path : {std::string("NUL"), std::string("CON"), std::string("COM1"), pipe,
                                  std::string("\\\\?\\NUL"), dir.path()}) {
    SCOPED_TRACE(path);
    std::string refusal;
    EXPECT_FALSE(AppendToFile(path, kVariable, "line\n", &refusal));
    EXPECT_EQ("is not a regular file", refusal);
  }
  OVERLAPPED connection = {};
  connection.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  EXPECT_FALSE(ConnectNamedPipe(server, &connection));
  if (GetLastError() == ERROR_IO_PENDING) {
    CancelIo(server);
    DWORD ignored;
    GetOverlappedResult(server, &connection, &ignored, TRUE);
  } else {
    ADD_FAILURE() << "a client came";
  }
  CloseHandle(connection.hEvent);
  CloseHandle(server);
#else
  TempDir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
  int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_LE(0, reader);
  std::string refusal;
  EXPECT_FALSE(AppendToFile(fifo, kVariable, "line\n", &refusal));
  EXPECT_EQ("is not a regular file", refusal);
  char byte;
  EXPECT_EQ(0, read(reader, &byte, 1));
  close(reader);
  for (const std::string& path : {fifo, std::string("/dev/null"), dir.path()}) {
    SCOPED_TRACE(path);
    refusal.clear();
    EXPECT_FALSE(AppendToFile(path, kVariable, "line\n", &refusal));
    EXPECT_EQ("is not a regular file", refusal);
  }
#endif
}

TEST(AppendToFileTest, RefusesASymbolicLink) {
#ifdef _WIN32
  GTEST_SKIP() << kNoSymbolicLinks;
#else
  TempDir dir;
  WriteFile(dir.File("victim"), "untouched");
  ASSERT_EQ(0, symlink(dir.File("victim").c_str(), dir.File("log").c_str()));
  std::string refusal;
  EXPECT_FALSE(AppendToFile(dir.File("log"), kVariable, "line\n", &refusal));
  EXPECT_EQ("is a symbolic link", refusal);
  EXPECT_EQ("untouched", ReadFile(dir.File("victim")));
#endif
}

// A new log is its owner's alone, whatever the umask, and stays writable,
// so that no line is lost.
TEST(AppendToFileTest, MakesTheFilePrivateAndAppendsEveryLine) {
#ifdef _WIN32
  TempDir dir;
  std::string refusal;
  EXPECT_TRUE(AppendToFile(dir.File("new"), kVariable, "line\n", &refusal));
  EXPECT_EQ("", refusal);
  EXPECT_TRUE(AppendToFile(dir.File("new"), kVariable, "more\n", &refusal));
  // A drive's file named in the form of a device's is a file.
  EXPECT_TRUE(AppendToFile("\\\\.\\" + dir.File("new"), kVariable, "last\n", &refusal));
  EXPECT_EQ("line\nmore\nlast\n", ReadFile(dir.File("new")));
#else
  for (mode_t mask : {0, 022, 0277}) {
    SCOPED_TRACE(mask);
    TempDir dir;
    const std::string log = dir.File("new");
    EXPECT_EQ(0, RunInChild([&] {
                umask(mask);
                std::string refusal;
                for (const char* line : {"line\n", "more\n", "last\n"}) {
                  if (!AppendToFile(log, kVariable, line, &refusal) || !refusal.empty())
                    return 1;
                }
                return 0;
              }));
    EXPECT_EQ(0600u, FileMode(log));
    EXPECT_EQ("line\nmore\nlast\n", ReadFile(log));
  }
#endif
}

// Each form of a root, which no folder is above; a root is its own parent.
TEST(PathTest, RootsAreTheirOwnParents) {
  const struct {
    const char* path;
    size_t root;
    const char* parent;
  } cases[] = {
      {"/", 1, "/"},
      {"/state.json", 1, "/"},
      {"/home/state.json", 1, "/home"},
      {"state/world.json", 0, "state"},
      {"world.json", 0, "."},
#ifdef _WIN32
      {"\\world.json", 1, "\\"},
      {"C:\\world.json", 3, "C:\\"},
      {"C:/n4/world.json", 3, "C:/n4"},
      {"C:world.json", 0, "."},
      {"\\\\server\\share\\world.json", 15, "\\\\server\\share\\"},
      {"\\\\server\\share", 14, "\\\\server\\share"},
      {"\\\\?\\C:\\world.json", 7, "\\\\?\\C:\\"},
      {"\\\\?\\C:\\n3\\world.json", 7, "\\\\?\\C:\\n3"},
      {"\\\\?\\C:", 6, "\\\\?\\C:"},
      {"\\\\?\\UNC\\server\\share\\world.json", 21, "\\\\?\\UNC\\server\\share\\"},
      {"\\\\?\\unc\\server\\share", 20, "\\\\?\\unc\\server\\share"},
      {"\\\\?\\UNCX\\world.json", 9, "\\\\?\\UNCX\\"},
      {"\\\\.\\C:\\world.json", 7, "\\\\.\\C:\\"},
      {"\\\\.\\pipe\\name", 9, "\\\\.\\pipe\\"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(c.root, RootLength(c.path));
    EXPECT_EQ(c.parent, ParentDirectory(c.path));
#ifdef _WIN32
    const std::string path = c.path;
    EXPECT_EQ(c.root, RootLength(std::wstring(path.begin(), path.end())));
#endif
  }
}

}  // namespace
}  // namespace standin
