#include "wirenest/standin/files.h"

#include <windows.h>

#include <algorithm>
#include <utility>

#include "platform/text.h"
#include "wirenest/standin/retry.h"

namespace standin {

namespace {

// Paths are UTF-8, as the environment gives them (environment.h), and go to
// the system wide: the ANSI code page would lose what it lacks.
std::wstring Widen(const std::string& text) {
  if (text.empty())
    return std::wstring();
  int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &wide[0], size);
  return wide;
}

// The system's words, in UTF-8 like the path they follow.
std::string SystemError(const char* what, DWORD error) {
  wchar_t* message = nullptr;
  FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  std::string text = message ? WideToUtf8(message) : "error " + std::to_string(error);
  LocalFree(message);
  while (!text.empty() &&
         (text.back() == '\n' || text.back() == '\r' || text.back() == '.' || text.back() == ' '))
    text.pop_back();
  return std::string(what) + ": " + text;
}

class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;

  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }
  bool Close() {
    if (!valid())
      return true;
    HANDLE handle = handle_;
    handle_ = INVALID_HANDLE_VALUE;
    return CloseHandle(handle) != 0;
  }

 private:
  HANDLE handle_;
};

const DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
const char kNotARegularFile[] = "is not a regular file";

bool WriteAll(HANDLE file, const std::string& text) {
  return standin::WriteAll(text, [file](const char* data, size_t size) -> long long {
    DWORD n = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1 << 20));
    return WriteFile(file, data, chunk, &n, nullptr) ? n : -1;
  });
}

// `file` is open on what is to be read, or invalid with the error set.
FileRead ReadOpenedFile(const Handle& file, size_t limit, std::string* text, std::string* error) {
  if (!file.valid()) {
    const DWORD open_error = GetLastError();
    *error = SystemError("cannot be read", open_error);
    return open_error == ERROR_FILE_NOT_FOUND || open_error == ERROR_PATH_NOT_FOUND
               ? FileRead::kMissing
               : FileRead::kFailed;
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileInformationByHandle(file.get(), &info) ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT))) {
    *error = kNotARegularFile;
    return FileRead::kFailed;
  }
  const unsigned long long size =
      (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (size > limit) {
    *error = "cannot be read: File too large";
    return FileRead::kFailed;
  }
  DWORD read_error = 0;
  const BoundedRead result =
      ReadUpTo(limit, text, [&](char* buffer, size_t buffer_size) -> long long {
        DWORD n = 0;
        if (ReadFile(file.get(), buffer, static_cast<DWORD>(buffer_size), &n, nullptr))
          return n;
        read_error = GetLastError();
        return -1;
      });
  if (result == BoundedRead::kFailed)
    *error = SystemError("cannot be read", read_error);
  else if (result == BoundedRead::kTooLarge)
    *error = "cannot be read: File too large";
  return result == BoundedRead::kRead ? FileRead::kRead : FileRead::kFailed;
}

// A folder opens too, to be found no regular file rather than refused.
HANDLE OpenForReading(const std::wstring& path, DWORD flags) {
  return CreateFileW(path.c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                     flags | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

// `path` is full; what is above its root is no folder to make.
bool MakeFolders(const std::wstring& path, size_t root) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
      return true;
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  size_t separator = path.find_last_of(L"/\\");
  if (separator != std::wstring::npos && separator >= root &&
      !MakeFolders(path.substr(0, separator), root))
    return false;
  return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

// The path as the system resolves it when it opens a file: full (a drive's
// own current folder for "C:name"), "." and ".." gone, each name without
// trailing dots and spaces, a device's name as "\\.\NUL". The system opens a
// "\\?\" path as it is written, so it stays. False with the error set.
bool FullPath(const std::wstring& path, std::wstring* full) {
  if (path.compare(0, 4, L"\\\\?\\") == 0) {
    *full = path;
    return true;
  }
  DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  full->assign(size, L'\0');
  size = size ? GetFullPathNameW(path.c_str(), size, &(*full)[0], nullptr) : 0;
  full->resize(size);
  return size != 0;
}

// Whether the full path names a device ("\\.\NUL", "\\.\COM1",
// "\\.\pipe\name"), which is no file to open; a drive's files written so
// ("\\.\C:\name") are files.
bool NamesADevice(const std::wstring& full) {
  return full.compare(0, 4, L"\\\\.\\") == 0 &&
         !(RootLength(full) == 7 && full[5] == L':' && full.size() > 7);
}

// Whether `path`, made `full`, can name only a folder: its last name is
// empty, "." or "..", which the full path no longer shows, or the full path
// is a root or ends in a separator ("dir\..." does).
bool NamesAFolder(const std::wstring& path, const std::wstring& full) {
  size_t start = path.find_last_of(L"/\\");
  if (start != std::wstring::npos)
    ++start;
  else
    start = path.size() >= 2 && path[1] == L':' ? 2 : 0;
  const std::wstring last = path.substr(start);
  return last.empty() || last == L"." || last == L".." || full.size() <= RootLength(full) ||
         full.back() == L'\\' || full.back() == L'/';
}

// A reader or a scanner may hold the file a moment; renaming over it then
// waits a little rather than losing the change.
bool MoveIntoPlace(const std::wstring& from, const std::wstring& to) {
  DWORD error = 0;
  const Attempt moved = RetryWhileBusy(std::chrono::milliseconds(1000), [&] {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return Attempt::kDone;
    error = GetLastError();
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ? Attempt::kBusy
                                                                            : Attempt::kFailed;
  });
  SetLastError(error);
  return moved == Attempt::kDone;
}

}  // namespace

Folder::~Folder() {
  if (handle_)
    CloseHandle(handle_);
}

bool Folder::Open(const std::string& path, bool make_missing, std::string* error) {
  std::wstring full;
  if (!FullPath(Widen(path.empty() ? std::string(".") : path), &full)) {
    *error = SystemError("cannot be written", GetLastError());
    return false;
  }
  return OpenFull(std::move(full), make_missing, error);
}

bool Folder::OpenFull(std::wstring full, bool make_missing, std::string* error) {
  const size_t root = RootLength(full);
  while (full.size() > root && (full.back() == L'\\' || full.back() == L'/'))
    full.pop_back();
  if (make_missing && !MakeFolders(full, root)) {
    *error = SystemError("cannot be written", GetLastError());
    return false;
  }
  // Held without FILE_SHARE_DELETE: the folder can be neither moved nor
  // removed while its files are changed.
  HANDLE handle =
      CreateFileW(full.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *error = SystemError("cannot be written", GetLastError());
    return false;
  }
  if (handle_)
    CloseHandle(handle_);
  handle_ = handle;
  path_ = full;
  if (path_.back() != L'\\' && path_.back() != L'/')
    path_ += L'\\';
  return true;
}

// Windows follows a link when the file is opened; the state's folder is
// found from the path as it is. The whole path is made full before it is
// split, so that the file, its lock and its temporary file have one
// spelling of its name ("w.json." and "w.json " are "w.json").
bool Folder::OpenForFile(const std::string& path, bool make_missing, std::string* name,
                         std::string* error) {
  const std::wstring wide = Widen(path);
  std::wstring full;
  if (!FullPath(wide, &full)) {
    *error = SystemError("cannot be written", GetLastError());
    return false;
  }
  if (NamesADevice(full)) {
    *error = kNotARegularFile;
    return false;
  }
  if (make_missing && NamesAFolder(wide, full)) {
    *error = "cannot be written: Is a directory";
    return false;
  }
  const size_t separator = full.find_last_of(L"/\\");
  *name = WideToUtf8(full.substr(separator + 1).c_str());
  return OpenFull(full.substr(0, std::max(separator, RootLength(full))), make_missing, error);
}

FileRead Folder::ReadRegularFile(const std::string& name, size_t limit, std::string* text,
                                 FileKeeps* keeps, std::string* error) const {
  Handle file(OpenForReading(path_ + Widen(name), FILE_FLAG_OPEN_REPARSE_POINT));
  FileRead read = ReadOpenedFile(file, limit, text, error);
  if (keeps && read == FileRead::kRead)
    keeps->existed = true;
  return read;
}

bool Folder::SaveFile(const std::string& name, const std::string& text, const FileKeeps&,
                      std::string* error) const {
  const std::wstring target = path_ + Widen(name);
  const std::wstring temporary = path_ + Widen(TemporaryName(name));
  DeleteFileW(temporary.c_str());
  Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) {
    *error = SystemError("cannot be written", GetLastError());
    return false;
  }
  if (!WriteAll(file.get(), text) || !FlushFileBuffers(file.get()) || !file.Close() ||
      !MoveIntoPlace(temporary, target)) {
    *error = SystemError("cannot be written", GetLastError());
    DeleteFileW(temporary.c_str());
    return false;
  }
  // Read back: a save that did not arrive whole is no save.
  std::string saved, read_error;
  if (ReadOpenedFile(Handle(OpenForReading(target, FILE_FLAG_OPEN_REPARSE_POINT)), text.size(),
                     &saved, &read_error) != FileRead::kRead ||
      saved != text) {
    *error = "cannot be written: the file read back is not what was written";
    return false;
  }
  return true;
}

FileLock::FileLock(const Folder& folder, const std::string& name,
                   std::chrono::milliseconds patience) {
  const std::wstring path = folder.path_ + Widen(name);
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, kShareAll, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error_ = SystemError(kCannotBeLocked, GetLastError());
    return;
  }
  file_ = file;
  DWORD lock_error = 0;
  const Attempt locked = RetryWhileBusy(patience, [&] {
    OVERLAPPED start = {};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &start))
      return Attempt::kDone;
    lock_error = GetLastError();
    return lock_error == ERROR_LOCK_VIOLATION || lock_error == ERROR_IO_PENDING ? Attempt::kBusy
                                                                                : Attempt::kFailed;
  });
  if (locked == Attempt::kBusy)
    error_ = kLockedElsewhere;
  else if (locked == Attempt::kFailed)
    error_ = SystemError(kCannotBeLocked, lock_error);
}

FileLock::~FileLock() {
  if (file_)
    CloseHandle(file_);
}

FileRead ReadRegularFile(const std::string& path, const char*, size_t limit, std::string* text,
                         std::string* error) {
  std::wstring full;
  if (!FullPath(Widen(path), &full)) {
    *error = SystemError("cannot be read", GetLastError());
    return FileRead::kFailed;
  }
  // A port or a pipe is not even opened: that would be felt at its other end.
  if (NamesADevice(full)) {
    *error = kNotARegularFile;
    return FileRead::kFailed;
  }
  return ReadOpenedFile(Handle(OpenForReading(full, 0)), limit, text, error);
}

bool AppendToFile(const std::string& path, const char*, const std::string& text,
                  std::string* refusal) {
  std::wstring full;
  if (!FullPath(Widen(path), &full))
    return false;
  // Opening a device may be felt: a pipe's server sees a client come.
  if (NamesADevice(full)) {
    *refusal = kNotARegularFile;
    return false;
  }
  // Appending only: each write lands at the end, whoever else appends. A
  // folder opens too, to be refused rather than failed quietly.
  Handle file(CreateFileW(
      full.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_ALWAYS,
      FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!file.valid())
    return false;
  BY_HANDLE_FILE_INFORMATION info;
  if (GetFileType(file.get()) != FILE_TYPE_DISK) {
    *refusal = kNotARegularFile;
    return false;
  }
  if (!GetFileInformationByHandle(file.get(), &info))
    return false;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    *refusal = "is a symbolic link";
    return false;
  }
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    *refusal = kNotARegularFile;
    return false;
  }
  return WriteAll(file.get(), text) && file.Close();
}

}  // namespace standin
