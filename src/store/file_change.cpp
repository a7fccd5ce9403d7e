#include "store/file_change.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include "store/change_history.h"
#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/messages.h"
#include "store/overlay_save.h"

namespace stablora {

namespace {

// The journal is a short text, one step a line, ended by a line that says it is whole:
//   stablora journal 1
//   put TEMPORARY NAME     (TEMPORARY becomes NAME)
//   remove NAME            (NAME is removed)
//   end
// Names are file names of the folder and hold no blank or line end.
constexpr const char* kJournalHead = "stablora journal 1";
constexpr const char* kJournalEnd = "end";

/// One step of a journal: `temp` renamed to `name`, or, with `temp` empty, `name` removed.
struct JournalStep {
  std::string name;
  std::string temp;
};

std::string JournalText(const std::vector<JournalStep>& steps) {
  std::string text = std::string(kJournalHead) + "\n";
  for (const JournalStep& step : steps) {
    text += step.temp.empty() ? "remove " + step.name + "\n"
                              : "put " + step.temp + " " + step.name + "\n";
  }
  return text + kJournalEnd + "\n";
}

/// The steps of a journal's text; `whole` tells whether it is a journal that was written to the
/// end (the only kind that decides a change).
std::vector<JournalStep> ParseJournal(const std::string& text, bool& whole) {
  std::vector<JournalStep> steps;
  std::istringstream lines(text);
  std::string line;
  whole = false;
  if (!std::getline(lines, line) || line != kJournalHead) {
    return steps;
  }
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string verb;
    JournalStep step;
    words >> verb;
    if (verb == kJournalEnd) {
      whole = lines.peek() == std::char_traits<char>::eof();
      return steps;
    }
    if (verb == "put") {
      words >> step.temp >> step.name;
    } else if (verb == "remove") {
      words >> step.name;
    }
    if (step.name.empty() || (verb == "put" && step.temp.empty())) {
      return steps;  // not a line of a journal: not whole
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

/// The journal in the folder: false when there is none (or it cannot be read: `readable` then
/// false).
bool ReadJournal(FileSystem& files, FileSystem::Handle folder, std::vector<JournalStep>& steps,
                 bool& whole, bool& readable) {
  readable = true;
  FileInfo info;
  if (files.Info(folder, kJournalFile, false, info) != 0) {
    readable = files.LastError() == FileError::kNotFound;
    return !readable;
  }
  std::string text;
  std::string reason;
  if (!ReadFileOf(files, folder, kJournalFile, 1024 * 1024, text, reason, false)) {
    readable = false;
    return true;
  }
  steps = ParseJournal(text, whole);
  return true;
}

bool IsThere(FileSystem& files, FileSystem::Handle folder, const std::string& name) {
  FileInfo info;
  return files.Info(folder, name, false, info) == 0 || files.LastError() != FileError::kNotFound;
}

/// Makes the steps of a decided journal that are not made yet: a temporary file still there is
/// renamed to its name, a file to remove is removed. Each step can be made again after a kill.
/// The name of the file whose step failed, or empty.
std::string MakeSteps(FileSystem& files, FileSystem::Handle folder,
                      const std::vector<JournalStep>& steps) {
  for (const JournalStep& step : steps) {
    if (step.temp.empty()) {
      if (files.Remove(folder, step.name) != 0 && files.LastError() != FileError::kNotFound) {
        return step.name;
      }
    } else if (IsThere(files, folder, step.temp) &&
               files.Rename(folder, step.temp, step.name) != 0) {
      return step.name;
    }
  }
  files.Sync(folder);
  // Every file is in place: a journal that cannot be removed now is settled again, harmlessly,
  // before the next write or at the next start.
  files.Remove(folder, kJournalFile);
  files.Sync(folder);
  return {};
}

void ShowSaveFailure(Store& store, const std::string& name) {
  if (store.Messages != nullptr) {
    store.Messages->ShowError(kSaveErrorTitle, kSaveFailedText + name);
  }
}

/// Puts one staged write in place by itself: the safe replacement, or the removal.
bool WriteOne(Store& store, FileSystem::Handle folder, const Store::StagedWrite& write) {
  if (write.content == nullptr) {
    return store.Files->Remove(folder, write.name) == 0 ||
           store.Files->LastError() == FileError::kNotFound;
  }
  return ReplaceFileSafely(*store.Files, folder, write.name, *write.content);
}

/// Puts several staged writes in place all or nothing; `failed` names the file whose step
/// failed. `decided` tells whether the journal was in place when it failed.
bool WriteAll(Store& store, FileSystem::Handle folder,
              const std::vector<Store::StagedWrite>& writes, std::string& failed, bool& decided) {
  FileSystem& files = *store.Files;
  decided = false;
  std::vector<JournalStep> steps;
  auto dropTemps = [&] {
    for (const JournalStep& step : steps) {
      if (!step.temp.empty()) {
        files.Remove(folder, step.temp);
      }
    }
  };
  for (const Store::StagedWrite& write : writes) {
    JournalStep step{write.name, {}};
    if (write.content != nullptr &&
        !StageFile(files, folder, write.name, *write.content, step.temp)) {
      failed = write.name;
      dropTemps();
      return false;
    }
    steps.push_back(std::move(step));
  }
  std::string journalTemp;
  if (!StageFile(files, folder, kJournalFile, JournalText(steps), journalTemp)) {
    failed = writes.front().name;
    dropTemps();
    return false;
  }
  if (files.Rename(folder, journalTemp, kJournalFile) != 0) {
    failed = writes.front().name;
    files.Remove(folder, journalTemp);
    dropTemps();
    return false;
  }
  // The change is decided: from here on it is finished, now or at the next start.
  decided = true;
  files.Sync(folder);
  failed = MakeSteps(files, folder, steps);
  return failed.empty();
}

}  // namespace

void OpenFileChange(Store& store) {
  ++store.FileChangeDepth;
}

void StageFileWrite(Store& store, const std::string& name, const OverlayBytes& content) {
  UnstageFileWrite(store, name);
  store.StagedWrites.push_back({name, content});
}

void UnstageFileWrite(Store& store, const std::string& name) {
  std::erase_if(store.StagedWrites,
                [&name](const Store::StagedWrite& write) { return write.name == name; });
}

FileChangeOutcome CloseFileChange(Store& store) {
  if (store.FileChangeDepth == 0 || --store.FileChangeDepth > 0) {
    return FileChangeOutcome::kWritten;
  }
  std::vector<Store::StagedWrite> writes = std::move(store.StagedWrites);
  store.StagedWrites.clear();
  if (writes.empty()) {
    if (store.Changes != nullptr) {
      store.Changes->WritesSettled(true, false);
    }
    return FileChangeOutcome::kWritten;
  }
  IgnoreFileSizeSignal();
  const FileSystem::Handle folder = FolderOf(store);
  bool written = false;
  bool decided = false;
  std::string failed = writes.front().name;
  // A change left undecided or unfinished before is dealt with first: a later change must never
  // be overtaken by an older one finished at the next start.
  if (folder != FileSystem::kNoHandle && SettleJournal(store)) {
    if (writes.size() == 1) {
      written = WriteOne(store, folder, writes.front());
    } else {
      written = WriteAll(store, folder, writes, failed, decided);
    }
  }
  if (written || decided) {
    // What is in place (or will be at the next start) is what the files now hold for this store.
    for (const Store::StagedWrite& write : writes) {
      NoteOverlayWritten(store, write.name, written ? write.content : nullptr);
    }
  }
  if (decided && !written) {
    // Until the journal is settled, this store reads the files as it will leave them.
    ReadThroughJournal(store);
  }
  if (store.Changes != nullptr) {
    store.Changes->WritesSettled(written, decided);
  }
  if (written) {
    return FileChangeOutcome::kWritten;
  }
  ShowSaveFailure(store, failed);
  if (writes.size() == 1) {
    return FileChangeOutcome::kNotWritten;
  }
  return decided ? FileChangeOutcome::kFinishedLater : FileChangeOutcome::kTablesStale;
}

bool SettleJournal(Store& store) {
  FileSystem& files = *store.Files;
  const FileSystem::Handle folder = FolderOf(store);
  if (folder == FileSystem::kNoHandle) {
    return false;
  }
  std::vector<JournalStep> steps;
  bool whole = false;
  bool readable = true;
  if (!ReadJournal(files, folder, steps, whole, readable)) {
    return true;
  }
  if (!readable) {
    return false;
  }
  if (!whole) {
    // Never renamed into place whole: the change was not decided, its files are as before it.
    for (const JournalStep& step : steps) {
      if (!step.temp.empty()) {
        files.Remove(folder, step.temp);
      }
    }
    return files.Remove(folder, kJournalFile) == 0;
  }
  if (!MakeSteps(files, folder, steps).empty()) {
    return false;
  }
  store.JournalReads.clear();
  // The files changed behind the notes of this store.
  for (const JournalStep& step : steps) {
    NoteOverlayWritten(store, step.name, nullptr);
  }
  return true;
}

void ReadThroughJournal(Store& store) {
  store.JournalReads.clear();
  FileSystem& files = *store.Files;
  const FileSystem::Handle folder = FolderOf(store);
  std::vector<JournalStep> steps;
  bool whole = false;
  bool readable = true;
  if (folder == FileSystem::kNoHandle || !ReadJournal(files, folder, steps, whole, readable) ||
      !readable || !whole) {
    return;  // no decided change: the files are as they stand
  }
  for (const JournalStep& step : steps) {
    if (step.temp.empty()) {
      store.JournalReads.emplace_back(step.name, std::string());
    } else if (IsThere(files, folder, step.temp)) {
      store.JournalReads.emplace_back(step.name, step.temp);
    }
  }
}

std::string NameToRead(const Store& store, const std::string& name) {
  for (const auto& [file, read] : store.JournalReads) {
    if (file == name) {
      return read;
    }
  }
  return name;
}

std::vector<std::string> JournalTemporaryFiles(FileSystem& files, FileSystem::Handle folder,
                                               bool& known) {
  std::vector<JournalStep> steps;
  bool whole = false;
  bool readable = true;
  std::vector<std::string> temps;
  bool there = ReadJournal(files, folder, steps, whole, readable);
  known = readable;
  if (there && readable) {
    for (const JournalStep& step : steps) {
      if (!step.temp.empty()) {
        temps.push_back(step.temp);
      }
    }
  }
  return temps;
}

}  // namespace stablora
