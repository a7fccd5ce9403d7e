/*
 * Turns option text into the numbers of a partner query and prints the stderr line for a value it
 * rejects. The parsers only signal a bad value, with -1 or 0; OpenPartnerQuery turns that into
 * status 2, and a failed load or unknown horse into 1.
 */
#include "app/command_options.h"

#include <iostream>

#include "app/data_folder.h"
#include "engine/evaluation.h"
#include "store/lookups.h"

namespace stablora {

// ORs one mark per item, so order and repeats do not matter. An empty item fails: "" and "nick,"
// both give -1.
int ParseRequire(std::string_view list) {
  int marks = 0;
  for (;;) {
    std::size_t comma = list.find(',');
    // Without a comma the length is npos, which takes the whole rest.
    std::string_view item = list.substr(0, comma);
    if (item == "nick") {
      marks |= kNickMark;
    } else if (item == "inbreed") {
      marks |= kInbreedMark;
    } else if (item == "outbreed") {
      marks |= kOutbreedMark;
    } else if (item == "miracle") {
      marks |= kMiracleMark;
    } else {
      return -1;
    }
    if (comma == std::string_view::npos) {
      return marks;
    }
    list.remove_prefix(comma + 1);
  }
}

int ParseOrigin(std::string_view origin) {
  if (origin == "all") {
    return 101;
  }
  if (origin == "system") {
    return 102;
  }
  if (origin == "other") {
    return 103;
  }
  if (origin == "own") {
    return 104;
  }
  // 0 is free to mean unknown because the accepted words give 101 to 104.
  return 0;
}

int WrongRequire(const std::string& require) {
  std::cerr << "stablora: --require takes a comma-separated list of nick, inbreed, outbreed, "
               "miracle: "
            << require << "\n";
  return 2;
}

int WrongOrigin(const std::string& origin) {
  std::cerr << "stablora: --origin takes all, system, other or own: " << origin << "\n";
  return 2;
}

int HorseNotFound(const std::string& name) {
  std::cerr << "該当馬が見つかりません: " << name << "\n";
  return 1;
}

int OpenPartnerQuery(const std::filesystem::path& dataDir, const std::string& stallion,
                     const std::string& mare, const std::string& require, bool requireMayBeEmpty,
                     const std::string& origin, PartnerQuery& query) {
  // ParseRequire would reject an empty text, so the caller's permission is tested first.
  query.request = require.empty() && requireMayBeEmpty ? 0 : ParseRequire(require);
  if (query.request < 0) {
    return WrongRequire(require);
  }
  query.filter = ParseOrigin(origin);
  if (query.filter == 0) {
    return WrongOrigin(origin);
  }
  // Loading waits until both options have passed.
  if (!LoadForReading(query.store, dataDir.empty() ? "." : dataDir)) {
    return 1;
  }
  // The stallion wins when both names are given.
  query.byStallion = !stallion.empty();
  const std::string& name = query.byStallion ? stallion : mare;
  query.row = FindHorseByTypedName(query.store, query.byStallion, name);
  return query.row == 0 ? HorseNotFound(name) : 0;
}

}  // namespace stablora
