/*
 * Saves randomly made tables and starts a second store from the same folder, then checks that it
 * holds what the first one held. The stores share nothing but the files, so whatever matches has
 * passed through them. The maker keeps the master rows for the master files before it applies the
 * user's changes, and the lists are sorted before saving so that rows are met out of number order.
 * Horses are then compared row by row in number order and sources by name, with allowance for
 * marks and sources that a save drops.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "store/grades.h"
#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "support/fixture_files.h"
#include "text/kwxcom00.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::AppendSource;
using test::RecordingMessages;

// Values picked for the files have to exist in code page 932 and hold no comma, because
// RecordLines joins cells without quoting.
const std::vector<std::string> kGrades = {"SS", "S", "A", "B", "C", "D", "E", "?"};
const std::vector<std::string> kGrowths = {"超早", "早熟", "普通", "晩成", "不明"};
const std::vector<std::string> kDistances = {"短", "中", "中長", "長", "不明"};
const std::vector<std::string> kEffects = {"スピード", "スタミナ", "持続", "根性", "パワー"};

/// Made-up tables with every kind of row a save meets: master rows unchanged, changed and
/// changed back; user horses own-bred and another breeder's; sources changed, changed back,
/// added with effects and added without.
class TableMaker {
 public:
  // One generator serves all tables, so a draw added anywhere changes everything made after it.
  // The distributions are left to the standard library, so a seed may give other tables with
  // another library.
  explicit TableMaker(unsigned seed) : random_(seed) {}

  std::string Pick(const std::vector<std::string>& from) {
    // The list must not be empty: size() - 1 would wrap round to a huge upper bound.
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
  }
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

  HorseRow Horse(int kind, const std::string& name) {
    HorseRow row{};
    row[col::HorseName] = name;
    row[col::LineName] = "系" + std::to_string(Roll(8));
    for (int c = col::Pedigree1; c <= col::Pedigree15; ++c) {
      row[c] = "祖" + std::to_string(Roll(50));
    }
    row[col::Price] = std::to_string(Roll(2000));
    // A mare's grades end at GradeHealth and she gets no growth or distance; those cells stay
    // empty.
    int lastGrade = kind == kStallionKind ? col::GradeHeredity : col::GradeHealth;
    for (int c = col::GradeSpeed; c <= lastGrade; ++c) {
      row[c] = Pick(kGrades);
    }
    if (kind == kStallionKind) {
      row[col::Growth] = Pick(kGrowths);
      row[col::Distance] = Pick(kDistances);
    }
    return row;
  }

  /// Master rows go to the master file; the table then gets the user's changes.
  void Fill(Store& store, int kind, std::vector<std::vector<std::string>>& masterFile) {
    // A live view of the store: AppendHorse raises the count through a view of its own, and the
    // loop over ref.count below still sees the 30 new rows.
    HorseTableRef ref = HorseTableOf(store, kind);
    std::string prefix = kind == kStallionKind ? "種" : "肌";
    for (int i = 1; i <= 30; ++i) {
      int r = AppendHorse(store, kind, Horse(kind, prefix + std::to_string(i)), true);
      Values(store, kind, r);
      // Taken before the changes below, and only columns 1 to ref.fields, which are the ones the
      // master file holds.
      masterFile.emplace_back(ref.table[r].begin() + 1, ref.table[r].begin() + 1 + ref.fields);
    }
    for (int r = 1; r <= ref.count; ++r) {
      switch (Roll(3)) {
        case 0:  // changed
          // Made prices end at 1999, so 5000 + r is a true change even when the new grade happens
          // to equal the old one.
          ref.table[r][col::Price] = std::to_string(5000 + r);
          ref.table[r][col::GradeSpeed] = Pick(kGrades);
          ref.table[r][col::RowStatus] = "U";
          break;
        // Only the "U" mark remains of this change; ExpectedHorse expects it gone after loading.
        case 1: {  // changed and changed back
          std::string price = ref.table[r][col::Price];
          ref.table[r][col::Price] = "1";
          ref.table[r][col::Price] = price;
          ref.table[r][col::RowStatus] = "U";
          break;
        }
        default:
          break;
      }
      // Recomputed because the comparison covers whole rows, past the columns that are stored in
      // files.
      Values(store, kind, r);
    }
    for (int i = 1; i <= 12; ++i) {
      std::string mark = Roll(2) ? "*" : "+";
      int r =
          AppendHorse(store, kind, Horse(kind, mark + prefix + "新" + std::to_string(i)), false);
      Values(store, kind, r);
    }
  }

  void FillSources(Store& store, std::vector<std::vector<std::string>>& masterFile) {
    for (int i = 1; i <= 20; ++i) {
      std::string e1 = Pick(kEffects);
      std::string e2 = Roll(2) ? Pick(kEffects) : "";
      AppendSource(store, "源" + std::to_string(i), e1, e2, true);
      masterFile.push_back({"源" + std::to_string(i), e1, e2});
    }
    for (int r = 1; r <= store.SourceCount; ++r) {
      // A third of the sources get a new second effect and, of the rest, half get just the mark.
      // The pick can hit the old effect again, so the test later decides by the cells whether a
      // source was really changed.
      if (Roll(3) == 0) {
        store.InbreedSourceTable[r][col::Effect2] = Pick(kEffects);
        store.InbreedSourceTable[r][col::SourceRowStatus] = "U";
      } else if (Roll(2) == 0) {
        store.InbreedSourceTable[r][col::SourceRowStatus] = "U";
      }
    }
    for (int i = 1; i <= 10; ++i) {
      bool withEffect = Roll(3) != 0;
      AppendSource(store, (Roll(2) ? "*" : "+") + std::string("源新") + std::to_string(i),
                   withEffect ? Pick(kEffects) : "", "", false);
    }
  }

 private:
  static void Values(Store& store, int kind, int row) {
    if (kind == kStallionKind) {
      ComputeStallionValues(store, row);
    } else {
      ComputeMareValues(store, row);
    }
  }

  std::mt19937 random_;
};

/// What a horse row must look like after a save and a new start: master rows changed back
/// have no status any more.
std::vector<std::string> ExpectedHorse(const HorseRow& row, const HorseRow& master, int fields) {
  // Cell 0 is dropped, so column c sits at index c - 1 here.
  std::vector<std::string> cells(row.begin() + 1, row.end());
  bool changedBack = row[col::RowStatus] == "U" &&
                     std::equal(row.begin() + 1, row.begin() + 1 + fields, master.begin() + 1);
  if (changedBack) {
    cells[col::RowStatus - 1] = "";
  }
  return cells;
}

TEST(SaveRoundTripTest, LoadingWhatWasSavedGivesBackTheTables) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::filesystem::path dir = test::MakeTempDir();
    RecordingMessages messages;
    Store store;
    store.Directory = dir;
    store.Messages = &messages;
    TableMaker maker(seed);
    std::vector<std::vector<std::string>> stallionFile, mareFile, sourceFile;
    maker.Fill(store, kStallionKind, stallionFile);
    maker.Fill(store, kMareKind, mareFile);
    maker.FillSources(store, sourceFile);
    test::WriteCp932File(dir / kStallionMasterFile, test::RecordLines(stallionFile));
    test::WriteCp932File(dir / kMareMasterFile, test::RecordLines(mareFile));
    test::WriteCp932File(dir / kSourceMasterFile, test::RecordLines(sourceFile));
    test::WriteCp932File(dir / kNickMasterFile, test::RecordLines({{"系1", "系2"}}));

    // Saved while the person has the lists in name and grade order.
    store.StallionSortKey = 101;
    store.MareSortKey = 101;
    OrderHorseTable(store, kStallionKind, 102);
    OrderHorseTable(store, kMareKind, 301);
    SortRows(store.SourceCount, col::SourceName, col::SourceRowNumber, store.InbreedSourceTable);
    for (int kind : {kStallionKind, kMareKind, kSourceKind}) {
      ASSERT_TRUE(SaveOverlay(store, kind, 0));
    }
    ASSERT_TRUE(messages.errors.empty());

    Store loaded;
    loaded.Directory = dir;
    ASSERT_EQ(StartUp(loaded, false).status, StartUpResult::kOk);

    for (int kind : {kStallionKind, kMareKind}) {
      // A copy, so that the sort below leaves the saved store alone. It has to live as long as the
      // view taken of it.
      Store initial = store;
      HorseTableRef ref = HorseTableOf(initial, kind);
      // Back in number order, row r is also row r of the master copy, and added horses follow
      // after the masters as they do in the loaded table.
      SortRows(ref.count, col::RowNumber, col::RowNumber, ref.table);
      HorseTableRef back = HorseTableOf(loaded, kind);
      // Fatal, because the loop below indexes both tables by the same row.
      ASSERT_EQ(back.count, ref.count);
      for (int r = 1; r <= ref.count; ++r) {
        std::vector<std::string> got(back.table[r].begin() + 1, back.table[r].end());
        HorseRow master = r <= ref.masterCount ? ref.masterCopy[r] : HorseRow{};
        EXPECT_EQ(got, ExpectedHorse(ref.table[r], master, ref.fields))
            << "kind " << kind << " row " << r;
      }
    }

    // Sources come back ordered by name; an added source without effects is gone.
    std::map<std::string, std::vector<std::string>> expected, got;
    for (int r = 1; r <= store.SourceCount; ++r) {
      const SourceRow& row = store.InbreedSourceTable[r];
      bool added = row[col::SourceRowStatus] == "A";
      if (added && row[col::Effect1].empty() && row[col::Effect2].empty()) {
        continue;
      }
      int masterRow = std::stoi(row[col::SourceRowNumber]);
      // An added source's number lies past the end of the master copy; testing !added first keeps
      // it from being used as an index. Columns 2 and 3 there are the two effects.
      bool changedBack = !added && row[col::Effect1] == store.SourceMasterCopy[masterRow][2] &&
                         row[col::Effect2] == store.SourceMasterCopy[masterRow][3];
      std::string status = changedBack ? "" : row[col::SourceRowStatus];
      // The number of an added source is blanked on both sides, since dropping those without
      // effects can shift it.
      expected[row[col::SourceName]] = {row[col::Effect1], row[col::Effect2], status,
                                        added ? "" : row[col::SourceRowNumber]};
    }
    for (int r = 1; r <= loaded.SourceCount; ++r) {
      const SourceRow& row = loaded.InbreedSourceTable[r];
      bool added = row[col::SourceRowStatus] == "A";
      got[row[col::SourceName]] = {row[col::Effect1], row[col::Effect2], row[col::SourceRowStatus],
                                   added ? "" : row[col::SourceRowNumber]};
      if (r > 1) {
        // A strict comparison by bytes, so a name loaded twice fails here, which the map alone
        // would hide.
        EXPECT_LT(loaded.InbreedSourceTable[r - 1][col::SourceName], row[col::SourceName]);
      }
    }
    EXPECT_EQ(got, expected);
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
}  // namespace stablora
