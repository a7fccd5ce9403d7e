#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "store/store.h"

namespace stablora {

/// The marks (EvalMarks) of a comma-separated --require list of nick, inbreed, outbreed and
/// miracle, or -1 when it names anything else.
int ParseRequire(std::string_view list);

/// The origin-filter code (101..104) of an --origin value (all, system, other, own), or 0 when it
/// is none of them.
int ParseOrigin(std::string_view origin);

/// Tells of a wrong --require or --origin value on standard error; returns the status 2.
int WrongRequire(const std::string& require);
int WrongOrigin(const std::string& origin);

/// Tells that no row has the name on standard error; returns the status 1.
int HorseNotFound(const std::string& name);

/// What a partner form (--candidates, --rank) is asked: the data folder's tables as the read-only
/// forms read them, the horse whose partners are wanted, the marks they must have and the origin
/// filter they pass.
struct PartnerQuery {
  Store store;
  bool byStallion = true;
  int row = 0;
  int request = 0;
  int filter = 0;
};

/// Fills `query` from a partner form's options (`stallion` or `mare` names the horse; `require`
/// may be empty only when `requireMayBeEmpty`) and the tables of `dataDir`. Returns 0, or the
/// exit status that ends the form after telling why on standard error: 2 for a wrong option, 1
/// for data that cannot be read or a horse that no row has.
int OpenPartnerQuery(const std::filesystem::path& dataDir, const std::string& stallion,
                     const std::string& mare, const std::string& require, bool requireMayBeEmpty,
                     const std::string& origin, PartnerQuery& query);

}  // namespace stablora
