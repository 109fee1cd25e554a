// The stand-in's files: the state file's folder and lock, whole reads and
// replacements, and the call log. Errors come as texts that say what failed
// ("cannot be read: ...").
#ifndef WIRENEST_STANDIN_FILES_H_
#define WIRENEST_STANDIN_FILES_H_

#include <stddef.h>
#include <stdint.h>

#include <chrono>
#include <functional>
#include <string>

namespace standin {

enum class FileRead { kRead, kMissing, kFailed };

// What a replaced file keeps of the one it replaces: owner, group and mode
// where the system has them.
struct FileKeeps {
  bool existed = false;
  uint32_t owner = 0;
  uint32_t group = 0;
  uint32_t mode = 0;
};

// A folder held open: whatever its path comes to name meanwhile, what is
// read, made or replaced through it happens in this very folder. Nothing
// here looks a name up twice, and no step follows a link in the folder.
//
// On POSIX no one's rights are taken and no one is trusted but root and
// this process's user: every folder, link and file on the way, from the
// first that is not root's on, must be this user's, so that nobody can
// point another user's run (root's in a user's home above all) at a file.
// Where one is another user's, nothing there is made, read, written or
// removed, and the error names it, its owner, and how to go on: run as
// that user, or name a file of one's own with `variable`.
class Folder {
 public:
  // `variable` names the environment variable that chose the path.
  explicit Folder(const char* variable) : variable_(variable) {}
  ~Folder();
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  // Opens the folder `path` names. Symbolic links on the way are followed
  // once, to find it. With `make_missing`, missing folders are made on the
  // way, each usable by its owner alone (mode 0700 whatever the umask).
  // False with *error ("cannot be written: ...").
  bool Open(const std::string& path, bool make_missing, std::string* error);
  // Opens the folder of the file `path` names, as Open, following the links
  // of the file's own name too, and sets *name to the file's name in it. A
  // path that can name only a folder ("dir/", "dir/.") names no file to
  // make: with `make_missing` it is refused before anything is made.
  bool OpenForFile(const std::string& path, bool make_missing, std::string* name,
                   std::string* error);

  // The regular file `name`, of at most `limit` bytes; one that is not
  // regular, or is another user's, is refused without waiting on it.
  // *keeps says what its replacement keeps.
  FileRead ReadRegularFile(const std::string& name, size_t limit, std::string* text,
                           FileKeeps* keeps, std::string* error) const;
  // Writes `text` to a temporary file beside `name`, gives it what `keeps`
  // says (or mode 0600 for a new file) before it holds a byte, and puts it
  // in the place of `name` whole, so that a reader never sees half of it.
  // Temporary files of saves cut short are removed. False with *error, the
  // file then as it was.
  bool SaveFile(const std::string& name, const std::string& text, const FileKeeps& keeps,
                std::string* error) const;

 private:
  friend class FileLock;
#ifdef _WIN32
  // Open with a path made full as the system makes it.
  bool OpenFull(std::wstring full, bool make_missing, std::string* error);
  std::wstring path_;  // ends in a separator
  void* handle_ = nullptr;
#else
  friend FileRead ReadRegularFile(const std::string& path, const char* variable, size_t limit,
                                  std::string* text, std::string* error);
  friend bool AppendToFile(const std::string& path, const char* variable, const std::string& text,
                           std::string* refusal);
  // 0 or the errno of what stopped the walk, *refusal then set where it
  // was another user's; *file_name as OpenForFile.
  int Walk(const std::string& path, bool make_missing, std::string* file_name,
           std::string* refusal);
  // Empty when `shown`, owned by `owner`, may come next on the way;
  // otherwise why not.
  std::string OwnerRefusal(uint32_t owner, const std::string& shown) const;
  bool AppendToFile(const std::string& name, const std::string& text, std::string* refusal) const;
  // A new file (it must not exist), mode 0600 whatever the umask; -1 with
  // errno.
  int MakeFile(const std::string& name, int flags) const;
  // Opened without following a link; -1 with errno, or with *refusal set
  // when it is another user's.
  int OpenFile(const std::string& name, int flags, std::string* refusal) const;
  int fd_ = -1;
  // The folder's path as the walk found it, for the refusals.
  std::string shown_;
  // Whether the way has left root's folders: from there on only this
  // process's user's are taken.
  bool left_roots_ = false;
#endif
  const char* variable_;
};

// An exclusive lock on the file `name` in `folder`, made if need be, held
// while the object lives. Another process may hold it as long as it likes,
// stopped even: it is waited for `patience` at most.
class FileLock {
 public:
  FileLock(const Folder& folder, const std::string& name, std::chrono::milliseconds patience);
  ~FileLock();
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool held() const { return error_.empty(); }
  // "stayed locked by another process", or what else kept it.
  const std::string& error() const { return error_; }

 private:
#ifdef _WIN32
  void* file_ = nullptr;
#else
  int fd_ = -1;
#endif
  std::string error_;
};

// Far beyond any world a person keeps; /dev/zero and the like end here.
extern const size_t kLargestWorldFile;

// The regular file `path` (following links, as Folder::OpenForFile does),
// as Folder::ReadRegularFile.
FileRead ReadRegularFile(const std::string& path, const char* variable, size_t limit,
                         std::string* text, std::string* error);
// One write on a file opened for appending (new files mode 0600 whatever the
// umask), so texts of concurrent callers never mix and nothing waits in a
// buffer. A symbolic link there is refused, so that nobody can point the log
// of another user's run at a file of theirs, and so is what is not a regular
// file, without waiting on it, and another user's file or folder: *refusal
// then says why ("is a symbolic link"). The folder is found as Folder::Open
// finds it.
bool AppendToFile(const std::string& path, const char* variable, const std::string& text,
                  std::string* refusal);
// How much of `path` is its root, its separator included: "/"; on Windows
// also "C:\", "\\server\share\", "\\?\C:\" and "\\?\UNC\server\share\"
// ("\\.\" as "\\?\"), and "\" of the current drive. 0 when it has none.
size_t RootLength(const std::string& path);
#ifdef _WIN32
size_t RootLength(const std::wstring& path);
#endif
// The folder the path's last name is in; a root is its own.
std::string ParentDirectory(const std::string& path);
// What follows the last separator.
std::string BaseName(const std::string& path);

// Shared by the two systems' implementations.
extern const char kLockedElsewhere[];  // "stayed locked by another process"
extern const char kCannotBeLocked[];   // "cannot be locked", before the reason
// The one name a save's temporary file has beside the file it replaces.
std::string TemporaryName(const std::string& name);
enum class BoundedRead { kRead, kTooLarge, kFailed };
// Reads to the end through `read_some` (the bytes it read, 0 at the end,
// negative when it failed, its error then the system's last); kTooLarge
// past `limit` bytes. *text is set only when all was read.
BoundedRead ReadUpTo(size_t limit, std::string* text,
                     const std::function<long long(char*, size_t)>& read_some);
// Writes all of `text` through `write_some` (the bytes it wrote, 0 or less
// when it failed).
bool WriteAll(const std::string& text,
              const std::function<long long(const char*, size_t)>& write_some);

#ifndef _WIN32
// For tests: called with the temporary file's name at each step of a save's
// making it, before any text is written to it.
void SetSaveStepHookForTesting(std::function<void(const std::string& temporary)> hook);
#endif

}  // namespace standin

#endif  // WIRENEST_STANDIN_FILES_H_
