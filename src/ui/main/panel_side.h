#pragma once

#include <array>
#include <string_view>

#include "store/lookups.h"
#include "store/store.h"

namespace stablora {

/// The only item of a horse list when a search or a condition finds no horse.
inline constexpr std::string_view kNoMatchItem = "該当馬なし";
/// The filter code of the start-up state: every origin passes.
inline constexpr int kEveryOriginFilter = 101;
/// The inbreeding box's caption while it asks for inbreeding (or nothing), and for out-breeding.
inline constexpr std::string_view kInbreedCaption = "ｲﾝ B";
inline constexpr std::string_view kOutbreedCaption = "ｱｳﾄB";

/// What ClearPanels empties.
enum class PanelSelector {
  All = 0,
  EntryRow = 1,
  InbreedSourcePanel = 2,
  StallionPanel = 3,
  MarePanel = 4,
  EvaluationMarks = 5
};

/// The four evaluation boxes of a panel, in the order of their control names.
enum class ConditionBox { Nick = 0, Outbreed = 1, Inbreed = 2, Miracle = 3 };

/// One side of either window: the stallion side works on StallionTable with the _m controls,
/// the mare side on MareTable with the _f controls. Both windows name their horse list, their
/// pedigree boxes and the first box a shown horse writes alike; the rest belongs to the main
/// window's panels (line, price, grades, values, evaluation boxes, menus) or to the search
/// window's "検索" boxes.
struct PanelSide {
  bool stallion;
  TableKind kind;
  int index;                      ///< 0 stallion, 1 mare: the entry of per-side arrays
  int updateMode;                 ///< the work mode that changes this side's horse (1 or 2)
  PanelSelector panel;            ///< what ClearPanels calls this side's panel
  std::string_view nameList;      ///< cbo_Uma_m / cbo_Uma_f (index 0..2 in the search window)
  std::string_view lineList;      ///< cbo_Nix_m / cbo_Nix_f
  std::string_view ownBox;        ///< chk_Own_m / chk_Own_f
  std::string_view priceBox;      ///< txt_Kin_m / txt_Kin_f
  std::string_view gradeCombo;    ///< cbo_Para_m 0..11 / cbo_Para_f 0..8
  std::string_view valueBox;      ///< txt_Para_m / txt_Para_f 0..3
  std::string_view pedigreeBox;   ///< txt_Uma_m / txt_Uma_f 0..15
  std::string_view criterionBox;  ///< the search window's chk_Sel_m / chk_Sel_f 0..2
  std::string_view listLabel;     ///< the search window's lbl_Uma_m / lbl_Uma_f 0..2
  std::array<std::string_view, 4> markBoxes;  ///< by ConditionBox; they lie on pedigree box 2
  std::string_view sortMenu;                  ///< mnu_Sort_m / mnu_Sort_f, check groups 1..3
  std::array<int, 3> sortGroupSizes;
  std::string_view filterMenu;  ///< mnu_Sel_m / mnu_Sel_f, one check group of four
  int lastGradeCombo;           ///< 11 with 遺伝, growth and distance, 8 without
  int lastStoredGrade;          ///< the last grade combo written to a grade column (9 / 8)
  /// The grade combo whose distance weighs SP and ST (the stallion rule), -1 for the mare rule.
  int distanceCombo;
  int firstWrittenBox;  ///< the first pedigree box a shown horse writes: a mare's box 0 is kept
  int firstEntryGrade;  ///< the entry-row combos a foal takes over from this side's horse
  int lastEntryGrade;
};

inline constexpr PanelSide kStallionSide{
    .stallion = true,
    .kind = kStallionKind,
    .index = 0,
    .updateMode = 1,
    .panel = PanelSelector::StallionPanel,
    .nameList = "cbo_Uma_m",
    .lineList = "cbo_Nix_m",
    .ownBox = "chk_Own_m",
    .priceBox = "txt_Kin_m",
    .gradeCombo = "cbo_Para_m",
    .valueBox = "txt_Para_m",
    .pedigreeBox = "txt_Uma_m",
    .criterionBox = "chk_Sel_m",
    .listLabel = "lbl_Uma_m",
    .markBoxes = {"chk_Nix_m", "chk_Otb_m", "chk_Inb_m", "chk_Kis_m"},
    .sortMenu = "mnu_Sort_m",
    .sortGroupSizes = {3, 4, 12},
    .filterMenu = "mnu_Sel_m",
    .lastGradeCombo = 11,
    .lastStoredGrade = 9,
    .distanceCombo = 11,
    .firstWrittenBox = 0,
    .firstEntryGrade = 9,
    .lastEntryGrade = 11,
};

inline constexpr PanelSide kMareSide{
    .stallion = false,
    .kind = kMareKind,
    .index = 1,
    .updateMode = 2,
    .panel = PanelSelector::MarePanel,
    .nameList = "cbo_Uma_f",
    .lineList = "cbo_Nix_f",
    .ownBox = "chk_Own_f",
    .priceBox = "txt_Kin_f",
    .gradeCombo = "cbo_Para_f",
    .valueBox = "txt_Para_f",
    .pedigreeBox = "txt_Uma_f",
    .criterionBox = "chk_Sel_f",
    .listLabel = "lbl_Uma_f",
    .markBoxes = {"chk_Nix_f", "chk_Otb_f", "chk_Inb_f", "chk_Kis_f"},
    .sortMenu = "mnu_Sort_f",
    .sortGroupSizes = {3, 4, 9},
    .filterMenu = "mnu_Sel_f",
    .lastGradeCombo = 8,
    .lastStoredGrade = 8,
    .distanceCombo = -1,
    .firstWrittenBox = 1,
    .firstEntryGrade = 0,
    .lastEntryGrade = 8,
};

/// The side a store-level side number names: 1 the stallion side, anything else the mare side.
constexpr const PanelSide& SideOfNumber(int number) {
  return number == 1 ? kStallionSide : kMareSide;
}

/// The other side of the pair.
constexpr const PanelSide& OtherSide(const PanelSide& side) {
  return side.stallion ? kMareSide : kStallionSide;
}

/// The side's table with its count, current row, sort key and filter.
inline HorseTableRef TableOf(Store& store, const PanelSide& side) {
  return HorseTableOf(store, side.kind);
}

/// The side's table, read only.
inline const HorseGrid& TableOfSide(const Store& store, const PanelSide& side) {
  return side.stallion ? store.StallionTable : store.MareTable;
}

/// The number of rows in use in the side's table.
inline int CountOfSide(const Store& store, const PanelSide& side) {
  return side.stallion ? store.StallionCount : store.MareCount;
}

/// The first row of the side's table whose cell at pedigree position p equals the name, marks
/// ignored on both sides; 0 when none.
inline int FindOnSide(const Store& store, const PanelSide& side, std::string_view name,
                      int position) {
  return side.stallion ? FindStallion(store, name, position) : FindMare(store, name, position);
}

}  // namespace stablora
