#pragma once

#include <string>
#include <string_view>

#include "store/store.h"

namespace stablora {

/// The name without its first character when that is an origin mark ("*" own-bred, "+" another
/// breeder's); unchanged otherwise. Nothing is trimmed.
std::string_view BareName(std::string_view name);

/// Whether a name begins with an origin mark.
bool HasOriginMark(std::string_view name);

/// The cells of the texts some cell already holds whose BareName is `bare` (the bare text
/// itself unless it begins with a mark, its "*" form and its "+" form): a cell's bare name is
/// `bare` exactly when it equals one of them. Gives how many of `forms` it filled (0 to 3).
int InternedFormsOfBareName(std::string_view bare, Cell (&forms)[3]);

/// The most bytes of its Shift-JIS form that a typed name may take, in every name box of both
/// windows: with its origin mark it fills the 19-byte name slot of a pedigree box exactly.
inline constexpr int kTypedNameBytes = 18;

/// Whether a name typed by the person can be written into the data files as it stands: no comma,
/// double quote or control character (each would split a record), and every character with a
/// Shift-JIS form of its own that reads back unchanged.
bool IsStorableName(std::string_view name);

/// Whether a typed text is empty or only blanks, half- or full-width: such a name or price counts
/// as not filled in.
bool IsBlankInput(std::string_view typed);

/// The price that a typed price text stands for, as a table stores it: the leading number of its
/// half-width form, written plainly ("300" for "３００", "0" for a blank text). False, with
/// `price` left as it was, for a text that is not blank and does not begin with a digit.
bool ReadTypedPrice(std::string_view typed, std::string& price);

/// Whether a horse name passes an origin filter: 102 system horses only, 103 "+" only, 104 "*"
/// only, anything else every name.
bool PassesOriginFilter(int filter, std::string_view name);

/// Whether a name is taken: 3 a source name, else 2 it stands in a mare row, else 1 in a
/// stallion row, else 0. Position 0 is compared without mark, positions 1..15 as stored.
int IsNameInUse(const Store& store, std::string_view name);

/// Rewrites, in the rows of user horses, every pedigree cell that names the same horse as the
/// marked name under another mark, and marks those rows "U". A mare's own name is not examined.
void PropagateMark(Store& store, std::string_view markedName);

/// The index in LineList of the line named after a sire ("*" + name unless it has one), or 0.
int FindLineOfSire(const Store& store, std::string_view name);

}  // namespace stablora
