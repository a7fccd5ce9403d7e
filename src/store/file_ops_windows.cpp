#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <map>
#include <mutex>
#include <sstream>

#include "store/file_ops.h"
#include "text/utf8.h"

namespace stablora {

namespace {

// The last error of this thread's file calls, in the system's own numbers.
thread_local DWORD lastError = 0;

int Fail(DWORD error) {
  lastError = error;
  return -1;
}

FileSystem::Handle FailHandle(DWORD error) {
  lastError = error;
  return FileSystem::kNoHandle;
}

HANDLE Native(FileSystem::Handle handle) {
  return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(handle));
}

FileSystem::Handle FromNative(HANDLE handle) {
  return static_cast<FileSystem::Handle>(reinterpret_cast<std::intptr_t>(handle));
}

/// An open folder: the path it was opened at (made absolute), and the hold on it when it is
/// locked.
struct FolderEntry {
  std::wstring path;
  HANDLE hold = nullptr;
};

std::mutex foldersMutex;
std::map<FileSystem::Handle, FolderEntry>& Folders() {
  static std::map<FileSystem::Handle, FolderEntry> folders;
  return folders;
}

/// Where an open folder stands now: the system's name for the handle, which follows the folder
/// when it is renamed or moved, as the Linux descriptor does; the path it was opened at when the
/// system cannot tell.
std::wstring FolderPathNow(HANDLE handle, const std::wstring& openedAt) {
  std::wstring full(1024, L'\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    DWORD length = GetFinalPathNameByHandleW(handle, full.data(), static_cast<DWORD>(full.size()),
                                             FILE_NAME_NORMALIZED);
    if (length == 0) {
      break;
    }
    if (length < full.size()) {
      full.resize(length);
      while (!full.empty() && full.back() == L'\\') {
        full.pop_back();
      }
      return full;
    }
    full.assign(length + 1, L'\0');
  }
  return openedAt;
}

/// The full path of file `name` of an open folder; empty (with the error set) when `folder` is
/// no open folder or `name` is no single file name.
std::wstring PathIn(FileSystem::Handle folder, const std::string& name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\:") != std::string::npos) {
    lastError = ERROR_INVALID_NAME;
    return {};
  }
  std::wstring openedAt;
  {
    std::lock_guard<std::mutex> lock(foldersMutex);
    auto found = Folders().find(folder);
    if (found == Folders().end()) {
      lastError = ERROR_INVALID_HANDLE;
      return {};
    }
    openedAt = found->second.path;
  }
  return FolderPathNow(Native(folder), openedAt) + L"\\" + PathFromUtf8(name).native();
}

std::string Utf8(const wchar_t* text) {
  return Utf8FromPath(std::filesystem::path(text));
}

std::int64_t Nanoseconds(const FILETIME& time) {
  // 100 ns ticks since 1601; the same instant as the POSIX one counted from 1970.
  const std::uint64_t ticks =
      (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return (static_cast<std::int64_t>(ticks) - 116444736000000000LL) * 100;
}

FileInfo InfoFromHandle(const BY_HANDLE_FILE_INFORMATION& data, DWORD fileType) {
  FileInfo info;
  if (fileType != FILE_TYPE_DISK) {
    info.kind = FileInfo::Kind::kOther;
  } else if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    info.kind = FileInfo::Kind::kLink;
  } else if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    info.kind = FileInfo::Kind::kFolder;
  } else {
    info.kind = FileInfo::Kind::kPlain;
  }
  info.device = data.dwVolumeSerialNumber;
  info.inode = (static_cast<std::uint64_t>(data.nFileIndexHigh) << 32) | data.nFileIndexLow;
  info.size = static_cast<std::int64_t>((static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) |
                                        data.nFileSizeLow);
  info.modifiedNs = Nanoseconds(data.ftLastWriteTime);
  // Windows keeps no permission bits: a file is writable or read-only (by its attribute).
  info.permissions = (data.dwFileAttributes & FILE_ATTRIBUTE_READONLY) ? 0444 : 0666;
  return info;
}

int InfoOfHandle(HANDLE handle, FileInfo& info) {
  BY_HANDLE_FILE_INFORMATION data;
  DWORD type = GetFileType(handle);
  if (type != FILE_TYPE_DISK) {
    info = FileInfo{};
    return 0;
  }
  if (!GetFileInformationByHandle(handle, &data)) {
    return Fail(GetLastError());
  }
  info = InfoFromHandle(data, type);
  return 0;
}

std::string HostName() {
  wchar_t host[MAX_COMPUTERNAME_LENGTH + 1] = {};
  DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
  if (!GetComputerNameW(host, &size)) {
    return "localhost";
  }
  return Utf8(host);
}

/// When a process started (100 ns ticks), empty when it cannot be told.
std::string StartTimeOf(HANDLE process) {
  FILETIME created;
  FILETIME exited;
  FILETIME kernel;
  FILETIME user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) {
    return {};
  }
  return std::to_string((static_cast<std::uint64_t>(created.dwHighDateTime) << 32) |
                        created.dwLowDateTime);
}

}  // namespace

FileSystem::Handle NativeFileSystem::OpenFolder(const std::filesystem::path& path) {
  // Everything shared: Explorer, the read-only forms and the program's own renames inside the
  // folder go on while it is open, and the folder may be renamed or moved (its files are named
  // by where it stands now).
  HANDLE handle =
      CreateFileW(path.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return FailHandle(GetLastError());
  }
  BY_HANDLE_FILE_INFORMATION data;
  if (!GetFileInformationByHandle(handle, &data) ||
      !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
    CloseHandle(handle);
    return FailHandle(ERROR_DIRECTORY);
  }
  std::error_code error;
  FolderEntry folder;
  folder.path = std::filesystem::absolute(path, error).native();
  while (!folder.path.empty() && (folder.path.back() == L'\\' || folder.path.back() == L'/')) {
    folder.path.pop_back();
  }
  std::lock_guard<std::mutex> lock(foldersMutex);
  Folders()[FromNative(handle)] = std::move(folder);
  return FromNative(handle);
}

int NativeFileSystem::LockFolder(Handle folder) {
  // The hold is a semaphore of one, named after the folder's identity on its volume, which every
  // process of this computer opens by that name, whatever path it took to the folder; the system
  // closes it with the process, however the process ends.
  BY_HANDLE_FILE_INFORMATION data;
  if (!GetFileInformationByHandle(Native(folder), &data)) {
    return Fail(GetLastError());
  }
  wchar_t name[96];
  std::swprintf(name, 96, L"Global\\stablora-folder-%08lx-%08lx%08lx",
                static_cast<unsigned long>(data.dwVolumeSerialNumber),
                static_cast<unsigned long>(data.nFileIndexHigh),
                static_cast<unsigned long>(data.nFileIndexLow));
  HANDLE hold = CreateSemaphoreW(nullptr, 1, 1, name);
  if (hold == nullptr && GetLastError() == ERROR_ACCESS_DENIED) {
    std::wmemcpy(name, L"Local\\", 6);
    std::wmemmove(name + 6, name + 7, std::wcslen(name + 7) + 1);
    hold = CreateSemaphoreW(nullptr, 1, 1, name);
  }
  if (hold == nullptr) {
    return Fail(GetLastError());
  }
  if (WaitForSingleObject(hold, 0) != WAIT_OBJECT_0) {
    CloseHandle(hold);
    return Fail(WAIT_TIMEOUT);
  }
  std::lock_guard<std::mutex> lock(foldersMutex);
  auto found = Folders().find(folder);
  if (found == Folders().end() || found->second.hold != nullptr) {
    ReleaseSemaphore(hold, 1, nullptr);
    CloseHandle(hold);
    return Fail(found == Folders().end() ? ERROR_INVALID_HANDLE : WAIT_TIMEOUT);
  }
  found->second.hold = hold;
  return 0;
}

int NativeFileSystem::ListFolder(Handle folder, std::vector<std::string>& names) {
  names.clear();
  std::wstring pattern = PathIn(folder, "*");
  if (pattern.empty()) {
    return -1;
  }
  WIN32_FIND_DATAW entry;
  HANDLE search = FindFirstFileW(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : Fail(GetLastError());
  }
  do {
    if (std::wcscmp(entry.cFileName, L".") != 0 && std::wcscmp(entry.cFileName, L"..") != 0) {
      names.push_back(Utf8(entry.cFileName));
    }
  } while (FindNextFileW(search, &entry));
  DWORD error = GetLastError();
  FindClose(search);
  return error == ERROR_NO_MORE_FILES ? 0 : Fail(error);
}

FileSystem::Handle NativeFileSystem::CreateNew(Handle folder, const std::string& name,
                                               std::uint32_t permissions) {
  std::wstring path = PathIn(folder, name);
  if (path.empty()) {
    return kNoHandle;
  }
  // CREATE_NEW fails on any name that is taken, a link's too, so nothing is written through one.
  DWORD attributes = (permissions & 0222) == 0 ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE,
                              nullptr, CREATE_NEW, attributes, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return FailHandle(GetLastError());
  }
  return FromNative(handle);
}

FileSystem::Handle NativeFileSystem::OpenToRead(Handle folder, const std::string& name) {
  std::wstring path = PathIn(folder, name);
  if (path.empty()) {
    return kNoHandle;
  }
  // A folder opens too (to be told from a file by InfoOf); others may read, write, rename and
  // remove it meanwhile, as on Linux.
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return FailHandle(GetLastError());
  }
  return FromNative(handle);
}

int NativeFileSystem::Info(Handle folder, const std::string& name, bool followLinks,
                           FileInfo& info) {
  std::wstring path = PathIn(folder, name);
  if (path.empty()) {
    return -1;
  }
  DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE handle = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return Fail(GetLastError());
  }
  int rc = InfoOfHandle(handle, info);
  DWORD error = lastError;
  CloseHandle(handle);
  lastError = error;
  return rc;
}

int NativeFileSystem::Rename(Handle folder, const std::string& from, const std::string& to) {
  std::wstring source = PathIn(folder, from);
  std::wstring target = PathIn(folder, to);
  if (source.empty() || target.empty()) {
    return -1;
  }
  // A file made read-only is not replaced (Windows refuses it; wine would not), so a save over
  // it fails as on any Windows.
  DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
    return Fail(ERROR_ACCESS_DENIED);
  }
  // Write-through: the rename is on the disk when the call returns.
  if (!MoveFileExW(source.c_str(), target.c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return Fail(GetLastError());
  }
  return 0;
}

int NativeFileSystem::Remove(Handle folder, const std::string& name) {
  std::wstring path = PathIn(folder, name);
  if (path.empty()) {
    return -1;
  }
  if (DeleteFileW(path.c_str())) {
    return 0;
  }
  // As on Linux, a file's own read-only mark does not keep it from being removed from the folder.
  DWORD error = GetLastError();
  DWORD attributes = GetFileAttributesW(path.c_str());
  if (error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_READONLY) &&
      SetFileAttributesW(path.c_str(), attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY))) {
    if (DeleteFileW(path.c_str())) {
      return 0;
    }
    error = GetLastError();
    SetFileAttributesW(path.c_str(), attributes);
  }
  return Fail(error);
}

std::int64_t NativeFileSystem::Read(Handle file, void* data, std::size_t size) {
  DWORD done = 0;
  DWORD ask = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  if (!ReadFile(Native(file), data, ask, &done, nullptr)) {
    return Fail(GetLastError());
  }
  return done;
}

std::int64_t NativeFileSystem::Write(Handle file, const void* data, std::size_t size) {
  DWORD done = 0;
  DWORD ask = size > (1u << 30) ? (1u << 30) : static_cast<DWORD>(size);
  if (!WriteFile(Native(file), data, ask, &done, nullptr)) {
    return Fail(GetLastError());
  }
  return done;
}

int NativeFileSystem::InfoOf(Handle file, FileInfo& info) {
  return InfoOfHandle(Native(file), info);
}

int NativeFileSystem::SetPermissions(Handle file, std::uint32_t permissions) {
  // Of the bits only "not writable" has a meaning here: the read-only attribute.
  FILE_BASIC_INFO basic;
  if (!GetFileInformationByHandleEx(Native(file), FileBasicInfo, &basic, sizeof basic)) {
    return Fail(GetLastError());
  }
  if ((permissions & 0222) == 0) {
    basic.FileAttributes |= FILE_ATTRIBUTE_READONLY;
  } else {
    basic.FileAttributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  }
  if (basic.FileAttributes == 0) {
    basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  }
  if (!SetFileInformationByHandle(Native(file), FileBasicInfo, &basic, sizeof basic)) {
    return Fail(GetLastError());
  }
  return 0;
}

int NativeFileSystem::Sync(Handle file) {
  {
    // A folder's renames were written through when they were made.
    std::lock_guard<std::mutex> lock(foldersMutex);
    if (Folders().count(file) != 0) {
      return 0;
    }
  }
  if (!FlushFileBuffers(Native(file))) {
    return Fail(GetLastError());
  }
  return 0;
}

int NativeFileSystem::Close(Handle file) {
  {
    std::lock_guard<std::mutex> lock(foldersMutex);
    auto found = Folders().find(file);
    if (found != Folders().end()) {
      if (found->second.hold != nullptr) {
        ReleaseSemaphore(found->second.hold, 1, nullptr);
        CloseHandle(found->second.hold);
      }
      Folders().erase(found);
    }
  }
  if (!CloseHandle(Native(file))) {
    return Fail(GetLastError());
  }
  return 0;
}

FileSystem& NativeFileSystem::HandleOwner() {
  return SystemFileSystem();
}

FileError NativeFileSystem::LastError() {
  switch (lastError) {
    case ERROR_SUCCESS:
      return FileError::kNone;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return FileError::kNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return FileError::kExists;
    case WAIT_TIMEOUT:
      return FileError::kWouldBlock;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return FileError::kNoSpace;
    default:
      return FileError::kOther;
  }
}

std::string NativeFileSystem::LastErrorText(bool localized) {
  if (!localized) {
    return "cannot read";
  }
  wchar_t* text = nullptr;
  DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, lastError, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  if (length == 0 || text == nullptr) {
    return "error " + std::to_string(lastError);
  }
  std::wstring message(text, length);
  LocalFree(text);
  // The system's text ends in a full stop and a line break; the program's messages go on.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ' ||
          message.back() == L'.' || message.back() == L'\x3002')) {
    message.pop_back();
  }
  return Utf8(message.c_str());
}

void NativeFileSystem::ThisProcess(std::string& host, std::uint64_t& number, std::string& start) {
  host = HostName();
  number = GetCurrentProcessId();
  start = StartTimeOf(GetCurrentProcess());
}

bool NativeFileSystem::ProcessOfNumberRuns(std::uint64_t number, std::string& start) {
  HANDLE process =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(number));
  if (process == nullptr) {
    // No such process; one that exists but may not be asked is taken to run.
    return GetLastError() != ERROR_INVALID_PARAMETER;
  }
  DWORD exitCode = 0;
  const bool running = GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
  start = StartTimeOf(process);
  CloseHandle(process);
  return running;
}

FileSystem& SystemFileSystem() {
  static NativeFileSystem system;
  return system;
}

void IgnoreFileSizeSignal() {
  // Windows ends no program for the size of a file it writes.
}

}  // namespace stablora
