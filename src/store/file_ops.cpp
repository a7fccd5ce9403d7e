/*
 * Builds the platform-neutral operations on FileSystem's virtual calls: holding a folder, moving
 * whole files in or out, and telling whether the process named in a lock file still runs. Reading
 * and writing loop, since one call may move fewer bytes than asked. ProcessIdentity and
 * ProcessRuns share one layout of three lines, so a change to either must be made in both.
 */
#include "store/file_ops.h"

#include <cstdlib>
#include <sstream>
#include <string>
#include <utility>

namespace stablora {

// Opening goes through `files`, closing through its HandleOwner. path_ must stay declared before
// handle_: members are initialised in that order, and OpenFolder reads path_.
HeldFolder::HeldFolder(FileSystem& files, std::filesystem::path path)
    : files_(&files.HandleOwner()), path_(std::move(path)), handle_(files.OpenFolder(path_)) {}

HeldFolder::~HeldFolder() {
  if (handle_ != FileSystem::kNoHandle) {
    files_->Close(handle_);
  }
}

bool ReadFileOf(FileSystem& files, FileSystem::Handle folder, const std::string& name,
                std::size_t limit, std::string& bytes, std::string& reason, bool localized) {
  bytes.clear();
  reason.clear();
  FileSystem::Handle file = files.OpenToRead(folder, name);
  if (file == FileSystem::kNoHandle) {
    reason = files.LastErrorText(localized);
    return false;
  }
  FileInfo info;
  const std::string tooLarge = "larger than " + std::to_string(limit / (1024 * 1024)) + " MB";
  // The open handle is asked, not the name, so the kind and size checked belong to the file read
  // below even if the name is given to another file meanwhile.
  if (files.InfoOf(file, info) != 0) {
    reason = files.LastErrorText(localized);
  } else if (info.kind != FileInfo::Kind::kPlain) {
    reason = info.kind == FileInfo::Kind::kFolder ? "a folder, not a file" : "not a plain file";
  } else if (static_cast<std::uint64_t>(info.size) > limit) {
    reason = tooLarge;
  }
  if (reason.empty()) {
    bytes.reserve(static_cast<std::size_t>(info.size));
    char buffer[65536];
    for (;;) {
      std::int64_t n = files.Read(file, buffer, sizeof buffer);
      if (n > 0) {
        bytes.append(buffer, static_cast<std::size_t>(n));
        // The size seen above is only a snapshot, so the bytes are counted too; at most one buffer
        // is held past the limit.
        if (bytes.size() > limit) {
          reason = tooLarge;  // it grew
          break;
        }
        continue;
      }
      if (n < 0) {
        reason = files.LastErrorText(localized);
      }
      break;
    }
  }
  files.Close(file);
  if (!reason.empty()) {
    bytes.clear();
    return false;
  }
  return true;
}

bool WriteAllOf(FileSystem& files, FileSystem::Handle file, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    std::int64_t written = files.Write(file, bytes.data() + done, bytes.size() - done);
    // Zero counts as failure too, or a write that makes no progress would loop forever.
    if (written <= 0) {
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

std::string FileSystem::ProcessIdentity() {
  std::string host;
  std::uint64_t number = 0;
  std::string start;
  ThisProcess(host, number, start);
  return host + "\n" + std::to_string(number) + "\n" + start + "\n";
}

bool FileSystem::ProcessRuns(const std::string& identity, bool& sameHost) {
  std::istringstream lines(identity);
  std::string host;
  std::string numberText;
  std::string start;
  std::getline(lines, host);
  std::getline(lines, numberText);
  std::getline(lines, start);
  std::string thisHost;
  std::uint64_t thisNumber = 0;
  std::string thisStart;
  ThisProcess(thisHost, thisNumber, thisStart);
  sameHost = !host.empty() && host == thisHost;
  if (!sameHost) {
    return true;  // nothing can be told of a process of another host
  }
  char* end = nullptr;
  const long long number = std::strtoll(numberText.c_str(), &end, 10);
  // The whole line must be a positive number: "412" passes, "412x" stops at the x.
  if (numberText.empty() || *end != '\0' || number <= 0) {
    return true;  // not a lock file of this program's making: not known to have ended
  }
  std::string now;
  if (!ProcessOfNumberRuns(static_cast<std::uint64_t>(number), now)) {
    return false;
  }
  // A process of that number runs; it is the holder only when it started when the holder did
  // (the number may have been given to another process since).
  return start.empty() || now.empty() || now == start;
}

}  // namespace stablora
