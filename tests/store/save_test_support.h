#pragma once

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <csignal>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "store/file_ops.h"
#include "store/messages.h"
#include "store/store.h"

namespace stablora {

/// The file calls a fault can be aimed at; kAnyFileCall counts every call that writes (a create,
/// a write, a permission change, a sync, a close, a rename, a removal).
enum FileCallKind {
  kAnyFileCall,
  kOpenCall,  // a create of a new file
  kWriteCall,
  kFchmodCall,
  kFsyncCall,
  kCloseCall,
  kRenameCall,
  kUnlinkCall,
  kLockCall,        // the folder's own lock (not counted by kAnyFileCall)
  kOpenFolderCall,  // the opening of a folder (not counted by kAnyFileCall)
};

/// A planned failure: the failAt-th call of the given kind (counted from 1) fails with `error`;
/// with sticky set, every later call of that kind fails too. A failing close still releases the
/// handle, as the system's does. failAt 0 plans no failure.
struct FileFault {
  int failAt = 0;
  bool sticky = false;
  FileError error = FileError::kOther;
  FileCallKind kind = kAnyFileCall;
};

/// The system's file calls, except that the planned one fails.
class FaultingFileSystem : public NativeFileSystem {
 public:
  Handle OpenFolder(const std::filesystem::path& path) override {
    return ShouldFail(kOpenFolderCall) ? kNoHandle : NativeFileSystem::OpenFolder(path);
  }
  int LockFolder(Handle folder) override {
    return ShouldFail(kLockCall) ? -1 : NativeFileSystem::LockFolder(folder);
  }
  Handle CreateNew(Handle folder, const std::string& name, std::uint32_t permissions) override {
    return ShouldFail(kOpenCall) ? kNoHandle
                                 : NativeFileSystem::CreateNew(folder, name, permissions);
  }
  std::int64_t Write(Handle file, const void* data, std::size_t size) override {
    return ShouldFail(kWriteCall) ? -1 : NativeFileSystem::Write(file, data, size);
  }
  int SetPermissions(Handle file, std::uint32_t permissions) override {
    return ShouldFail(kFchmodCall) ? -1 : NativeFileSystem::SetPermissions(file, permissions);
  }
  int Sync(Handle file) override {
    return ShouldFail(kFsyncCall) ? -1 : NativeFileSystem::Sync(file);
  }
  int Close(Handle file) override {
    if (ShouldFail(kCloseCall)) {
      NativeFileSystem::Close(file);
      faulted_ = true;
      return -1;
    }
    return NativeFileSystem::Close(file);
  }
  int Rename(Handle folder, const std::string& from, const std::string& to) override {
    return ShouldFail(kRenameCall) ? -1 : NativeFileSystem::Rename(folder, from, to);
  }
  int Remove(Handle folder, const std::string& name) override {
    return ShouldFail(kUnlinkCall) ? -1 : NativeFileSystem::Remove(folder, name);
  }
  FileError LastError() override { return faulted_ ? fault.error : NativeFileSystem::LastError(); }

  FileFault fault;
  int calls = 0;

 private:
  /// Counts a call of the given kind and tells whether the plan makes it fail.
  bool ShouldFail(FileCallKind kind) {
    faulted_ = false;
    if (fault.kind == kAnyFileCall ? kind == kLockCall || kind == kOpenFolderCall
                                   : fault.kind != kind) {
      return false;
    }
    ++calls;
    if (fault.failAt <= 0) {
      return false;
    }
    faulted_ = fault.sticky ? calls >= fault.failAt : calls == fault.failAt;
    return faulted_;
  }

  bool faulted_ = false;
};

#ifndef _WIN32
// fork and SIGKILL: the kills are made where the system has them (Windows has neither).

/// The system's file calls, except that the process is killed (SIGKILL, as a person or the system
/// might kill it) just before its killAt-th call that writes (a create, a write, a permission
/// change, a sync, a close, a rename, a removal), counted from 1; 0 never kills.
class KillingFileSystem : public NativeFileSystem {
 public:
  explicit KillingFileSystem(int killAt) : killAt_(killAt) {}
  Handle CreateNew(Handle folder, const std::string& name, std::uint32_t permissions) override {
    Step();
    return NativeFileSystem::CreateNew(folder, name, permissions);
  }
  std::int64_t Write(Handle file, const void* data, std::size_t size) override {
    Step();
    return NativeFileSystem::Write(file, data, size);
  }
  int SetPermissions(Handle file, std::uint32_t permissions) override {
    Step();
    return NativeFileSystem::SetPermissions(file, permissions);
  }
  int Sync(Handle file) override {
    Step();
    return NativeFileSystem::Sync(file);
  }
  int Close(Handle file) override {
    Step();
    return NativeFileSystem::Close(file);
  }
  int Rename(Handle folder, const std::string& from, const std::string& to) override {
    Step();
    return NativeFileSystem::Rename(folder, from, to);
  }
  int Remove(Handle folder, const std::string& name) override {
    Step();
    return NativeFileSystem::Remove(folder, name);
  }

 private:
  void Step() {
    if (++calls_ == killAt_) {
      std::raise(SIGKILL);
    }
  }
  int killAt_;
  int calls_ = 0;
};

#endif  // _WIN32

}  // namespace stablora

namespace stablora::test {

#ifndef _WIN32
/// Runs `change` in a child process whose store `store` makes its file calls through a
/// KillingFileSystem(n), for n = 1, 2, ... until a run goes through unkilled: `change` is killed at
/// every step it takes. Before each run `reset` puts the folder as it was; after each kill `check`
/// looks at what the kill left (given n). Returns the number of kills.
inline int KillAtEveryStep(Store& store, const std::function<void()>& reset,
                           const std::function<void()>& change,
                           const std::function<void(int)>& check) {
  for (int n = 1;; ++n) {
    reset();
    pid_t child = fork();
    if (child < 0) {
      ADD_FAILURE() << "fork";
      return n - 1;
    }
    if (child == 0) {
      KillingFileSystem files(n);
      store.Files = &files;
      change();
      _exit(0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
      ADD_FAILURE() << "waitpid";
      return n - 1;
    }
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      return n - 1;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    check(n);
    if (n > 10000) {
      ADD_FAILURE() << "the change never ends";
      return n;
    }
  }
}

#endif  // _WIN32

/// Every file of a folder, hidden ones included, with its bytes.
inline std::map<std::string, std::string> FolderFiles(const std::filesystem::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename().string()] =
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  return files;
}

/// The data files among them: the hidden ones (temporary files, the journal) left out.
inline std::map<std::string, std::string> DataFilesOf(std::map<std::string, std::string> files) {
  std::erase_if(files, [](const auto& file) { return file.first.starts_with("."); });
  return files;
}

/// Makes the folder hold exactly these files.
inline void PutFolderFiles(const std::filesystem::path& dir,
                           const std::map<std::string, std::string>& files) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!files.contains(entry.path().filename().string())) {
      std::filesystem::remove_all(entry.path());
    }
  }
  for (const auto& [name, bytes] : files) {
    std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << bytes;
  }
}

/// Records the errors shown and the questions asked; answers questions from a queue (No, the
/// default button, when it is empty).
class RecordingMessages : public StoreMessages {
 public:
  void ShowError(const std::string& title, const std::string& text) override {
    errors.emplace_back(title, text);
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    questions.emplace_back(title, text);
    if (answers.empty()) {
      return false;
    }
    bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::vector<std::pair<std::string, std::string>> errors;
  std::vector<std::pair<std::string, std::string>> questions;
  std::deque<bool> answers;
};

/// Makes the save steps go through a FaultingFileSystem for the life of the guard, whatever
/// happens in the test; the store's own file system comes back at the end.
class FileFaultGuard {
 public:
  FileFaultGuard(Store& store, const FileFault& fault) : store_(store), saved_(store.Files) {
    files_.fault = fault;
    store.Files = &files_;
  }
  ~FileFaultGuard() { store_.Files = saved_; }
  FileFaultGuard(const FileFaultGuard&) = delete;
  FileFaultGuard& operator=(const FileFaultGuard&) = delete;

  /// The number of calls of the planned kind made so far (every call when no kind was planned).
  int CallCount() const { return files_.calls; }

 private:
  Store& store_;
  FileSystem* saved_;
  FaultingFileSystem files_;
};

/// A horse row from its first cells (column 1 on); the rest stays empty.
inline HorseRow HorseCells(std::initializer_list<std::string> cells) {
  HorseRow row{};
  int c = 1;
  for (const std::string& cell : cells) {
    row[c++] = cell;
  }
  return row;
}

/// Appends a row to a horse table as loading does: a master row also goes into the master copy.
inline int AppendHorse(Store& store, int kind, HorseRow row, bool master) {
  HorseTableRef ref = HorseTableOf(store, kind);
  ++ref.count;
  EnsureRow(ref.table, ref.count);
  row[col::RowStatus] = master ? "" : "A";
  row[col::RowNumber] = FormatRowNumber(ref.count);
  ref.table[ref.count] = row;
  if (master) {
    ++ref.masterCount;
    EnsureRow(ref.masterCopy, ref.masterCount);
    HorseRow copy{};
    for (int c = 1; c <= ref.fields; ++c) {
      copy[c] = row[c];
    }
    ref.masterCopy[ref.masterCount] = copy;
  }
  return ref.count;
}

/// Appends a source row; a master row also goes into the master copy.
inline int AppendSource(Store& store, const std::string& name, const std::string& effect1,
                        const std::string& effect2, bool master) {
  ++store.SourceCount;
  EnsureRow(store.InbreedSourceTable, store.SourceCount);
  SourceRow row{};
  row[col::SourceName] = name;
  row[col::Effect1] = effect1;
  row[col::Effect2] = effect2;
  row[col::SourceRowStatus] = master ? "" : "A";
  row[col::SourceRowNumber] = FormatRowNumber(store.SourceCount);
  store.InbreedSourceTable[store.SourceCount] = row;
  if (master) {
    ++store.MasterSourceCount;
    EnsureRow(store.SourceMasterCopy, store.MasterSourceCount);
    SourceRow copy{};
    copy[1] = name;
    copy[2] = effect1;
    copy[3] = effect2;
    store.SourceMasterCopy[store.MasterSourceCount] = copy;
  }
  return store.SourceCount;
}

/// The names of rows 1..count of a horse table, in table order.
inline std::vector<std::string> HorseNames(Store& store, int kind) {
  HorseTableRef ref = HorseTableOf(store, kind);
  std::vector<std::string> names;
  for (int r = 1; r <= ref.count; ++r) {
    names.push_back(ref.table[r][col::HorseName]);
  }
  return names;
}

/// The source names in table order.
inline std::vector<std::string> SourceNames(const Store& store) {
  std::vector<std::string> names;
  for (int r = 1; r <= store.SourceCount; ++r) {
    names.push_back(store.InbreedSourceTable[r][col::SourceName]);
  }
  return names;
}

/// A master data file's text: one CR LF line per record, cells joined by commas.
inline std::string RecordLines(const std::vector<std::vector<std::string>>& records) {
  std::string text;
  for (const auto& record : records) {
    for (std::size_t i = 0; i < record.size(); ++i) {
      text += (i == 0 ? "" : ",") + record[i];
    }
    text += "\r\n";
  }
  return text;
}

}  // namespace stablora::test
