/*
 * Loads the list of planned pairs from its file into store.Plans, writes it back and looks pairs
 * up in it. ReadPlanFile passes the file's bytes through ParsePlanFile, and SavePlans turns the
 * whole list back into bytes with PlanFileBytes for WriteOverlayFile. The two share
 * store.PlanFileUnreadable: a failed read sets it, and SavePlans then refuses to write, so plans
 * that could not be loaded are not overwritten by an empty list.
 */
#include "store/plans.h"

#include <cstdio>
#include <cstdlib>

#include "store/data_file.h"
#include "store/file_change.h"
#include "store/file_ops.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "text/cp932.h"

namespace stablora {
namespace {

constexpr int kPlanFields = 4;

/// Whether a date field reads "YYYY/MM/DD".
bool IsPlanDate(std::string_view date) {
  // The length test comes first, so the indexing below stays in range. Only the shape is checked:
  // "2024/99/99" passes.
  if (date.size() != 10 || date[4] != '/' || date[7] != '/') {
    return false;
  }
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (date[i] < '0' || date[i] > '9') {
      return false;
    }
  }
  return true;
}

}  // namespace

// All or nothing: one record without a name or with a malformed date empties the list. An empty
// note is accepted.
bool ParsePlanFile(std::string bytes, std::vector<PlannedPair>& plans) {
  plans.clear();
  DataFileReader reader(std::move(bytes));
  while (!reader.AtEnd()) {
    std::vector<std::string> fields = reader.ReadRecord(kPlanFields);
    PlannedPair pair{std::move(fields[0]), std::move(fields[1]), std::move(fields[2]),
                     std::move(fields[3])};
    if (pair.stallion.empty() || pair.mare.empty() || !IsPlanDate(pair.added)) {
      plans.clear();
      return false;
    }
    plans.push_back(std::move(pair));
  }
  return true;
}

std::string PlanFileBytes(const std::vector<PlannedPair>& plans) {
  std::string bytes;
  for (const PlannedPair& pair : plans) {
    bytes += FormatRecordLine({pair.stallion, pair.mare, pair.note, pair.added});
  }
  return bytes;
}

void ReadPlanFile(Store& store) {
  store.Plans.clear();
  store.PlanFileUnreadable = false;
  // While a journal stands that this store did not settle, the plan is read as it will leave it.
  const std::string name = NameToRead(store, kPlanFile);
  // A missing file is no failure: the flag stays false, so a first save can create it.
  if (name.empty() || !FolderFileIsThere(store, name)) {
    return;
  }
  std::string bytes;
  if (!ReadFolderFile(store, name, bytes)) {
    store.PlanFileUnreadable = true;
    return;
  }
  // Parsing consumes the bytes, so a copy is kept for the note below.
  std::string kept = bytes;
  if (!ParsePlanFile(std::move(bytes), store.Plans)) {
    store.PlanFileUnreadable = true;
    return;
  }
  // Bytes read under another name do not tell what the plan file itself holds.
  if (name == kPlanFile) {
    NoteOverlayOnDisk(store, kPlanFile, std::move(kept));
  }
}

bool SavePlans(Store& store) {
  if (store.PlanFileUnreadable) {
    return false;
  }
  // Counted before writing, so the revision rises even when the write fails.
  ++store.Revision;
  return WriteOverlayFile(store, kPlanFile, PlanFileBytes(store.Plans));
}

int FindPlan(const Store& store, std::string_view stallion, std::string_view mare) {
  std::string_view bareStallion = BareName(stallion);
  std::string_view bareMare = BareName(mare);
  for (std::size_t i = 0; i < store.Plans.size(); ++i) {
    const PlannedPair& pair = store.Plans[i];
    if (BareName(pair.stallion) == bareStallion && BareName(pair.mare) == bareMare) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

bool IsStorableNote(std::string_view note) {
  for (unsigned char c : note) {
    // Unsigned bytes keep values from 0x80 up from comparing as negative, which would refuse them
    // as control characters.
    if (c < 0x20 || c == 0x7f) {
      return false;
    }
  }
  return IsCp932RoundTrip(note) && !HasCp932ByteEscape(note) &&
         Cp932Length(note) <= static_cast<std::size_t>(kPlanNoteBytes);
}

std::string FormatPlanDate(std::time_t moment, bool utc) {
  std::tm parts{};
  const std::tm* made = utc ? std::gmtime(&moment) : std::localtime(&moment);
  // Without a converted time the zeroed parts give "1900/01/00".
  if (made != nullptr) {
    parts = *made;
  }
  char text[16];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d", (parts.tm_year + 1900) % 10000,
                (parts.tm_mon + 1) % 100, parts.tm_mday % 100);
  return text;
}

std::string TodayForPlan() {
  // A whole, non-negative number here fixes the date in UTC: "86400" gives "1970/01/02". Anything
  // else falls back to the local date.
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"); epoch != nullptr && *epoch != '\0') {
    char* end = nullptr;
    long long seconds = std::strtoll(epoch, &end, 10);
    if (end != nullptr && *end == '\0' && seconds >= 0) {
      return FormatPlanDate(static_cast<std::time_t>(seconds), true);
    }
  }
  return FormatPlanDate(std::time(nullptr), false);
}

}  // namespace stablora
