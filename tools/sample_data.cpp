#include "sample_data.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "text/cp932.h"
#include "text/narrow_text.h"

// The made-up world behind a data set. Horses are bred generation by generation from a few
// unnamed roots, so every pedigree follows from its parents by the foal rule, and only the later
// generations are written as table rows: the oldest stored stallions (the line founders) have
// ancestors that no table holds. Four breeding regions keep some families apart, so that pairs
// without any shared ancestor exist; the last region never mixes with the others.

namespace stablora::tools {
namespace {

constexpr int kPositions = 16;
constexpr int kRegions = 4;
constexpr int kIsolatedRegion = kRegions - 1;

// Generations: 0..5 are the unstored past, stored stallions come from 6..11 (6 being the line
// founders), master mares from 8..12, and the user's horses are foals of the newest.
constexpr int kFounderGeneration = 6;
constexpr int kLastStallionGeneration = 11;
constexpr int kFirstMareGeneration = 8;
constexpr int kLastMareGeneration = 12;
constexpr int kGenerations = kLastMareGeneration + 1;

/// Name ids by pedigree position; -1 where no ancestor is known (and at position 0 of an
/// unnamed dam).
using Pedigree = std::array<int, kPositions>;

/// A small deterministic generator (splitmix64): a seed gives the same files on every run, whatever
/// the standard library's distributions do.
class Random {
 public:
  explicit Random(std::uint64_t seed)
      : state_(seed * 0x9E3779B97F4A7C15ULL + 0x243F6A8885A308D3ULL) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  /// A whole number in 0..n-1 (0 when n < 2).
  int Below(int n) { return n < 2 ? 0 : static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
  /// A number in [0, 1).
  double Unit() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
  bool Chance(double p) { return Unit() < p; }
  /// A bell-shaped number around 0 with a spread of about 0.5, within -1.5..1.5.
  double Bell() { return Unit() + Unit() + Unit() - 1.5; }
  /// An index chosen with the given weights (all >= 0; the last index when they add up to 0).
  int Weighted(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights) {
      total += w;
    }
    double r = Unit() * total;
    for (std::size_t i = 0; i < weights.size(); ++i) {
      if (r < weights[i]) {
        return static_cast<int>(i);
      }
      r -= weights[i];
    }
    return static_cast<int>(weights.size()) - 1;
  }

 private:
  std::uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// Names: invented words, written here in full-width katakana for legibility and stored in
// half-width form.

constexpr std::string_view kHeads[] = {
    "アカネ",     "アサギリ", "イソカゼ",   "ウズシオ", "エニシダ", "オボロ",     "カゲロウ",
    "キリサメ",   "クレナイ", "コハク",     "サザンカ", "シグレ",   "スズラン",   "セセラギ",
    "ソヨカゼ",   "タマユラ", "チトセ",     "ツユクサ", "テマリ",   "トキワ",     "ナギサ",
    "ニシキ",     "ヌバタマ", "ネムノキ",   "ノギク",   "ハヤチネ", "ヒスイ",     "フジナミ",
    "ヘキレキ",   "ホタルビ", "マホロバ",   "ミズホ",   "ムラクモ", "モエギ",     "ヤマブキ",
    "ユウナギ",   "ヨイヤミ", "ルリイロ",   "レンゲ",   "ワカクサ", "グランツ",   "ブリックル",
    "パルティネ", "ペコラ",   "ポルカ",     "ガルデ",   "ジョルネ", "ゾフィル",   "クリスベル",
    "マルドラ",   "ザバロン", "ミラネット", "オルビス", "ベルカネ", "トルマリン", "パスティラ",
    "リュミエ",   "カンテラ", "ドルチェ",   "ヴェルデ", "アルジェ", "ロッソ",     "ネーヴェ",
    "ソルテ",     "ラピス",   "ハシバミ",   "ウスズミ", "コガラシ", "ミナモ",     "ヤチヨ",
};

constexpr std::string_view kStallionTails[] = {
    "アロー",   "ランプ",   "タクト",   "ソナタ",   "フォルテ", "ノクタン", "マーチ",
    "ワルツ",   "バラッド", "リール",   "カノン",   "フーガ",   "ボレロ",   "ロンド",
    "カデンツ", "ブレイズ", "ランサー", "ガイア",   "ホーク",   "ファング", "クレスト",
    "ボルト",   "ゲイル",   "ライデン", "ヤイバ",   "イカヅチ", "オウジ",   "タイショウ",
    "カブト",   "ツルギ",   "ハヤテ",   "ミカヅキ", "ホムラ",   "ゴウ",     "センプウ",
    "バロン",   "ジェット", "コメット", "ドラム",   "グリフ",   "トライブ", "ムサシ",
};

constexpr std::string_view kMareTails[] = {
    "ヒメ",     "ゴゼン", "レディ", "リリィ", "ローズ",   "ベル",     "ミヤビ",
    "カグラ",   "シズカ", "ユリ",   "アヤメ", "サクヤ",   "ティアラ", "ルージュ",
    "メロディ", "ポエム", "ドレス", "パール", "スミレ",   "コマチ",   "ヒバリ",
    "カナリア", "マドカ", "ハルカ", "ニンフ", "マリン",   "ミューズ", "フルール",
    "ブーケ",   "オトメ", "ヒナ",   "リボン", "エトワル", "ソワレ",
};

constexpr std::size_t kMaxNameChars = 18;

/// Makes distinct names and keeps them by id; a name id may carry a user's origin mark.
class NameBook {
 public:
  explicit NameBook(Random& rng) : rng_(rng) {}

  /// A new name that no other horse has.
  int Make(bool mare) {
    for (;;) {
      std::string name = Compose(mare);
      if (CharCount(name) > kMaxNameChars || !used_.insert(name).second) {
        continue;
      }
      names_.push_back(std::move(name));
      marks_.push_back(0);
      return static_cast<int>(names_.size()) - 1;
    }
  }

  void SetMark(int id, char mark) { marks_[id] = mark; }
  char Mark(int id) const { return marks_[id]; }
  const std::string& Bare(int id) const { return names_[id]; }

  /// The name as a table cell shows it: with its mark for a user horse, empty for no horse.
  std::string Cell(int id) const {
    if (id < 0) {
      return {};
    }
    return marks_[id] == 0 ? names_[id] : std::string(1, marks_[id]) + names_[id];
  }

 private:
  template <std::size_t N>
  std::string_view From(const std::string_view (&list)[N]) {
    return list[rng_.Below(static_cast<int>(N))];
  }

  std::string Compose(bool mare) {
    std::string_view head = From(kHeads);
    std::string_view tail = mare ? From(kMareTails) : From(kStallionTails);
    std::string wide(head);
    double shape = rng_.Unit();
    if (shape < 0.15) {
      wide += "ノ";
    } else if (shape < 0.27) {
      std::string_view second = From(kHeads);
      while (second == head) {
        second = From(kHeads);
      }
      wide += second;
    }
    wide += tail;
    return NarrowText(wide);
  }

  static std::size_t CharCount(const std::string& utf8) {
    return static_cast<std::size_t>(
        std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  }

  Random& rng_;
  std::vector<std::string> names_;
  std::vector<char> marks_;
  std::set<std::string> used_;
};

// ---------------------------------------------------------------------------------------------
// Horses and the foal rule.

/// The pedigree of a foal: 1 the sire, then the sire's and the dam's ancestors one generation
/// further back; their own generation-5 ancestors drop out.
Pedigree FoalOf(int name, const Pedigree& sire, const Pedigree& dam) {
  Pedigree foal;
  foal.fill(-1);
  foal[0] = name;
  foal[1] = sire[0];
  for (int g = 0; g < 3; ++g) {
    int width = 1 << g;
    for (int j = 0; j < width; ++j) {
      foal[2 * width + j] = sire[width + j];
      foal[3 * width + j] = dam[width + j];
    }
  }
  return foal;
}

struct Horse {
  Pedigree pedigree{};
  int generation = 0;
  int region = 0;
  /// How sought-after the horse is at stud; popular sires are chosen more often.
  double fame = 1.0;
  /// Name id of the stallion whose line this is; -1 for unstored horses.
  int line = -1;
  /// Price and grades and, for stallions, growth and distance: fields 18..30 of a row.
  std::vector<std::string> traits;
};

int NameOf(const Horse& horse) {
  return horse.pedigree[0];
}

// ---------------------------------------------------------------------------------------------
// Grades, growth, distance and price.

constexpr std::string_view kGrowthCodes[] = {"超早", "早熟", "稍早", "普早", "普通",
                                             "稍晩", "晩成", "超晩", "不明"};
constexpr std::string_view kDistanceCodes[] = {"短", "短中", "中", "中長", "長", "不明"};
constexpr std::string_view kGradeLetters[] = {"SS", "S", "A", "B", "C", "D", "E", "?"};
constexpr std::string_view kEffects[] = {"スピード", "スタミナ", "持続",   "根性",
                                         "パワー",   "瞬発力",   "気性難", "不明"};

const std::vector<double> kGrowthWeights = {4, 12, 14, 16, 22, 14, 10, 4, 4};
const std::vector<double> kDistanceWeights = {14, 22, 26, 20, 12, 6};
const std::vector<double> kEffectWeights = {20, 18, 12, 12, 14, 12, 8, 4};

// Trait fields, counted from the price (field 18).
constexpr int kPriceField = 0;
constexpr int kFirstGradeField = 1;
constexpr int kStallionGrades = 10;
constexpr int kMareGrades = 9;
constexpr int kGrowthField = 11;
constexpr int kDistanceField = 12;

std::string GradeOf(double score) {
  static constexpr double kFloors[] = {68, 58, 48, 38, 28, 18};
  for (int i = 0; i < 6; ++i) {
    if (score >= kFloors[i]) {
      return std::string(kGradeLetters[i]);
    }
  }
  return "E";
}

std::string RoundedPrice(double value, int step) {
  long long rounded = std::llround(value / step) * step;
  return std::to_string(std::max<long long>(step, rounded));
}

/// Grades of one horse around its quality; `unknownShare` of them are "?". The speed and stamina
/// grades lean with the distance index d (0 short .. 4 long; 5 unknown).
std::vector<std::string> MakeGrades(Random& rng, int count, double quality, int d,
                                    double unknownShare) {
  static constexpr double kSpeedLean[] = {10, 5, 0, -4, -8, 0};
  std::vector<std::string> grades;
  double surface = 20 * rng.Bell();
  for (int k = 0; k < count; ++k) {
    double score = quality + 17 * rng.Bell();
    if (k == 0) {
      score += kSpeedLean[d];
    } else if (k == 1) {
      score -= kSpeedLean[d];
    } else if (k == 6) {
      score += surface;
    } else if (k == 7) {
      score -= surface;
    }
    grades.push_back(rng.Chance(unknownShare) ? std::string("?") : GradeOf(score));
  }
  return grades;
}

std::vector<std::string> StallionTraits(Random& rng, const Horse& horse, bool founder) {
  double quality = 38 + 16 * rng.Bell() + 2 * std::min(horse.fame, 6.0);
  int d = rng.Weighted(kDistanceWeights);
  std::vector<std::string> traits;
  traits.push_back(RoundedPrice(30 + 1.3 * std::pow(std::max(0.0, quality - 12), 2), 10));
  for (std::string& g : MakeGrades(rng, kStallionGrades, quality, d, founder ? 0.12 : 0.015)) {
    traits.push_back(std::move(g));
  }
  std::vector<double> growthWeights = kGrowthWeights;
  if (founder) {
    growthWeights.back() = 20;  // the old records often lack the growth type
  }
  traits.emplace_back(kGrowthCodes[rng.Weighted(growthWeights)]);
  traits.emplace_back(kDistanceCodes[d]);
  // A few cells were never filled in.
  if (rng.Chance(0.01)) {
    traits[kFirstGradeField + rng.Below(kStallionGrades)].clear();
  }
  if (rng.Chance(0.008)) {
    traits[kGrowthField].clear();
  }
  if (rng.Chance(0.008)) {
    traits[kDistanceField].clear();
  }
  if (rng.Chance(0.005)) {
    traits[kPriceField].clear();
  }
  return traits;
}

std::vector<std::string> MareTraits(Random& rng) {
  double quality = 33 + 18 * rng.Bell();
  int d = rng.Weighted(kDistanceWeights);
  std::vector<std::string> traits;
  traits.push_back(RoundedPrice(10 + 0.35 * std::pow(std::max(0.0, quality - 8), 2), 5));
  for (std::string& g : MakeGrades(rng, kMareGrades, quality, d, 0.02)) {
    traits.push_back(std::move(g));
  }
  if (rng.Chance(0.01)) {
    traits[kFirstGradeField + rng.Below(kMareGrades)].clear();
  }
  if (rng.Chance(0.005)) {
    traits[kPriceField].clear();
  }
  return traits;
}

/// A grade letter other than `current` (and other than "?").
std::string OtherGrade(Random& rng, const std::string& current) {
  for (;;) {
    std::string g(kGradeLetters[rng.Below(7)]);
    if (g != current) {
      return g;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The breeding of the whole world.

/// How the set's totals split into master rows, user horses and source rows.
struct Plan {
  int masterStallions = 0;
  int masterMares = 0;
  int markedSources = 0;    // source rows of user stallions, added by the overlay
  int unmarkedSources = 0;  // source rows the user gave to system stallions that had none
  int changedSources = 0;
  int masterSources = 0;
  int founders = 0;
  int unstoredPerGeneration = 0;  // unstored stallions and dams per region and generation
};

struct World {
  explicit World(unsigned seed) : rng(seed), names(rng) {}

  Random rng;
  NameBook names;
  std::vector<Horse> males;  // unstored sires and stored stallions
  std::vector<Horse> dams;   // unnamed dams
  std::vector<Horse> mares;  // master mares
  std::vector<std::array<std::vector<int>, kRegions>> malesAt =
      std::vector<std::array<std::vector<int>, kRegions>>(kGenerations);
  std::vector<std::array<std::vector<int>, kRegions>> damsAt =
      std::vector<std::array<std::vector<int>, kRegions>>(kGenerations);
  std::vector<std::vector<int>> storedAt = std::vector<std::vector<int>>(kGenerations);
  std::vector<int> masterStallions;  // indices into males, in file order
  std::vector<int> userStallions;    // indices into males
  std::vector<int> userMares;        // indices into mares
};

double Fame(Random& rng) {
  return 0.3 + 8 * std::pow(rng.Unit(), 4);
}

/// One of `candidates` (indices into `pool`), chosen by fame raised to `power`; -1 when empty.
int PickByFame(Random& rng, const std::vector<Horse>& pool, const std::vector<int>& candidates,
               double power) {
  if (candidates.empty()) {
    return -1;
  }
  std::vector<double> weights;
  weights.reserve(candidates.size());
  for (int c : candidates) {
    weights.push_back(std::pow(pool[c].fame, power));
  }
  return candidates[rng.Weighted(weights)];
}

std::vector<int> Gather(const std::vector<std::array<std::vector<int>, kRegions>>& byGeneration,
                        int first, int last, int region) {
  std::vector<int> all;
  for (int g = std::max(0, first); g <= last; ++g) {
    const std::vector<int>& at = byGeneration[g][region];
    all.insert(all.end(), at.begin(), at.end());
  }
  return all;
}

/// The stored stallions of generations first..last; all stored stallions up to `last` when
/// those generations hold none (a small set has thin generations).
std::vector<int> GatherStored(const World& world, int first, int last) {
  std::vector<int> all;
  for (int pass = 0; pass < 2 && all.empty(); ++pass) {
    for (int g = pass == 0 ? std::max(kFounderGeneration, first) : kFounderGeneration; g <= last;
         ++g) {
      all.insert(all.end(), world.storedAt[g].begin(), world.storedAt[g].end());
    }
  }
  return all;
}

/// The region of a foal's dam: mostly the sire's own region; the three open regions sometimes
/// exchange blood, the isolated one never does.
int DamRegion(Random& rng, int sireRegion) {
  if (sireRegion == kIsolatedRegion || !rng.Chance(0.6)) {
    return sireRegion;
  }
  return (sireRegion + 1 + rng.Below(kIsolatedRegion - 1)) % kIsolatedRegion;
}

/// A dam bred for one foal of generation g in a region: her sire from two to four generations
/// back, more often than not one of the stored stallions, her dam from the region's dams.
const Horse& FreshDam(World& world, int g, int region) {
  std::vector<int> sires = Gather(world.malesAt, g - 4, g - 2, region);
  std::vector<int> stored;
  std::copy_if(sires.begin(), sires.end(), std::back_inserter(stored),
               [&](int s) { return world.males[s].line >= 0; });
  bool popular = !stored.empty() && world.rng.Chance(0.6);
  int sire = PickByFame(world.rng, world.males, popular ? stored : sires, popular ? 1.2 : 0.5);
  int dam = PickByFame(world.rng, world.dams, Gather(world.damsAt, g - 2, g - 1, region), 0);
  Horse horse;
  horse.generation = g - 1;
  horse.region = region;
  horse.pedigree = FoalOf(-1, world.males[sire].pedigree, world.dams[dam].pedigree);
  world.dams.push_back(std::move(horse));
  return world.dams.back();
}

/// The unstored stallions and dams of generation g in a region. The far past has twice as many
/// stallions and breeds from the last two generations (only from the one before in its first
/// three, so that no pedigree of a stored horse runs into the unnamed roots); later generations
/// breed from the last three.
void BreedUnstored(World& world, int g, int region, int count) {
  bool farPast = g < kFounderGeneration;
  int first = farPast ? (g < 3 ? g - 1 : g - 2) : g - 3;
  int firstDam = farPast ? first : g - 2;
  int males = farPast ? 2 * count : count;
  for (int k = 0; k < males + count; ++k) {
    bool male = k < males;
    Horse horse;
    horse.generation = g;
    horse.region = region;
    horse.fame = Fame(world.rng);
    int name = male ? world.names.Make(false) : -1;
    if (g == 0) {
      horse.pedigree.fill(-1);
      horse.pedigree[0] = name;
    } else {
      int sire =
          PickByFame(world.rng, world.males, Gather(world.malesAt, first, g - 1, region), 0.5);
      int dam = PickByFame(world.rng, world.dams, Gather(world.damsAt, firstDam, g - 1, region), 0);
      horse.pedigree = FoalOf(name, world.males[sire].pedigree, world.dams[dam].pedigree);
    }
    std::vector<Horse>& pool = male ? world.males : world.dams;
    pool.push_back(std::move(horse));
    (male ? world.malesAt : world.damsAt)[g][region].push_back(static_cast<int>(pool.size()) - 1);
  }
}

/// The stored stallions of generation g: the founders start their own lines from unstored sires;
/// later stallions are by stored sires and keep the sire's line, except that a few very popular
/// ones found a line of their own.
void BreedStallions(World& world, int g, int count, int& sublinesLeft) {
  for (int k = 0; k < count; ++k) {
    Horse horse;
    horse.generation = g;
    horse.fame = Fame(world.rng);
    int name = world.names.Make(false);
    int sire = -1;
    if (g == kFounderGeneration) {
      horse.region = world.rng.Weighted({0.3, 0.3, 0.3, 0.1});
      sire = PickByFame(world.rng, world.males, world.malesAt[g - 1][horse.region], 1);
      horse.line = name;
    } else {
      sire = PickByFame(world.rng, world.males, GatherStored(world, g - 3, g - 1), 1.2);
      horse.region = world.males[sire].region;
      horse.line = world.males[sire].line;
      if (g >= 8 && g <= 10 && horse.fame > 5 && sublinesLeft > 0 && world.rng.Chance(0.5)) {
        horse.line = name;
        --sublinesLeft;
      }
    }
    const Horse& dam = FreshDam(world, g, DamRegion(world.rng, horse.region));
    horse.pedigree = FoalOf(name, world.males[sire].pedigree, dam.pedigree);
    horse.traits = StallionTraits(world.rng, horse, g == kFounderGeneration);
    world.males.push_back(std::move(horse));
    int index = static_cast<int>(world.males.size()) - 1;
    world.malesAt[g][world.males[index].region].push_back(index);
    world.storedAt[g].push_back(index);
    world.masterStallions.push_back(index);
  }
}

void BreedMares(World& world, int g, int count) {
  for (int k = 0; k < count; ++k) {
    Horse horse;
    horse.generation = g;
    int sire = PickByFame(world.rng, world.males, GatherStored(world, g - 4, g - 1), 1.2);
    horse.region = world.males[sire].region;
    horse.line = world.males[sire].line;
    const Horse& dam = FreshDam(world, g, DamRegion(world.rng, horse.region));
    horse.pedigree = FoalOf(world.names.Make(true), world.males[sire].pedigree, dam.pedigree);
    horse.traits = MareTraits(world.rng);
    world.mares.push_back(std::move(horse));
  }
}

/// Splits `total` into parts proportional to `weights`, the parts adding up to `total` exactly.
std::vector<int> Split(int total, const std::vector<double>& weights) {
  double sum = 0;
  for (double w : weights) {
    sum += w;
  }
  std::vector<int> parts;
  int given = 0;
  double cumulative = 0;
  for (double w : weights) {
    cumulative += w;
    int upTo = static_cast<int>(std::llround(total * cumulative / sum));
    parts.push_back(upTo - given);
    given = upTo;
  }
  return parts;
}

void BreedWorld(World& world, const Plan& plan) {
  std::vector<int> stallionsAt = Split(plan.masterStallions - plan.founders, {3, 4, 5, 6, 6});
  std::vector<int> maresAt = Split(plan.masterMares, {1, 2, 3, 4, 5});
  int sublinesLeft = std::max(1, plan.founders / 2);
  for (int g = 0; g < kGenerations; ++g) {
    for (int region = 0; region < kRegions; ++region) {
      BreedUnstored(world, g, region, plan.unstoredPerGeneration);
    }
    if (g == kFounderGeneration) {
      BreedStallions(world, g, plan.founders, sublinesLeft);
    } else if (g > kFounderGeneration && g <= kLastStallionGeneration) {
      BreedStallions(world, g, stallionsAt[g - kFounderGeneration - 1], sublinesLeft);
    }
    if (g >= kFirstMareGeneration && g <= kLastMareGeneration) {
      BreedMares(world, g, maresAt[g - kFirstMareGeneration]);
    }
  }
}

/// The user's horses: planned foals of stored stallions and mares, registered as own-bred ("*")
/// or as another breeder's ("+"). One mare is by a user stallion, whose mark she carries in her
/// pedigree.
void BreedUserHorses(World& world, const DataSetSize& size) {
  Random& rng = world.rng;
  std::vector<int> sires = GatherStored(world, 9, kLastStallionGeneration);
  std::vector<int> youngMares;
  for (int i = 0; i < static_cast<int>(world.mares.size()); ++i) {
    if (world.mares[i].generation >= 10) {
      youngMares.push_back(i);
    }
  }
  if (youngMares.empty()) {
    youngMares.push_back(static_cast<int>(world.mares.size()) - 1);
  }
  auto markFor = [](int k) { return k % 5 == 1 || k % 5 == 3 ? '+' : '*'; };
  for (int k = 0; k < size.userStallions; ++k) {
    int sire = PickByFame(rng, world.males, sires, 1);
    const Horse& dam = world.mares[youngMares[rng.Below(static_cast<int>(youngMares.size()))]];
    Horse horse;
    horse.generation = kGenerations;
    horse.region = world.males[sire].region;
    horse.fame = Fame(rng);
    horse.line = world.males[sire].line;
    int name = world.names.Make(false);
    world.names.SetMark(name, markFor(k));
    horse.pedigree = FoalOf(name, world.males[sire].pedigree, dam.pedigree);
    horse.traits = StallionTraits(rng, horse, false);
    world.males.push_back(std::move(horse));
    world.userStallions.push_back(static_cast<int>(world.males.size()) - 1);
  }
  for (int k = 0; k < size.userMares; ++k) {
    bool byUserStallion = k == 1 && !world.userStallions.empty();
    int sire = byUserStallion
                   ? world.userStallions[std::min<int>(1, world.userStallions.size() - 1)]
                   : PickByFame(rng, world.males, sires, 1);
    const Horse& dam = world.mares[youngMares[rng.Below(static_cast<int>(youngMares.size()))]];
    Horse horse;
    horse.generation = kGenerations;
    horse.line = world.males[sire].line;
    int name = world.names.Make(true);
    world.names.SetMark(name, markFor(k + 1));
    horse.pedigree = FoalOf(name, world.males[sire].pedigree, dam.pedigree);
    horse.traits = MareTraits(rng);
    world.mares.push_back(std::move(horse));
    world.userMares.push_back(static_cast<int>(world.mares.size()) - 1);
  }
}

// ---------------------------------------------------------------------------------------------
// Every grade letter, growth and distance code and a few empty cells appear in the set even when
// chance left one out.

/// Makes sure `value` stands in one of the cells first..first+count-1 of the traits of `rows`.
/// When it is missing it takes the place of a common value (one of `common`), or else of any
/// value that stands there more than once, so no other value is lost.
void Cover(Random& rng, std::vector<Horse>& pool, const std::vector<int>& rows, int first,
           int count, const std::string& value, std::initializer_list<std::string_view> common) {
  std::map<std::string, int> uses;
  for (int r : rows) {
    for (int c = first; c < first + count; ++c) {
      ++uses[pool[r].traits[c]];
    }
  }
  if (rows.empty() || uses.count(value) != 0) {
    return;
  }
  for (int pass = 0; pass < 2; ++pass) {
    int start = rng.Below(static_cast<int>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
      std::vector<std::string>& t = pool[rows[(start + k) % rows.size()]].traits;
      for (int c = first; c < first + count; ++c) {
        bool replaceable = pass == 0 ? std::find(common.begin(), common.end(), t[c]) != common.end()
                                     : uses[t[c]] > 1;
        if (replaceable) {
          t[c] = value;
          return;
        }
      }
    }
  }
}

void CoverCodes(World& world, const std::vector<int>& stallionRows,
                const std::vector<int>& mareRows) {
  Random& rng = world.rng;
  std::vector<std::string_view> letters(std::begin(kGradeLetters), std::end(kGradeLetters));
  letters.emplace_back();  // and an empty grade cell
  for (std::string_view letter : letters) {
    std::string value(letter);
    Cover(rng, world.males, stallionRows, kFirstGradeField, kStallionGrades, value,
          {"B", "C", "D"});
    Cover(rng, world.mares, mareRows, kFirstGradeField, kMareGrades, value, {"B", "C", "D"});
  }
  std::vector<std::string_view> growth(std::begin(kGrowthCodes), std::end(kGrowthCodes));
  growth.emplace_back();
  for (std::string_view code : growth) {
    Cover(rng, world.males, stallionRows, kGrowthField, 1, std::string(code), {"普通", "普早"});
  }
  std::vector<std::string_view> distance(std::begin(kDistanceCodes), std::end(kDistanceCodes));
  distance.emplace_back();
  for (std::string_view code : distance) {
    Cover(rng, world.males, stallionRows, kDistanceField, 1, std::string(code), {"中", "短中"});
  }
}

// ---------------------------------------------------------------------------------------------
// Rows and files.

using Fields = std::vector<std::string>;

Fields HorseFields(const World& world, const Horse& horse) {
  Fields fields;
  fields.push_back(world.names.Cell(horse.pedigree[0]));
  fields.push_back(horse.line < 0 ? std::string() : "*" + world.names.Bare(horse.line));
  for (int p = 1; p < kPositions; ++p) {
    fields.push_back(world.names.Cell(horse.pedigree[p]));
  }
  fields.insert(fields.end(), horse.traits.begin(), horse.traits.end());
  return fields;
}

/// One record line; the fields whose index is in `quoted` are put in double quotes, the first of
/// them with a blank before it when `blankBefore` (the reader skips both).
std::string RecordLine(const Fields& fields, std::initializer_list<int> quoted = {},
                       bool blankBefore = false) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) {
      line += ',';
    }
    if (std::find(quoted.begin(), quoted.end(), static_cast<int>(i)) != quoted.end()) {
      if (blankBefore) {
        line += ' ';
        blankBefore = false;
      }
      line += '"' + fields[i] + '"';
    } else {
      line += fields[i];
    }
  }
  line += "\r\n";
  return line;
}

struct SourceEntry {
  int name;
  std::string effect1;
  std::string effect2;
};

/// Effects of a source row: two different ones, or one, or (when `allowNone`) none at all.
std::pair<std::string, std::string> MakeEffects(Random& rng, bool allowNone) {
  double shape = rng.Unit();
  if (allowNone && shape < 0.08) {
    return {};
  }
  int first = rng.Weighted(kEffectWeights);
  if (shape < 0.43) {
    return {std::string(kEffects[first]), std::string()};
  }
  std::vector<double> weights = kEffectWeights;
  weights[first] = 0;
  return {std::string(kEffects[first]), std::string(kEffects[rng.Weighted(weights)])};
}

/// The master source rows: the most frequent ancestors of the master tables have the best chance
/// to be listed. Rows stand in the order of the ancestors' age. Every effect appears, and so do a
/// row with one effect and one with none.
std::vector<SourceEntry> MasterSources(World& world, int count) {
  std::vector<double> frequency;
  auto note = [&](int id) {
    if (id < 0) {
      return;
    }
    if (static_cast<int>(frequency.size()) <= id) {
      frequency.resize(id + 1, 0);
    }
    frequency[id] += 1;
  };
  for (int s : world.masterStallions) {
    for (int id : world.males[s].pedigree) {
      note(id);
    }
  }
  for (std::size_t m = 0; m < world.mares.size(); ++m) {
    if (world.names.Mark(NameOf(world.mares[m])) != 0) {
      continue;
    }
    for (int p = 1; p < kPositions; ++p) {
      note(world.mares[m].pedigree[p]);
    }
  }
  std::vector<std::pair<double, int>> ranked;
  for (int id = 0; id < static_cast<int>(frequency.size()); ++id) {
    if (frequency[id] > 0) {
      ranked.emplace_back(std::sqrt(frequency[id]) * (0.2 + world.rng.Unit()), id);
    }
  }
  std::sort(ranked.begin(), ranked.end(), std::greater<>());
  ranked.resize(std::min<std::size_t>(ranked.size(), std::max(0, count)));
  std::vector<int> chosen;
  for (const auto& entry : ranked) {
    chosen.push_back(entry.second);
  }
  std::sort(chosen.begin(), chosen.end());
  std::vector<SourceEntry> rows;
  for (int id : chosen) {
    auto [e1, e2] = MakeEffects(world.rng, true);
    rows.push_back({id, e1, e2});
  }
  if (rows.size() < 3) {
    return rows;
  }
  // A row with one effect and one with none; then every effect, put in as the second effect of a
  // row whose second effect is not the only one of its kind.
  if (std::none_of(rows.begin(), rows.end(),
                   [](const SourceEntry& r) { return !r.effect1.empty() && r.effect2.empty(); })) {
    rows[1].effect1 = std::string(kEffects[0]);
    rows[1].effect2.clear();
  }
  if (std::none_of(rows.begin(), rows.end(),
                   [](const SourceEntry& r) { return r.effect1.empty() && r.effect2.empty(); })) {
    rows.back().effect1.clear();
    rows.back().effect2.clear();
  }
  auto uses = [&](std::string_view effect) {
    return std::count_if(rows.begin(), rows.end(), [&](const SourceEntry& r) {
      return r.effect1 == effect || r.effect2 == effect;
    });
  };
  for (std::string_view effect : kEffects) {
    if (uses(effect) > 0) {
      continue;
    }
    int start = world.rng.Below(static_cast<int>(rows.size()));
    for (std::size_t k = 0; k < rows.size(); ++k) {
      SourceEntry& row = rows[(start + k) % rows.size()];
      if (!row.effect2.empty() && uses(row.effect2) > 1) {
        row.effect2 = std::string(effect);
        break;
      }
    }
  }
  return rows;
}

/// The nick pairs: ordered pairs of a stallion line and a mare line, the lines with many horses
/// more likely.
std::vector<std::pair<int, int>> MakeNicks(World& world, int count) {
  std::vector<int> sireLines;
  std::vector<int> damLines;
  std::vector<double> sireWeight;
  std::vector<double> damWeight;
  auto tally = [](std::vector<int>& lines, std::vector<double>& weight, int line) {
    auto it = std::find(lines.begin(), lines.end(), line);
    if (it == lines.end()) {
      lines.push_back(line);
      weight.push_back(1);
    } else {
      weight[it - lines.begin()] += 1;
    }
  };
  for (int s : world.masterStallions) {
    tally(sireLines, sireWeight, world.males[s].line);
  }
  for (const Horse& mare : world.mares) {
    if (world.names.Mark(NameOf(mare)) == 0) {
      tally(damLines, damWeight, mare.line);
    }
  }
  std::vector<std::pair<double, std::pair<int, int>>> ranked;
  for (std::size_t s = 0; s < sireLines.size(); ++s) {
    for (std::size_t d = 0; d < damLines.size(); ++d) {
      if (sireLines[s] == damLines[d]) {
        continue;
      }
      // Weighted sampling: the key u^(1/w) favours pairs of big lines, but only a little.
      double weight = std::pow(sireWeight[s] * damWeight[d], 0.25);
      double key = std::pow(world.rng.Unit(), 1.0 / weight);
      ranked.push_back({key, {sireLines[s], damLines[d]}});
    }
  }
  std::sort(ranked.begin(), ranked.end(), std::greater<>());
  ranked.resize(std::min<std::size_t>(ranked.size(), std::max(0, count)));
  std::vector<std::pair<int, int>> nicks;
  for (const auto& entry : ranked) {
    nicks.push_back(entry.second);
  }
  // Shuffle, so the file is not ordered by weight.
  for (int i = static_cast<int>(nicks.size()) - 1; i > 0; --i) {
    std::swap(nicks[i], nicks[world.rng.Below(i + 1)]);
  }
  return nicks;
}

/// A changed master row: the user corrected the price and one or two grades (and a missing or
/// unknown growth type of a stallion). The pedigree stays, so the offspring stay consistent.
Fields ChangedRow(Random& rng, Fields fields, int gradeCount) {
  constexpr int kPrice = 17;
  constexpr int kFirstGrade = 18;
  constexpr int kGrowth = 28;
  double price = std::atof(fields[kPrice].c_str());
  fields[kPrice] = RoundedPrice(price > 0 ? price * (1.1 + 0.4 * rng.Unit()) : 100, 5);
  int first = rng.Below(gradeCount);
  int changes = 1 + rng.Below(2);
  for (int k = 0; k < changes; ++k) {
    std::string& grade = fields[kFirstGrade + (first + 3 * k) % gradeCount];
    grade = OtherGrade(rng, grade);
  }
  if (static_cast<int>(fields.size()) > kGrowth &&
      (fields[kGrowth].empty() || fields[kGrowth] == "不明")) {
    fields[kGrowth] = "普通";
  }
  return fields;
}

/// `count` distinct indices out of 0..n-1, the later ones (younger horses) more likely, in
/// ascending order.
std::vector<int> PickRows(Random& rng, int n, int count) {
  std::vector<std::pair<double, int>> ranked;
  for (int i = 0; i < n; ++i) {
    ranked.emplace_back((0.3 + static_cast<double>(i) / n) * rng.Unit(), i);
  }
  std::sort(ranked.begin(), ranked.end(), std::greater<>());
  std::vector<int> rows;
  for (int k = 0; k < count && k < n; ++k) {
    rows.push_back(ranked[k].second);
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

bool WriteFile(const std::filesystem::path& path, const std::string& utf8) {
  std::string bytes = EncodeCp932(utf8);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    return false;
  }
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

Plan MakePlan(const DataSetSize& size) {
  Plan plan;
  plan.masterStallions = size.stallions - size.userStallions;
  plan.masterMares = size.mares - size.userMares;
  plan.markedSources = size.userStallions - size.userStallions / 3;
  plan.unmarkedSources = std::max(1, size.sources / 200);
  plan.changedSources = std::max(2, size.sources / 100);
  plan.masterSources = std::max(0, size.sources - plan.markedSources - plan.unmarkedSources);
  plan.founders = std::clamp(plan.masterStallions / 18, 4, 60);
  int ghostsWanted = std::max(0, plan.masterSources - plan.masterStallions);
  plan.unstoredPerGeneration =
      std::max(5, ghostsWanted / 24 + plan.masterStallions / 40 + plan.masterMares / 80);
  return plan;
}

bool IsMakeable(const DataSetSize& size) {
  Plan plan = MakePlan(size);
  return size.userStallions >= 0 && size.sources >= plan.markedSources + plan.unmarkedSources &&
         size.userMares >= 0 && size.changedStallions >= 0 && size.changedMares >= 0 &&
         size.sources >= 0 && size.nicks >= 0 && size.stallions - size.userStallions >= 8 &&
         size.mares - size.userMares >= 1 &&
         size.changedStallions <= size.stallions - size.userStallions &&
         size.changedMares <= size.mares - size.userMares && size.stallions <= kMaxTableRows &&
         size.mares <= kMaxTableRows && size.sources <= kMaxTableRows &&
         size.nicks <= kMaxTableRows;
}

}  // namespace

DataSetSize SizeWithRows(int rows) {
  auto share = [rows](int ofFull) { return rows * ofFull / kFullSize.stallions; };
  return {rows,
          rows,
          rows,
          rows,
          share(kFullSize.userStallions),
          share(kFullSize.changedStallions),
          share(kFullSize.userMares),
          share(kFullSize.changedMares)};
}

bool GenerateDataSet(const std::filesystem::path& dir, const DataSetSize& size, unsigned seed) {
  if (!IsMakeable(size)) {
    return false;
  }
  Plan plan = MakePlan(size);
  World world(seed);
  BreedWorld(world, plan);
  BreedUserHorses(world, size);
  std::vector<int> masterMareRows;
  for (int m = 0; m < plan.masterMares; ++m) {
    masterMareRows.push_back(m);
  }
  CoverCodes(world, world.masterStallions, masterMareRows);
  Random& rng = world.rng;

  // Master files. A few fields are quoted, as files edited by hand often have them.
  std::string stallions;
  for (std::size_t i = 0; i < world.masterStallions.size(); ++i) {
    Fields fields = HorseFields(world, world.males[world.masterStallions[i]]);
    stallions += i % 37 == 5 ? RecordLine(fields, {0, 1}) : RecordLine(fields);
  }
  std::string mares;
  for (int m : masterMareRows) {
    Fields fields = HorseFields(world, world.mares[m]);
    mares += m % 53 == 7 ? RecordLine(fields, {17}, m == 7) : RecordLine(fields);
  }
  std::vector<SourceEntry> sources = MasterSources(world, plan.masterSources);
  std::string sourceFile;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    Fields fields = {world.names.Cell(sources[i].name), sources[i].effect1, sources[i].effect2};
    sourceFile += i % 41 == 3 ? RecordLine(fields, {0}) : RecordLine(fields);
  }
  std::string nickFile;
  std::vector<std::pair<int, int>> nicks = MakeNicks(world, size.nicks);
  for (std::size_t i = 0; i < nicks.size(); ++i) {
    Fields fields = {"*" + world.names.Bare(nicks[i].first),
                     "*" + world.names.Bare(nicks[i].second)};
    nickFile += i % 29 == 2 ? RecordLine(fields, {0, 1}) : RecordLine(fields);
  }

  // Overlays, as saving writes them: changed master rows in master order, then the added rows.
  std::string stallionOverlay;
  for (int i :
       PickRows(rng, static_cast<int>(world.masterStallions.size()), size.changedStallions)) {
    Fields fields = HorseFields(world, world.males[world.masterStallions[i]]);
    stallionOverlay += RecordLine(ChangedRow(rng, fields, kStallionGrades));
  }
  for (int s : world.userStallions) {
    stallionOverlay += RecordLine(HorseFields(world, world.males[s]));
  }
  std::string mareOverlay;
  for (int m : PickRows(rng, plan.masterMares, size.changedMares)) {
    mareOverlay += RecordLine(ChangedRow(rng, HorseFields(world, world.mares[m]), kMareGrades));
  }
  for (int m : world.userMares) {
    mareOverlay += RecordLine(HorseFields(world, world.mares[m]));
  }

  std::string sourceOverlay;
  for (int i : PickRows(rng, static_cast<int>(sources.size()), plan.changedSources)) {
    SourceEntry changed = sources[i];
    while (changed.effect1 == sources[i].effect1 && changed.effect2 == sources[i].effect2) {
      std::tie(changed.effect1, changed.effect2) = MakeEffects(rng, false);
    }
    sourceOverlay += RecordLine({world.names.Cell(changed.name), changed.effect1, changed.effect2});
  }
  // System stallions that had no source row and got one from the user.
  std::set<int> listed;
  for (const SourceEntry& s : sources) {
    listed.insert(s.name);
  }
  int unmarkedLeft = plan.unmarkedSources;
  for (auto it = world.masterStallions.rbegin();
       it != world.masterStallions.rend() && unmarkedLeft > 0; ++it) {
    int name = NameOf(world.males[*it]);
    if (listed.count(name) == 0) {
      auto [e1, e2] = MakeEffects(rng, false);
      sourceOverlay += RecordLine({world.names.Cell(name), e1, e2});
      --unmarkedLeft;
    }
  }
  for (int k = 0; k < plan.markedSources && k < static_cast<int>(world.userStallions.size()); ++k) {
    auto [e1, e2] = MakeEffects(rng, false);
    sourceOverlay +=
        RecordLine({world.names.Cell(NameOf(world.males[world.userStallions[k]])), e1, e2});
  }

  std::error_code error;
  std::filesystem::create_directories(dir, error);
  return WriteFile(dir / "Stablora_m.txt", stallions) && WriteFile(dir / "Stablora_f.txt", mares) &&
         WriteFile(dir / "Stablora_i.txt", sourceFile) &&
         WriteFile(dir / "Stablora_n.txt", nickFile) &&
         WriteFile(dir / "Stablora_m_Upd.txt", stallionOverlay) &&
         WriteFile(dir / "Stablora_f_Upd.txt", mareOverlay) &&
         WriteFile(dir / "Stablora_i_Upd.txt", sourceOverlay);
}

}  // namespace stablora::tools
