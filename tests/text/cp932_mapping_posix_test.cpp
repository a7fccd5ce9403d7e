#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "text/cp932_mapping.h"

namespace stablora {
namespace {

// The tables made when the program was built are what iconv gives now, table by table (a
// difference names the first code that differs), and they do hold the full mapping.
TEST(Cp932Test, BuiltTablesEqualIconvNow) {
  auto now = std::make_unique<Cp932Mapping>();
  ReadCp932Mapping(*now);
  const Cp932Mapping& built = kCp932Mapping;
  auto firstDifference = [](const auto& a, const auto& b) {
    return std::mismatch(a.begin(), a.end(), b.begin()).first - a.begin();
  };
  EXPECT_EQ(firstDifference(built.encodeBytes, now->encodeBytes), 0x10000);
  EXPECT_EQ(firstDifference(built.encodeLength, now->encodeLength), 0x10000);
  EXPECT_EQ(firstDifference(built.single, now->single), 256);
  EXPECT_EQ(firstDifference(built.singleValid, now->singleValid), 256);
  EXPECT_EQ(firstDifference(built.isLead, now->isLead), 256);
  EXPECT_EQ(firstDifference(built.dbcs, now->dbcs), 0x10000);
  EXPECT_EQ(firstDifference(built.roundTripWidth, now->roundTripWidth), 0x10000);
  EXPECT_EQ(built.encodeLength[U'あ'], 2);
  EXPECT_EQ(built.dbcs[0x82a0], u'あ');
  EXPECT_TRUE(built.singleValid[0xb1]);
  EXPECT_EQ(built.single[0xb1], U'ｱ');
}

}  // namespace
}  // namespace stablora
