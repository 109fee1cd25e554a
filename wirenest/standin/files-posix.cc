#include "wirenest/standin/files.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <pwd.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

#include "wirenest/standin/retry.h"

namespace standin {

namespace {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { Close(); }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  int Release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void Reset(int fd) {
    Close();
    fd_ = fd;
  }
  // Closes now, for the writers that must know whether it worked.
  bool Close() {
    if (fd_ < 0)
      return true;
    int fd = Release();
    return close(fd) == 0;
  }

 private:
  int fd_;
};

// The walk met a folder, link or file of another user.
const int kOtherUsersFile = -1;
const int kMostLinks = 40;

std::string SystemError(const char* what, int error) {
  return std::string(what) + ": " + strerror(error);
}

// Folders on the way are held only to look up the next one, which needs no
// right to read them.
const int kFolderFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
// What a name on the way stands for is found without following it.
const int kLookupFlags = O_PATH | O_NOFOLLOW | O_CLOEXEC;
// Without O_NONBLOCK, opening a FIFO waits for a writer.
const int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;

std::function<void(const std::string&)>& SaveStepHook() {
  static std::function<void(const std::string&)> hook;
  return hook;
}

void SaveStep(const std::string& temporary) {
  if (SaveStepHook())
    SaveStepHook()(temporary);
}

}  // namespace

namespace {

// New folders are the owner's alone: the umask may have taken the owner's
// own rights away, as from ~/.local. The umask is the whole process's, so
// the mode is set on the folder made instead. Where the owner may not read
// it to open it, the name is looked up again: in a folder of root's or this
// user's, which only they may change, a user's chmod reaches only what the
// user owns.
bool MakeFolderAt(int folder, const std::string& name) {
  if (mkdirat(folder, name.c_str(), 0700) != 0)
    return false;
  FileDescriptor made(
      openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (made.valid())
    return fchmod(made.get(), 0700) == 0;
  return errno == EACCES && fchmodat(folder, name.c_str(), 0700, 0) == 0;
}

// "alice (uid 1000)", or "user 1000" where the system knows no name.
std::string UserName(uid_t uid, bool with_number) {
  struct passwd entry;
  struct passwd* found = nullptr;
  std::vector<char> buffer(16384);
  if (getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
    return "user " + std::to_string(uid);
  return with_number ? std::string(found->pw_name) + " (uid " + std::to_string(uid) + ")"
                     : std::string(found->pw_name);
}

bool WriteAll(int fd, const std::string& text) {
  return standin::WriteAll(text, [fd](const char* data, size_t size) -> long long {
    ssize_t n;
    do {
      n = write(fd, data, size);
    } while (n < 0 && errno == EINTR);
    return n;
  });
}

// Reads to the end; more than `limit` bytes fail with EFBIG.
bool ReadAll(int fd, size_t limit, std::string* text, int* error) {
  int read_error = 0;
  const BoundedRead result = ReadUpTo(limit, text, [&](char* buffer, size_t size) -> long long {
    ssize_t n;
    do {
      n = read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    read_error = errno;
    return n;
  });
  if (result == BoundedRead::kRead)
    return true;
  *error = result == BoundedRead::kTooLarge ? EFBIG : read_error;
  return false;
}

// `fd` is open on what is to be read, or -1 with errno.
FileRead ReadOpenedFile(int fd, size_t limit, std::string* text, FileKeeps* keeps,
                        std::string* error) {
  FileDescriptor file(fd);
  struct stat info;
  if (!file.valid() || fstat(file.get(), &info) != 0) {
    const int open_error = errno;
    *error = SystemError("cannot be read", open_error);
    return open_error == ENOENT ? FileRead::kMissing : FileRead::kFailed;
  }
  if (!S_ISREG(info.st_mode)) {
    *error = "is not a regular file";
    return FileRead::kFailed;
  }
  int read_error = 0;
  if (static_cast<unsigned long long>(info.st_size) > limit) {
    read_error = EFBIG;
  } else if (fcntl(file.get(), F_SETFL, fcntl(file.get(), F_GETFL) & ~O_NONBLOCK) != 0 ||
             !ReadAll(file.get(), limit, text, &read_error)) {
    read_error = read_error ? read_error : errno;
  }
  if (read_error) {
    *error = SystemError("cannot be read", read_error);
    return FileRead::kFailed;
  }
  if (keeps) {
    keeps->existed = true;
    keeps->owner = info.st_uid;
    keeps->group = info.st_gid;
    // Not the set-user-ID and set-group-ID bits: a save makes another file.
    keeps->mode = info.st_mode & 0777;
  }
  return FileRead::kRead;
}

// Saves named their temporary file after their process once; under the lock
// any such file left beside the target is stale.
bool IsOldTemporary(const std::string& entry, const std::string& name) {
  const std::string prefix = name + ".tmp-";
  if (entry.size() <= prefix.size() || entry.compare(0, prefix.size(), prefix) != 0)
    return false;
  return std::all_of(entry.begin() + static_cast<std::ptrdiff_t>(prefix.size()), entry.end(),
                     [](char c) { return isdigit(static_cast<unsigned char>(c)) != 0; });
}

std::deque<std::string> PathNames(const std::string& path) {
  std::deque<std::string> names;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos)
      slash = path.size();
    if (slash > start)
      names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return names;
}

// Whether `path` can name only a folder, never a file in one.
bool NamesAFolder(const std::string& path) {
  const std::string last = BaseName(path);
  return last.empty() || last == "." || last == "..";
}

std::string WalkError(const char* what, int error, const std::string& refusal) {
  return refusal.empty() ? SystemError(what, error) : std::string(what) + ": " + refusal;
}

// Only this user's: whatever another user left in a shared folder stays.
void RemoveOwnFile(int folder, const std::string& name) {
  struct stat info;
  if (fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_uid == geteuid())
    unlinkat(folder, name.c_str(), 0);
}

// The text of the link held by `link`; 0 or an errno.
int ReadLink(int link, int links, std::string* target) {
  if (links > kMostLinks)
    return ELOOP;
  std::vector<char> text(PATH_MAX + 1);
  ssize_t n = readlinkat(link, "", text.data(), text.size());
  if (n < 0)
    return errno;
  if (n == 0)
    return ENOENT;
  if (static_cast<size_t>(n) >= text.size())
    return ENAMETOOLONG;
  target->assign(text.data(), static_cast<size_t>(n));
  return 0;
}

// What the walk shows of a name in `folder`, for a refusal.
std::string Shown(const std::string& folder, const std::string& name) {
  if (folder.empty())
    return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// A replaced file keeps its owner, group and mode, or is not replaced: a file
// that its owner could no longer read would be worse than a lost change.
bool TakeOwnerAndMode(int fd, const std::string& temporary, const FileKeeps& keeps,
                      std::string* error) {
  struct stat made;
  bool kept = true;
  if (keeps.existed) {
    kept = fstat(fd, &made) == 0 && ((made.st_uid == keeps.owner && made.st_gid == keeps.group) ||
                                     fchown(fd, keeps.owner, keeps.group) == 0);
    if (kept)
      SaveStep(temporary);
  }
  kept = kept && fchmod(fd, keeps.existed ? keeps.mode : 0600) == 0;
  if (!kept) {
    *error =
        SystemError(keeps.existed ? "cannot keep its owner and mode" : "cannot be written", errno);
    return false;
  }
  SaveStep(temporary);
  return true;
}

}  // namespace

void SetSaveStepHookForTesting(std::function<void(const std::string&)> hook) {
  SaveStepHook() = std::move(hook);
}

Folder::~Folder() {
  if (fd_ >= 0)
    close(fd_);
}

bool Folder::Open(const std::string& path, bool make_missing, std::string* error) {
  std::string refusal;
  const int walk_error = Walk(path.empty() ? "." : path, make_missing, nullptr, &refusal);
  if (walk_error)
    *error = WalkError("cannot be written", walk_error, refusal);
  return walk_error == 0;
}

bool Folder::OpenForFile(const std::string& path, bool make_missing, std::string* name,
                         std::string* error) {
  std::string refusal;
  const int walk_error = Walk(path, make_missing, name, &refusal);
  if (walk_error)
    *error = WalkError("cannot be written", walk_error, refusal);
  return walk_error == 0;
}

// Every name is looked up in the folder reached so far, a link's text taking
// its place, so that no step looks a path up twice, and each owner is read
// from what was opened. A link of this user's that holds a full path starts
// the way afresh, as if that path had been named.
int Folder::Walk(const std::string& path, bool make_missing, std::string* file_name,
                 std::string* refusal) {
  if (fd_ >= 0)
    close(fd_);
  fd_ = -1;
  // A file's name is the path's last; a path that can name only a folder
  // names no file to make.
  bool ends_in_folder = !file_name || NamesAFolder(path);
  if (file_name && make_missing && ends_in_folder)
    return EISDIR;
  auto owned = [&](int fd, const std::string& shown, struct stat* info) {
    if (fstat(fd, info) != 0)
      return errno;
    *refusal = OwnerRefusal(info->st_uid, shown);
    if (!refusal->empty())
      return kOtherUsersFile;
    left_roots_ = left_roots_ || info->st_uid != 0;
    return 0;
  };
  FileDescriptor folder;
  auto start = [&](const std::string& from) {
    const bool full = from[0] == '/';
    left_roots_ = false;
    folder.Reset(open(full ? "/" : ".", kFolderFlags));
    struct stat info;
    if (!folder.valid())
      return errno;
    shown_ = full ? "/" : "";
    return owned(folder.get(), full ? "/" : ".", &info);
  };
  std::deque<std::string> names = PathNames(path);
  if (int error = start(path))
    return error;
  int links = 0;
  while (!names.empty()) {
    const std::string name = names.front();
    names.pop_front();
    const bool is_file = names.empty() && !ends_in_folder;
    if (name == "." && !is_file)
      continue;
    FileDescriptor found(openat(folder.get(), name.c_str(), kLookupFlags));
    if (!found.valid() && errno == ENOENT && make_missing && !is_file) {
      if (!MakeFolderAt(folder.get(), name) && errno != EEXIST)
        return errno;
      found.Reset(openat(folder.get(), name.c_str(), kLookupFlags));
    }
    if (!found.valid()) {
      if (is_file && errno == ENOENT) {
        *file_name = name;
        break;
      }
      return errno;
    }
    const std::string shown = Shown(shown_, name);
    struct stat info;
    if (int error = owned(found.get(), shown, &info))
      return error;
    if (S_ISLNK(info.st_mode)) {
      std::string target;
      if (int error = ReadLink(found.get(), ++links, &target))
        return error;
      if (is_file && NamesAFolder(target)) {
        if (make_missing)
          return EISDIR;
        ends_in_folder = true;
      }
      std::deque<std::string> more = PathNames(target);
      names.insert(names.begin(), more.begin(), more.end());
      if (target[0] == '/') {
        if (int error = start(target))
          return error;
      }
      continue;
    }
    if (is_file) {
      *file_name = name;
      break;
    }
    if (!S_ISDIR(info.st_mode))
      return ENOTDIR;
    folder.Reset(found.Release());
    shown_ = shown;
  }
  if (file_name && ends_in_folder)
    *file_name = ".";
  fd_ = folder.Release();
  return 0;
}

std::string Folder::OwnerRefusal(uint32_t owner, const std::string& shown) const {
  const uid_t user = geteuid();
  if (owner == user || (owner == 0 && !left_roots_))
    return std::string();
  return shown + " belongs to " + UserName(owner, true) + ", not to " + UserName(user, true) +
         ": run as " + UserName(owner, false) + ", or name a file of your own with " + variable_;
}

int Folder::OpenFile(const std::string& name, int flags, std::string* refusal) const {
  FileDescriptor file(openat(fd_, name.c_str(), flags | O_NOFOLLOW | O_CLOEXEC));
  struct stat info;
  if (!file.valid() || fstat(file.get(), &info) != 0)
    return -1;
  *refusal = OwnerRefusal(info.st_uid, Shown(shown_, name));
  if (!refusal->empty()) {
    errno = EPERM;
    return -1;
  }
  return file.Release();
}

int Folder::MakeFile(const std::string& name, int flags) const {
  FileDescriptor file(
      openat(fd_, name.c_str(), flags | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  struct stat info;
  if (!file.valid() || fstat(file.get(), &info) != 0 ||
      ((info.st_mode & 07777) != 0600 && fchmod(file.get(), 0600) != 0)) {
    const int error = errno;
    if (file.valid())
      unlinkat(fd_, name.c_str(), 0);
    errno = error;
    return -1;
  }
  return file.Release();
}

FileRead Folder::ReadRegularFile(const std::string& name, size_t limit, std::string* text,
                                 FileKeeps* keeps, std::string* error) const {
  std::string refusal;
  const int fd = OpenFile(name, kReadFlags, &refusal);
  if (!refusal.empty()) {
    *error = "cannot be read: " + refusal;
    return FileRead::kFailed;
  }
  return ReadOpenedFile(fd, limit, text, keeps, error);
}

bool Folder::SaveFile(const std::string& name, const std::string& text, const FileKeeps& keeps,
                      std::string* error) const {
  FileDescriptor readable(openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::unique_ptr<DIR, int (*)(DIR*)> listing(
      readable.valid() ? fdopendir(readable.get()) : nullptr, closedir);
  if (listing) {
    readable.Release();
    while (const dirent* entry = readdir(listing.get())) {
      if (IsOldTemporary(entry->d_name, name))
        RemoveOwnFile(fd_, entry->d_name);
    }
  }
  const std::string temporary = TemporaryName(name);
  RemoveOwnFile(fd_, temporary);
  // Made with no rights for anyone, the replacement is given the owner and
  // the mode of the file it replaces before it is open to anyone else, and
  // before it holds a byte.
  FileDescriptor file(
      openat(fd_, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0));
  if (!file.valid()) {
    *error = SystemError("cannot be written", errno);
    return false;
  }
  SaveStep(temporary);
  if (!TakeOwnerAndMode(file.get(), temporary, keeps, error)) {
    unlinkat(fd_, temporary.c_str(), 0);
    return false;
  }
  if (WriteAll(file.get(), text) && fsync(file.get()) == 0 && file.Close() &&
      renameat(fd_, temporary.c_str(), fd_, name.c_str()) == 0)
    return true;
  *error = SystemError("cannot be written", errno);
  unlinkat(fd_, temporary.c_str(), 0);
  return false;
}

bool Folder::AppendToFile(const std::string& name, const std::string& text,
                          std::string* refusal) const {
  // Not waiting on a FIFO, nor writing to one or to a device.
  FileDescriptor file(MakeFile(name, O_WRONLY | O_APPEND));
  if (!file.valid() && errno == EEXIST)
    file.Reset(OpenFile(name, O_WRONLY | O_APPEND | O_NONBLOCK, refusal));
  struct stat info;
  if (!refusal->empty() || !file.valid() || fstat(file.get(), &info) != 0) {
    if (errno == ELOOP)
      *refusal = "is a symbolic link";
    else if (errno == ENXIO || errno == EISDIR)
      *refusal = "is not a regular file";
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    *refusal = "is not a regular file";
    return false;
  }
  return WriteAll(file.get(), text) && file.Close();
}

FileLock::FileLock(const Folder& folder, const std::string& name,
                   std::chrono::milliseconds patience) {
  std::string refusal;
  // Made here if it was missing, made afresh if it is gone again in between.
  for (;;) {
    fd_ = folder.MakeFile(name, O_RDWR);
    if (fd_ >= 0 || errno != EEXIST)
      break;
    fd_ = folder.OpenFile(name, O_RDWR, &refusal);
    if (fd_ >= 0 || errno != ENOENT)
      break;
  }
  if (fd_ < 0) {
    error_ = WalkError(kCannotBeLocked, errno, refusal);
    return;
  }
  int lock_error = 0;
  const Attempt locked = RetryWhileBusy(patience, [&] {
    if (flock(fd_, LOCK_EX | LOCK_NB) == 0)
      return Attempt::kDone;
    lock_error = errno;
    return lock_error == EWOULDBLOCK || lock_error == EINTR ? Attempt::kBusy : Attempt::kFailed;
  });
  if (locked == Attempt::kBusy)
    error_ = kLockedElsewhere;
  else if (locked == Attempt::kFailed)
    error_ = SystemError(kCannotBeLocked, lock_error);
}

FileLock::~FileLock() {
  if (fd_ >= 0)
    close(fd_);
}

FileRead ReadRegularFile(const std::string& path, const char* variable, size_t limit,
                         std::string* text, std::string* error) {
  Folder folder(variable);
  std::string name, refusal;
  const int walk_error = folder.Walk(path, false, &name, &refusal);
  if (walk_error) {
    *error = WalkError("cannot be read", walk_error, refusal);
    return walk_error == ENOENT ? FileRead::kMissing : FileRead::kFailed;
  }
  return folder.ReadRegularFile(name, limit, text, nullptr, error);
}

bool AppendToFile(const std::string& path, const char* variable, const std::string& text,
                  std::string* refusal) {
  Folder folder(variable);
  return folder.Walk(ParentDirectory(path), false, nullptr, refusal) == 0 &&
         folder.AppendToFile(BaseName(path), text, refusal);
}

}  // namespace standin
