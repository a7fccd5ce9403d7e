/*
 * Generates data sets into temporary folders, reads the files back and checks that the tables fit
 * together. ReadRecords turns a file into records, Load merges the overlays over the master
 * tables, and most checks work on the resulting LoadedSet. Four tests share the sets that
 * SetsToCheck builds once; those about sizes, raw bytes or refusals generate their own. The last
 * part compares the bundled files with a fresh run and puts the documented example pairs through
 * FindCrosses and FindNick.
 */
#include "sample_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/evaluation.h"
#include "support/fixture_files.h"
#include "text/utf8.h"

namespace stablora {
namespace {

namespace fs = std::filesystem;
using tools::DataSetSize;
using Fields = std::vector<std::string>;

const char* const kFiles[] = {"Stablora_m.txt",    "Stablora_f.txt",     "Stablora_i.txt",
                              "Stablora_n.txt",    "Stablora_m_Upd.txt", "Stablora_f_Upd.txt",
                              "Stablora_i_Upd.txt"};

/// A small set: few master stallions, so every generation is thin.
constexpr DataSetSize kSmallSize{24, 30, 40, 6, 3, 2, 3, 2};

/// The records of one data file, read by the file format's rules (blanks before a field skipped,
/// a quoted field runs to the next quote), so the test does not lean on the program's reader.
std::vector<Fields> ReadRecords(const fs::path& path, int fields) {
  std::string text = test::ReadCp932File(path);
  std::vector<Fields> records;
  std::size_t i = 0;
  // Does no bounds check of its own, so the conditions below test the index against the size
  // first.
  auto lineEnd = [&](std::size_t k) { return text[k] == '\r' || text[k] == '\n'; };
  // Looks ahead with its own index and leaves i alone, so blanks and line ends after the last
  // record do not start another one.
  auto atEnd = [&] {
    std::size_t k = i;
    while (k < text.size() && (lineEnd(k) || text[k] == ' ')) {
      ++k;
    }
    return k >= text.size();
  };
  while (!atEnd()) {
    Fields record;
    // The field count alone ends a record, since a comma and a line end both count as one
    // separator. With three fields, "A,B," and a line end give A, B and an empty third field.
    for (int f = 0; f < fields; ++f) {
      while (i < text.size() && text[i] == ' ') {
        ++i;
      }
      std::string value;
      bool quoted = i < text.size() && text[i] == '"';
      if (quoted) {
        ++i;
      }
      // Inside quotes commas and line ends belong to the value; outside they end it.
      while (i < text.size() && (quoted ? text[i] != '"' : text[i] != ',' && !lineEnd(i))) {
        value += text[i++];
      }
      // Passes the closing quote and whatever follows it up to the separator, so the next field
      // starts in the right place.
      while (i < text.size() && text[i] != ',' && !lineEnd(i)) {
        ++i;
      }
      if (i < text.size()) {
        // CR LF has to go as one separator; stepping over the CR alone would leave the LF to be
        // read as an empty first field of the next record.
        i += text.compare(i, 2, "\r\n") == 0 ? 2 : 1;
      }
      // Added even when the text has run out, so a record has exactly the requested number of
      // fields and the tests can index it without checking its size.
      record.push_back(value);
    }
    records.push_back(record);
  }
  return records;
}

// Removes at most one leading mark, '*' or '+'. The emptiness test comes first because empty
// fields are passed through here too.
std::string Bare(const std::string& name) {
  return !name.empty() && (name[0] == '*' || name[0] == '+') ? name.substr(1) : name;
}

bool IsMarked(const std::string& name) {
  return Bare(name) != name;
}

/// Field index of pedigree position p in a horse record.
int FieldOf(int p) {
  // Field 1 holds the line, so the ancestors start one further on: position 1 is field 2 and
  // position 15 is field 16.
  return p == 0 ? 0 : p + 1;
}

/// A generated set as the program has it after start-up: master rows with the overlays merged.
struct LoadedSet {
  // The unmerged master tables are kept beside the merged ones, so a test can compare a row before
  // and after its overlay and tell how many leading rows of a merged table come from the master.
  std::vector<Fields> masterStallions, masterMares, masterSources;
  std::vector<Fields> stallions, mares, sources, nicks;
  std::vector<Fields> stallionOverlay, mareOverlay, sourceOverlay;
};

// Replaces an unmarked record's row in place and appends a marked one, so master rows keep their
// index and user horses follow them. An unmarked record without a master row is dropped. With 21
// master stallions, 3 marked and 2 unmarked records, the table ends with 24 rows.
void MergeHorses(std::vector<Fields>& table, const std::vector<Fields>& overlay) {
  for (const Fields& record : overlay) {
    if (IsMarked(record[0])) {
      table.push_back(record);
      continue;
    }
    auto it = std::find_if(table.begin(), table.end(),
                           [&](const Fields& row) { return row[0] == record[0]; });
    if (it != table.end()) {
      *it = record;
    }
  }
}

LoadedSet Load(const fs::path& dir) {
  LoadedSet set;
  set.masterStallions = ReadRecords(dir / "Stablora_m.txt", 30);
  set.masterMares = ReadRecords(dir / "Stablora_f.txt", 27);
  set.masterSources = ReadRecords(dir / "Stablora_i.txt", 3);
  set.nicks = ReadRecords(dir / "Stablora_n.txt", 2);
  set.stallionOverlay = ReadRecords(dir / "Stablora_m_Upd.txt", 30);
  set.mareOverlay = ReadRecords(dir / "Stablora_f_Upd.txt", 27);
  set.sourceOverlay = ReadRecords(dir / "Stablora_i_Upd.txt", 3);
  set.stallions = set.masterStallions;
  MergeHorses(set.stallions, set.stallionOverlay);
  set.mares = set.masterMares;
  MergeHorses(set.mares, set.mareOverlay);
  set.sources = set.masterSources;
  // Sources differ from horses in one case: an unmarked record whose name has no row yet is
  // appended instead of dropped.
  for (const Fields& record : set.sourceOverlay) {
    auto it = std::find_if(set.sources.begin(), set.sources.end(),
                           [&](const Fields& row) { return row[0] == record[0]; });
    if (!IsMarked(record[0]) && it != set.sources.end()) {
      *it = record;
    } else {
      set.sources.push_back(record);
    }
  }
  return set;
}

// Uses EXPECT because the ASSERT macros need a function that returns void. After a failed
// generation the folder is still returned, and the caller goes on with whatever it holds.
fs::path Generate(const DataSetSize& size, unsigned seed) {
  fs::path dir = test::MakeTempDir();
  EXPECT_TRUE(tools::GenerateDataSet(dir, size, seed));
  return dir;
}

/// Every set the checks below look at: the two sizes in use and thin sets with several seeds.
struct NamedSet {
  std::string what;
  LoadedSet set;
};

// The static local is filled on the first call and then shared by the tests, which therefore get
// it as const. A generation failure is reported in whichever test calls first.
const std::vector<NamedSet>& SetsToCheck() {
  static const std::vector<NamedSet> sets = [] {
    std::vector<NamedSet> all;
    all.push_back({"sample", Load(Generate(tools::kSampleSize, tools::kSampleSeed))});
    for (unsigned seed : {1u, 2u, 3u}) {
      all.push_back({"small seed " + std::to_string(seed), Load(Generate(kSmallSize, seed))});
    }
    return all;
  }();
  return sets;
}

// Both ends of the field range are included. The tests compare the whole set with the expected
// one, so a value that never occurs fails just as an unexpected one does.
std::set<std::string> ValuesAt(const std::vector<Fields>& rows, int first, int last) {
  std::set<std::string> values;
  for (const Fields& row : rows) {
    for (int f = first; f <= last; ++f) {
      values.insert(row[f]);
    }
  }
  return values;
}

TEST(SampleDataTest, SameSeedGivesTheSameFilesAndAnotherSeedOthers) {
  fs::path first = Generate(tools::kSampleSize, 7);
  fs::path second = Generate(tools::kSampleSize, 7);
  fs::path other = Generate(tools::kSampleSize, 8);
  for (const char* file : kFiles) {
    EXPECT_EQ(test::ReadBytes(first / file), test::ReadBytes(second / file)) << file;
  }
  // Only the stallion file has to differ; the seeds are not required to change the others.
  EXPECT_NE(test::ReadBytes(first / "Stablora_m.txt"), test::ReadBytes(other / "Stablora_m.txt"));
}

TEST(SampleDataTest, MergedTablesHoldTheRequestedTotals) {
  for (const DataSetSize& size : {tools::kSampleSize, tools::kFullSize, kSmallSize}) {
    SCOPED_TRACE(size.stallions);
    LoadedSet set = Load(Generate(size, 11));
    // The size counts rows after merging, user horses included: kSmallSize asks for 24 stallions,
    // 3 of them user stallions, which leaves 21 for the master file. Changed rows add nothing to
    // the total.
    EXPECT_EQ(static_cast<int>(set.stallions.size()), size.stallions);
    EXPECT_EQ(static_cast<int>(set.mares.size()), size.mares);
    EXPECT_EQ(static_cast<int>(set.sources.size()), size.sources);
    EXPECT_EQ(static_cast<int>(set.nicks.size()), size.nicks);

    // Unmarked overlay rows change a master row (and really change it); marked rows add.
    auto check = [](const std::vector<Fields>& overlay, const std::vector<Fields>& master,
                    int added, int changed) {
      int seenAdded = 0;
      int seenChanged = 0;
      std::set<char> marks;
      for (const Fields& record : overlay) {
        if (IsMarked(record[0])) {
          ++seenAdded;
          marks.insert(record[0][0]);
          continue;
        }
        ++seenChanged;
        auto it = std::find_if(master.begin(), master.end(),
                               [&](const Fields& row) { return row[0] == record[0]; });
        // Must stop here if the row is missing, because the next lines dereference it. ASSERT
        // leaves only the lambda, so the other overlay is still checked.
        ASSERT_NE(it, master.end()) << record[0];
        EXPECT_NE(*it, record) << record[0];
        // The first 17 fields are the name, the line and positions 1 to 15. They must stay as they
        // were, so the difference demanded above has to lie in a later field.
        EXPECT_TRUE(std::equal(it->begin(), it->begin() + 17, record.begin()))
            << "pedigree of " << record[0] << " changed";
      }
      EXPECT_EQ(seenAdded, added);
      EXPECT_EQ(seenChanged, changed);
      // A single added row can show only one mark, so both are demanded from two rows on.
      if (added >= 2) {
        EXPECT_EQ(marks, (std::set<char>{'*', '+'}));
      }
    };
    check(set.stallionOverlay, set.masterStallions, size.userStallions, size.changedStallions);
    check(set.mareOverlay, set.masterMares, size.userMares, size.changedMares);
    // An overlay source needs at least one of its two effects, while a master source may have
    // neither, as a later test requires.
    for (const Fields& record : set.sourceOverlay) {
      EXPECT_FALSE(record[1].empty() && record[2].empty()) << "saving would drop " << record[0];
    }
  }
}

TEST(SampleDataTest, FilesAreCrLfLinesOfWholeRecords) {
  fs::path dir = Generate(kSmallSize, 5);
  const std::map<std::string, int> fields = {{"Stablora_m.txt", 30},     {"Stablora_f.txt", 27},
                                             {"Stablora_i.txt", 3},      {"Stablora_n.txt", 2},
                                             {"Stablora_m_Upd.txt", 30}, {"Stablora_f_Upd.txt", 27},
                                             {"Stablora_i_Upd.txt", 3}};
  bool masterQuotes = false;
  for (const auto& [file, count] : fields) {
    std::string text = test::ReadCp932File(dir / file);
    ASSERT_FALSE(text.empty()) << file;
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << file;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      // Going on without a line end would make end + 2 wrap round to 1, and the loop might never
      // finish.
      ASSERT_NE(end, std::string::npos) << file;
      std::string line = text.substr(start, end - start);
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << file;
      // Counts commas inside quotes as well, so no value may contain one.
      EXPECT_EQ(std::count(line.begin(), line.end(), ','), count - 1) << file << ": " << line;
      bool quoted = line.find('"') != std::string::npos;
      if (std::string(file).find("_Upd") != std::string::npos) {
        EXPECT_FALSE(quoted) << file << ": " << line;
      }
      // Collected over all the files: one quoted line in any master file is enough, while an
      // overlay line may have none.
      masterQuotes = masterQuotes || quoted;
      start = end + 2;
    }
  }
  EXPECT_TRUE(masterQuotes);
}

TEST(SampleDataTest, PedigreesFollowTheFoalRuleFromStoredStallions) {
  for (const NamedSet& named : SetsToCheck()) {
    SCOPED_TRACE(named.what);
    const LoadedSet& set = named.set;
    std::map<std::string, int> stallionRow;
    for (int r = 0; r < static_cast<int>(set.stallions.size()); ++r) {
      // Keyed by the bare name, so a sire is found whether or not the field that names him carries
      // a mark. The row number serves both to fetch his record and to check the listing order.
      stallionRow.emplace(Bare(set.stallions[r][0]), r);
    }
    // A stored sire gives positions 1, 2, 4, 5, 8..11; a stored dam's sire 3, 6, 12, 13.
    const int fromSire[][2] = {{1, 0}, {2, 1}, {4, 2}, {5, 3}, {8, 4}, {9, 5}, {10, 6}, {11, 7}};
    // Each pair is a position of the horse and the stallion's position that must hold the same
    // name. The dam's sire is position 3, so his own sire (1) is the horse's 6, and his 2 and 3
    // are the horse's 12 and 13.
    const int fromDamSire[][2] = {{3, 0}, {6, 1}, {12, 2}, {13, 3}};
    // A negative ownRow turns off the check on listing order.
    auto check = [&](const Fields& horse, bool isStallion, int ownRow) {
      for (int p = 1; p < 16; ++p) {
        EXPECT_FALSE(horse[FieldOf(p)].empty()) << horse[0] << " position " << p;
      }
      auto sire = stallionRow.find(Bare(horse[FieldOf(1)]));
      // Only a stallion who founds his line may have a sire outside the table.
      if (sire == stallionRow.end()) {
        EXPECT_TRUE(isStallion) << "mare " << horse[0] << " by an unstored sire";
        EXPECT_EQ(horse[1], "*" + horse[0]) << "a founder names his own line";
      } else {
        const Fields& s = set.stallions[sire->second];
        for (const auto& [p, q] : fromSire) {
          // Compared with the mark, so a name must be carried down exactly as the sire's record
          // has it.
          EXPECT_EQ(horse[FieldOf(p)], s[FieldOf(q)]) << horse[0] << " position " << p;
        }
        // A mare has to take her sire's line, while a stallion may also start one named after
        // himself.
        EXPECT_TRUE(horse[1] == s[1] || (isStallion && horse[1] == "*" + horse[0]))
            << horse[0] << " line " << horse[1];
        if (isStallion && ownRow >= 0) {
          EXPECT_LT(sire->second, ownRow) << "sire of " << horse[0] << " listed later";
        }
      }
      auto damSire = stallionRow.find(Bare(horse[FieldOf(3)]));
      // A dam's sire who is not stored is no error; there is just no record to compare with.
      if (damSire != stallionRow.end()) {
        const Fields& s = set.stallions[damSire->second];
        for (const auto& [p, q] : fromDamSire) {
          EXPECT_EQ(horse[FieldOf(p)], s[FieldOf(q)]) << horse[0] << " position " << p;
        }
      }
      auto damDamSire = stallionRow.find(Bare(horse[FieldOf(7)]));
      if (damDamSire != stallionRow.end()) {
        // Position 7 is the sire of the dam's dam. Of his ancestors only his sire, position 14,
        // still falls within the stored generations.
        EXPECT_EQ(horse[FieldOf(14)], set.stallions[damDamSire->second][FieldOf(1)]) << horse[0];
      }
    };
    for (int r = 0; r < static_cast<int>(set.stallions.size()); ++r) {
      // Merging keeps master rows in place, so their index is also their order in the file. User
      // stallions get -1 and may stand anywhere.
      check(set.stallions[r], true, r < static_cast<int>(set.masterStallions.size()) ? r : -1);
    }
    for (const Fields& mare : set.mares) {
      check(mare, false, -1);
    }
    // A user mare is by a user stallion, whose mark she carries.
    EXPECT_TRUE(std::any_of(set.mares.begin(), set.mares.end(), [](const Fields& m) {
      return IsMarked(m[0]) && IsMarked(m[FieldOf(1)]);
    }));
  }
}

TEST(SampleDataTest, NamesAreDistinctHalfWidthKatakana) {
  for (const NamedSet& named : SetsToCheck()) {
    SCOPED_TRACE(named.what);
    const LoadedSet& set = named.set;
    // One set for both tables, so a mare cannot share a stallion's name either, and a mark does
    // not make a name different.
    std::set<std::string> horses;
    std::set<std::string> mareNames;
    for (const auto* table : {&set.stallions, &set.mares}) {
      for (const Fields& row : *table) {
        EXPECT_TRUE(horses.insert(Bare(row[0])).second) << "two horses named " << row[0];
        if (table == &set.mares) {
          mareNames.insert(Bare(row[0]));
        }
        for (int p = 0; p < 16; ++p) {
          // Decoded so that characters are counted, not bytes: each takes three bytes in UTF-8. A
          // voicing mark is a character of its own, so ﾌﾞﾘｯｸﾙﾛｰｽﾞ counts as 10.
          std::u32string name = DecodeUtf8(Bare(row[FieldOf(p)]));
          EXPECT_TRUE(name.size() >= 1 && name.size() <= 18) << row[FieldOf(p)];
          EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char32_t c) {
            return c >= 0xFF66 && c <= 0xFF9F;
          })) << row[FieldOf(p)];
          if (p > 0) {
            EXPECT_EQ(mareNames.count(Bare(row[FieldOf(p)])), 0u) << "a mare as an ancestor";
          }
        }
      }
    }
    for (const Fields& row : set.masterStallions) {
      EXPECT_FALSE(IsMarked(row[0]));
    }
  }
}

TEST(SampleDataTest, EveryGradeGrowthDistanceAndEffectAppears) {
  const std::set<std::string> grades = {"SS", "S", "A", "B", "C", "D", "E", "?", ""};
  const std::set<std::string> growth = {"超早", "早熟", "稍早", "普早", "普通",
                                        "稍晩", "晩成", "超晩", "不明", ""};
  const std::set<std::string> distance = {"短", "短中", "中", "中長", "長", "不明", ""};
  const std::set<std::string> effects = {"スピード", "スタミナ", "持続", "根性", "パワー",
                                         "瞬発力",   "気性難",   "不明", ""};
  for (const NamedSet& named : SetsToCheck()) {
    SCOPED_TRACE(named.what);
    const LoadedSet& set = named.set;
    // The grades end at field 27 for stallions and at 26, the last field, for mares. The blank is
    // an expected value too, so a set without any blank grade fails.
    EXPECT_EQ(ValuesAt(set.masterStallions, 18, 27), grades);
    EXPECT_EQ(ValuesAt(set.masterMares, 18, 26), grades);
    EXPECT_EQ(ValuesAt(set.masterStallions, 28, 28), growth);
    EXPECT_EQ(ValuesAt(set.masterStallions, 29, 29), distance);
    EXPECT_EQ(ValuesAt(set.masterSources, 1, 2), effects);
    for (const auto* table : {&set.stallions, &set.mares}) {
      for (const Fields& row : *table) {
        // An empty field passes as well, since all_of holds for an empty range.
        EXPECT_TRUE(std::all_of(row[17].begin(), row[17].end(), ::isdigit)) << row[17];
      }
    }
    auto any = [&](auto test) {
      return std::any_of(set.masterSources.begin(), set.masterSources.end(), test);
    };
    EXPECT_TRUE(any([](const Fields& s) { return !s[1].empty() && s[2].empty(); }));
    EXPECT_TRUE(any([](const Fields& s) { return s[1].empty() && s[2].empty(); }));
    EXPECT_TRUE(any([](const Fields& s) { return !s[1].empty() && !s[2].empty(); }));
  }
}

TEST(SampleDataTest, SourcesAndNicksNameWhatTheTablesHold) {
  for (const NamedSet& named : SetsToCheck()) {
    SCOPED_TRACE(named.what);
    const LoadedSet& set = named.set;
    std::set<std::string> ancestors;
    std::set<std::string> stallionLines;
    std::set<std::string> mareLines;
    std::set<std::string> founders;
    for (const Fields& row : set.stallions) {
      // Starts at 0 because a stallion can himself be an ancestor; the mares below start at 1,
      // which leaves their own names out.
      for (int p = 0; p < 16; ++p) {
        ancestors.insert(row[FieldOf(p)]);
      }
      stallionLines.insert(row[1]);
      // A founder is recognised by a line that is '*' followed by his own name.
      if (row[1] == "*" + row[0]) {
        founders.insert(row[1]);
      }
    }
    for (const Fields& row : set.mares) {
      for (int p = 1; p < 16; ++p) {
        ancestors.insert(row[FieldOf(p)]);
      }
      mareLines.insert(row[1]);
    }
    std::set<std::string> sourceNames;
    for (const Fields& source : set.sources) {
      EXPECT_EQ(ancestors.count(source[0]), 1u) << source[0] << " is no ancestor";
      // Uses the bare name, so a marked and an unmarked row for the same ancestor count as two
      // rows for one name.
      EXPECT_TRUE(sourceNames.insert(Bare(source[0])).second) << "two rows for " << source[0];
    }
    // Every line is named after a stored stallion who founded it.
    for (const auto* lines : {&stallionLines, &mareLines}) {
      for (const std::string& line : *lines) {
        EXPECT_EQ(founders.count(line), 1u) << line;
      }
    }
    std::set<Fields> pairs;
    for (const Fields& nick : set.nicks) {
      EXPECT_EQ(stallionLines.count(nick[0]), 1u) << nick[0];
      EXPECT_EQ(mareLines.count(nick[1]), 1u) << nick[1];
      // Only the pair must be unique; a line may appear in several nicks with different partners.
      EXPECT_TRUE(pairs.insert(nick).second) << "nick listed twice: " << nick[0] << nick[1];
    }
  }
}

TEST(SampleDataTest, RefusesSizesItCannotMakeAndFoldersItCannotWrite) {
  const DataSetSize unmakeable[] = {
      {10, 30, 20, 5, 3, 1, 2, 1},   // 7 master stallions
      {30, 4, 20, 5, 3, 1, 4, 1},    // no master mare
      {30, 30, 20, 5, 3, 28, 2, 1},  // more changed rows than master stallions
      {30, 30, -1, 5, 3, 1, 2, 1},
      {30, 30, 2, 5, 6, 1, 2, 1},  // no room for the source rows of 6 user stallions
  };
  for (const DataSetSize& size : unmakeable) {
    fs::path dir = test::MakeTempDir();
    EXPECT_FALSE(tools::GenerateDataSet(dir, size, 1)) << size.stallions;
    // A refusal has to come before anything is written, so no partial set is left behind.
    EXPECT_TRUE(fs::is_empty(dir));
  }
  fs::path dir = test::MakeTempDir();
  // An ordinary file stands where a parent folder is needed, so creating the target fails whatever
  // permissions the test runs with.
  test::WriteCp932File(dir / "file", "");
  EXPECT_FALSE(tools::GenerateDataSet(dir / "file" / "set", kSmallSize, 1));
}

// The bundled set in data/sample and what its README promises.

fs::path BundledDir() {
  // The three steps up drop the file name, engine and tests. If the compiler was given a relative
  // path, the test must run from the folder that path starts at.
  return fs::path(__FILE__).parent_path().parent_path().parent_path() / "data" / "sample";
}

// A change to the generator's output, the sample size or the sample seed fails here until the
// bundled files are written anew.
TEST(BundledSampleTest, FilesAreWhatTheGeneratorWritesWithTheSampleSeed) {
  fs::path fresh = Generate(tools::kSampleSize, tools::kSampleSeed);
  for (const char* file : kFiles) {
    ASSERT_TRUE(fs::exists(BundledDir() / file)) << file;
    EXPECT_EQ(test::ReadBytes(BundledDir() / file), test::ReadBytes(fresh / file)) << file;
  }
}

// Names are given without marks. A label gives generations, the horse itself being 1: "1x2" means
// that the stallion is also the mare's sire.
struct ExamplePair {
  std::string stallion;
  std::string mare;
  bool nick;
  bool miracle;
  std::vector<std::string> crosses;  // "name label", in the order found
};

TEST(BundledSampleTest, ReadmeExamplePairsGiveWhatItSays) {
  LoadedSet set = Load(BundledDir());
  Store store;
  for (const Fields& nick : set.nicks) {
    store.NickTable.push_back({"", nick[0], nick[1]});
  }
  store.NickCount = static_cast<int>(set.nicks.size());
  // The pairs that data/sample/README.md lists.
  const ExamplePair examples[] = {
      {"ﾋｽｲﾎﾞﾙﾄ",
       "ﾄﾞﾙﾁｪﾉｺﾏﾁ",
       false,
       false,
       {"ﾋｽｲﾎﾞﾙﾄ 1x2", "ｼﾞｮﾙﾈﾛﾝﾄﾞ 2x3", "ﾈｰｳﾞｪﾉﾊﾔﾃ 3x3x4x4", "ｳｽｽﾞﾐｼﾞｪｯﾄ 4x4x5x5", "ﾗﾋﾟｽﾉｺﾞｳ 4x5",
        "ﾙﾘｲﾛﾑｻｼ 4x5"}},
      {"ﾘｭﾐｴｱﾛｰ", "ﾋｽｲﾉﾊﾟｰﾙ", false, true, {"ｳﾞｪﾙﾃﾞｾﾝﾌﾟｳ 3x4", "ｳｽｽﾞﾐﾐｶﾂﾞｷ 4x5"}},
      {"ﾁﾄｾﾎﾞﾙﾄ", "ﾌﾞﾘｯｸﾙﾛｰｽﾞ", false, true, {"ｾｾﾗｷﾞｼﾞｪｯﾄ 4x3", "ﾂﾕｸｻﾉｶﾌﾞﾄ 5x4"}},
      {"ｳﾞｪﾙﾃﾞｶﾞｲｱ", "ﾜｶｸｻｿﾜﾚ", false, false, {"ﾊﾔﾁﾈﾉｶﾌﾞﾄ 3x4x4", "ｾｾﾗｷﾞﾉｸﾞﾘﾌ 4x5x5"}},
      {"ﾄﾞﾙﾁｪｸﾞﾘﾌ", "ﾊﾟｽﾃｨﾗｶｸﾞﾗ", true, false, {}},
      {"ﾆｼｷﾊﾞﾛﾝ", "ﾌﾞﾘｯｸﾙﾐｭｰｽﾞ", false, false, {}},
      {"ﾛｯｿﾉｸﾀﾝ", "ｽｽﾞﾗﾝﾙｰｼﾞｭ", true, true, {"ﾊﾔﾁﾈﾉｶﾌﾞﾄ 3x4", "ｾｾﾗｷﾞﾉｸﾞﾘﾌ 4x5"}},
      {"ﾁﾄｾﾏｰﾁ", "ﾍｷﾚｷﾋﾅ", true, true, {"ｳﾞｪﾙﾃﾞｾﾝﾌﾟｳ 4x3", "ｳｽｽﾞﾐﾐｶﾂﾞｷ 5x4"}},
      {"ｸﾚﾅｲﾛﾝﾄﾞ", "ﾖｲﾔﾐﾌﾙｰﾙ", true, true, {"ﾅｷﾞｻﾀｸﾄ 4x3", "ｼﾞｮﾙﾈﾛﾝﾄﾞ 5x4"}},
  };
  for (const ExamplePair& example : examples) {
    SCOPED_TRACE(example.stallion + " x " + example.mare);
    auto find = [](const std::vector<Fields>& table, const std::string& name) {
      // Matches on the bare name, so a user horse is found by the unmarked name in the table
      // above.
      return std::find_if(table.begin(), table.end(),
                          [&](const Fields& row) { return Bare(row[0]) == name; });
    };
    auto stallion = find(set.stallions, example.stallion);
    auto mare = find(set.mares, example.mare);
    // Both lookups must succeed before the iterators are dereferenced; a missing horse ends the
    // whole test, later pairs included.
    ASSERT_NE(stallion, set.stallions.end());
    ASSERT_NE(mare, set.mares.end());
    EvalPedigrees pedigrees;
    for (int p = 0; p < 16; ++p) {
      // Marks are removed on both sides, so an ancestor marked in one pedigree and unmarked in the
      // other still has one name. Index 0 is the stallion, 1 the mare.
      pedigrees.name[0][p] = Bare((*stallion)[FieldOf(p)]);
      pedigrees.name[1][p] = Bare((*mare)[FieldOf(p)]);
    }
    std::vector<std::string> crosses;
    bool miracle = false;
    for (const Cross& cross : FindCrosses(pedigrees)) {
      crosses.push_back(cross.name + " " + cross.label);
      // One such label is enough for the pair. Among the examples 3x4 and 4x3 count, while 3x4x4
      // does not.
      miracle = miracle || IsMiracleLabel(cross.label);
    }
    EXPECT_EQ(crosses, example.crosses);
    EXPECT_EQ(miracle, example.miracle);
    // Looks up the two lines, not the horses' names, and passes them with their marks because the
    // nick records hold them that way.
    EXPECT_EQ(FindNick(store, (*stallion)[1], (*mare)[1]) > 0, example.nick);
  }
}

}  // namespace
}  // namespace stablora
