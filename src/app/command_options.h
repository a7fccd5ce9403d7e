#pragma once

#include <string>
#include <string_view>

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

}  // namespace stablora
