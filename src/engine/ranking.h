#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "store/store.h"

namespace stablora {

/// The columns of the ranking of partners, as the window and `--rank` show them.
enum RankColumn : int {
  kRankPlace,
  kRankName,
  kRankLine,
  kRankNick,
  kRankCrosses,
  kRankMiracle,
  kRankOutbreed,
  kRankShare,
  kRankEffects,
  kRankSpValue,
  kRankStValue,
  kRankTurfValue,
  kRankDirtValue,
  kRankPrice,
  kRankColumns
};

/// The header of each column.
inline constexpr std::array<const char*, kRankColumns> kRankHeaders = {
    "順位", "馬名", "系統", "ﾆｯｸｽ", "ｸﾛｽ",  "奇跡", "ｱｳﾄB",
    "血量", "効果", "SP値", "ST値", "芝値", "ダ値", "価格"};

/// The mark a yes of ﾆｯｸｽ, 奇跡 and ｱｳﾄB shows.
inline constexpr const char* kRankYes = "○";

/// One partner of the ranking: its row in the other table, its place in the first order, and
/// the text of every column.
struct RankedPartner {
  int row = 0;
  int place = 0;
  /// The sum of the crosses' shares in thousandths of a percent (0 without a cross).
  int shareThousandths = 0;
  std::array<std::string, kRankColumns> cells;
};

/// Every partner of one horse that its list would show, best first.
struct Ranking {
  /// True when the horse is a stallion and its mares are ranked.
  bool byStallion = true;
  int horseRow = 0;
  /// The partners in the first order: 奇跡, then ﾆｯｸｽ, then the share (largest first), then
  /// the name order of the sorts (名前).
  std::vector<RankedPartner> partners;
};

/// Ranks the partners of stallion row `row` (byStallion: the mares) or of mare row `row` (the
/// stallions): every row of the other table that passes the origin filter code `filter`
/// (101..104) and has every mark of `request` (0: every row). The marks and crosses are those of
/// EvaluatePair and FindCrosses, the shares and effects those of `--evaluate --explain`.
Ranking RankPartners(const Store& store, bool byStallion, int row, int request, int filter);

/// The order in which a header click shows the ranking: indices into ranking.partners sorted
/// by `column` (○ first, numbers largest first, texts in the name order, an empty cell last;
/// `reversed` turns the whole order round), ties kept in the first order. kRankPlace gives the
/// first order.
std::vector<int> RankingOrder(const Store& store, const Ranking& ranking, int column,
                              bool reversed);

/// The ranking as `--rank` prints it and Ctrl+C copies it: a header line, then the rows at
/// `order` (indices into ranking.partners), the cells joined by tabs, each line ended by "\n".
std::string RankingText(const Ranking& ranking, const std::vector<int>& order);

/// One pair rated as a row of the ranking: stallion row `stallionRow` with mare row `mareRow`
/// (the cells those of the mare as the stallion's partner; place 0). Both rows must be stored.
RankedPartner RatePair(const Store& store, int stallionRow, int mareRow);

/// The effects of the crossed ancestors' effect codes, in cross order, each once, joined by one
/// blank ("ST 持" and "ST PW" give "ST 持 PW").
std::string CrossEffects(const std::vector<std::string>& effectCodes);

}  // namespace stablora
