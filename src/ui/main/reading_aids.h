#pragma once

#include <string>
#include <string_view>

#include "ui/controls/form.h"

namespace stablora {

/// The name of a pedigree position 0..15 as the data files' headers write it: 0 "本馬", 1 "父",
/// 2 "父父", 3 "母父", 5 "父母父", ...; "" outside 0..15.
std::string PedigreePositionName(int position);

/// The tooltip of the box of a pedigree position: its name, spelt out from position 2 on
/// ("父母父（父の母の父）").
std::string PedigreePositionTip(int position);

/// The full words behind an abbreviated caption or mark the windows show ("芝適" → "芝の適性",
/// "ｲﾝ B" → "インブリード（共通の祖先がいる）"); "" for a caption that needs none.
std::string CaptionTip(std::string_view caption);

/// Gives a control the accessible name `access` and, when it has none yet, the tooltip `tip`.
void Describe(Control& control, std::string access, std::string tip = {});

}  // namespace stablora
