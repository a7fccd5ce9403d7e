#include "store/names.h"

#include <algorithm>

#include "text/cp932.h"
#include "text/narrow_text.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr int kOnlySystem = 102;
constexpr int kOnlyOther = 103;
constexpr int kOnlyOwn = 104;

/// The cells a name in use is found by, as handles: `exact` the bare name itself (held by no
/// cell when not `exactInterned`), `forms` the horse names whose bare name it is.
struct NameCells {
  Cell exact;
  bool exactInterned = false;
  Cell forms[3];
  int formCount = 0;
};

/// Whether a horse row names the bare name of `cells`: position 0 by one of its forms, the
/// pedigree positions by the bare name exactly as stored.
bool RowNames(const HorseRow& row, const NameCells& cells) {
  const Cell& name = row[col::HorseName];
  for (int f = 0; f < cells.formCount; ++f) {
    if (name == cells.forms[f]) {
      return true;
    }
  }
  if (!cells.exactInterned) {
    return false;
  }
  for (int column = col::Pedigree1; column <= col::Pedigree15; ++column) {
    if (row[column] == cells.exact) {
      return true;
    }
  }
  return false;
}

bool AnyRowNames(const HorseGrid& table, int count, const NameCells& cells) {
  int last = std::min(count, static_cast<int>(table.size()) - 1);
  for (int r = 1; r <= last; ++r) {
    if (RowNames(table[r], cells)) {
      return true;
    }
  }
  return false;
}

/// Rewrites the cells firstColumn..17 of user-horse rows that name the horse under its other
/// mark.
void RewriteMarkedCells(HorseGrid& table, int count, int firstColumn, std::string_view marked) {
  // The cells to rewrite hold the bare name with either mark but not the marked name itself;
  // a form that no cell holds is not looked for, and the others are found by their handles.
  const std::string bare(BareName(marked));
  const Cell markedCell(marked);
  Cell forms[2];
  int formCount = 0;
  for (const char* mark : {"*", "+"}) {
    if (Cell::FindInterned(mark + bare, forms[formCount]) && forms[formCount] != markedCell) {
      ++formCount;
    }
  }
  if (formCount == 0) {
    return;
  }
  int last = std::min(count, static_cast<int>(table.size()) - 1);
  for (int r = 1; r <= last; ++r) {
    HorseRow& row = table[r];
    if (!HasOriginMark(row[col::HorseName])) {
      continue;  // system horses are never changed
    }
    for (int column = firstColumn; column <= col::Pedigree15; ++column) {
      Cell& cell = row[column];
      if (column == col::LineName || (cell != forms[0] && (formCount < 2 || cell != forms[1]))) {
        continue;
      }
      cell = markedCell;
      row[col::RowStatus] = "U";
    }
  }
}

}  // namespace

std::string_view BareName(std::string_view name) {
  return HasOriginMark(name) ? name.substr(1) : name;
}

bool HasOriginMark(std::string_view name) {
  return !name.empty() && (name.front() == '*' || name.front() == '+');
}

int InternedFormsOfBareName(std::string_view bare, Cell (&forms)[3]) {
  int count = 0;
  if (!HasOriginMark(bare) && Cell::FindInterned(bare, forms[count])) {
    ++count;
  }
  std::string marked = "*" + std::string(bare);
  for (char mark : {'*', '+'}) {
    marked.front() = mark;
    if (Cell::FindInterned(marked, forms[count])) {
      ++count;
    }
  }
  return count;
}

bool PassesOriginFilter(int filter, std::string_view name) {
  char first = name.empty() ? '\0' : name.front();
  switch (filter) {
    case kOnlySystem:
      return first != '*' && first != '+';
    case kOnlyOther:
      return first == '+';
    case kOnlyOwn:
      return first == '*';
    default:
      return true;
  }
}

int IsNameInUse(const Store& store, std::string_view name) {
  // A text that no cell holds is not interned: the cells are compared with the interned forms of
  // the name by identity, and when none is interned no row holds the name.
  NameCells cells;
  std::string_view bare = BareName(name);
  cells.exactInterned = Cell::FindInterned(bare, cells.exact);
  cells.formCount = InternedFormsOfBareName(bare, cells.forms);
  if (!cells.exactInterned && cells.formCount == 0) {
    return 0;
  }
  if (cells.exactInterned) {
    int lastSource =
        std::min(store.SourceCount, static_cast<int>(store.InbreedSourceTable.size()) - 1);
    for (int r = 1; r <= lastSource; ++r) {
      if (store.InbreedSourceTable[r][col::SourceName] == cells.exact) {
        return 3;
      }
    }
  }
  if (AnyRowNames(store.MareTable, store.MareCount, cells)) {
    return 2;
  }
  if (AnyRowNames(store.StallionTable, store.StallionCount, cells)) {
    return 1;
  }
  return 0;
}

void PropagateMark(Store& store, std::string_view markedName) {
  ++store.Revision;
  // A copy: the name may be one of the cells that are rewritten.
  std::string marked(markedName);
  RewriteMarkedCells(store.StallionTable, store.StallionCount, col::HorseName, marked);
  RewriteMarkedCells(store.MareTable, store.MareCount, col::Pedigree1, marked);
}

int FindLineOfSire(const Store& store, std::string_view name) {
  std::string line =
      !name.empty() && name.front() == '*' ? std::string(name) : "*" + std::string(name);
  int last = std::min(store.LineCount, static_cast<int>(store.LineList.size()) - 1);
  for (int i = 1; i <= last; ++i) {
    if (store.LineList[i] == line) {
      return i;
    }
  }
  return 0;
}

bool IsStorableName(std::string_view name) {
  for (unsigned char c : name) {
    if (c == ',' || c == '"' || c < 0x20 || c == 0x7f) {
      return false;
    }
  }
  return IsCp932RoundTrip(name) && !HasCp932ByteEscape(name);
}

bool IsBlankInput(std::string_view typed) {
  return Trim(NarrowText(typed)).empty();
}

bool ReadTypedPrice(std::string_view typed, std::string& price) {
  const std::string narrow = Trim(NarrowText(typed));
  if (!narrow.empty() && (narrow.front() < '0' || narrow.front() > '9')) {
    return false;
  }
  price = NumberText(LeadingNumber(narrow));
  return true;
}

}  // namespace stablora
