#pragma once

#include <array>
#include <string>
#include <vector>

namespace stablora {

/// What a picture or a print of one pairing shows: a title, the two pedigrees by position (each
/// box with its path from the foal, "父父", and its name; a crossed ancestor's boxes carry the
/// number of its cross) and the cross list, one line a cross. The front ends draw it.
struct PairSheet {
  struct Box {
    std::string path;
    std::string name;
    int cross = -1;  ///< the cross (index into crosses) whose ancestor stands here; -1 for none
  };
  std::string title;
  /// The marks of the pair, one line ("ﾆｯｸｽ ○  ｲﾝﾌﾞﾘｰﾄﾞ ○ ...").
  std::string marks;
  /// The stallion's side and the mare's: a heading and sixteen boxes by position.
  std::array<std::string, 2> headings;
  std::array<std::array<Box, 16>, 2> boxes;
  /// One line a cross, in cross order, and the line of the share they sum to.
  std::vector<std::string> crosses;
  std::string share;
};

}  // namespace stablora
