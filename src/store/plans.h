#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "store/messages.h"
#include "store/store.h"

namespace stablora {

/// The plan file of the data folder: one planned pair a record of four fields (stallion, mare,
/// note, date added), in the data-file format.
inline constexpr const char* kPlanFile = "Stablora_plan.txt";

/// The plan file is there but cannot be read (the text is followed by the file's name).
inline constexpr const char* kPlanUnreadableTitle = "読込エラー";
inline constexpr const char* kPlanUnreadableText = "配合予定を読み込めません: ";
/// The pair to add is planned already.
inline constexpr MessageText kPairPlannedAlready{"入力エラー", "この配合はすでに予定にあります"};

/// The most bytes of a note's Shift-JIS form.
inline constexpr int kPlanNoteBytes = 60;

/// The pairs a plan file holds, read from its raw bytes; false when the bytes are no plan file
/// (a record without a stallion or a mare, or whose date is not "YYYY/MM/DD", as a record cut
/// short or a field too many leaves it), `plans` then empty. Bytes that are not Shift-JIS are
/// kept as the data files keep them.
bool ParsePlanFile(std::string bytes, std::vector<PlannedPair>& plans);

/// The bytes of a plan file that holds `plans`, one record line each (quoted as the overlays
/// are).
std::string PlanFileBytes(const std::vector<PlannedPair>& plans);

/// Reads the plan file of store.Directory into store.Plans: none when there is no file; when
/// the file is there but cannot be read, store.PlanFileUnreadable is set and the plan is empty.
/// The bytes read are noted as an overlay's are, so that taking a plan change back sees a file
/// changed elsewhere.
void ReadPlanFile(Store& store);

/// Writes store.Plans to the plan file through the overlays' safe save (one write of the change
/// history, a failure told as "保存できませんでした: Stablora_plan.txt"); refused (false, nothing
/// written) while the file is unreadable. Returns whether the file was written.
bool SavePlans(Store& store);

/// The index in store.Plans of the pair of those two horses, names compared without their
/// origin marks; -1 when it is not planned.
int FindPlan(const Store& store, std::string_view stallion, std::string_view mare);

/// Whether a typed note may be kept: one line (no tab, no line break, no other control
/// character), every character with a Shift-JIS form, at most kPlanNoteBytes bytes of it.
bool IsStorableNote(std::string_view note);

/// The date "YYYY/MM/DD" of a moment: in UTC when `utc`, else in local time.
std::string FormatPlanDate(std::time_t moment, bool utc);

/// The date a pair added now is given: SOURCE_DATE_EPOCH's day (UTC) when that is set to a
/// number of seconds, else today's local date.
std::string TodayForPlan();

}  // namespace stablora
