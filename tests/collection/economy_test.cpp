/*
 * Checks the price table on two levels. ParseEconomy turns the table's text into an Economy or
 * refuses it with an error that names the file and the path of the bad value; CheckEconomyCodes
 * then compares the codes of an Economy with the loaded templates. The faulty tables are made from
 * the shipped text by one replacement each, so they stay otherwise valid.
 */
#include <gtest/gtest.h>

#include <string>

#include "collection/economy_codes.h"
#include "tests/collection/content_fixture.h"

namespace md::test {
namespace {

// Reads the real asset directory, since the private copy in ContentFixture does not include this
// table.
std::string ShippedTable() { return ReadText(fs::path(MD_ASSET_DIR) / "economy.json"); }

// Changes only the first match. A text that is not found fails the test, because an unchanged
// table would parse well and hide that the case no longer tests anything.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(EconomyTable, TheShippedTableLoadsWithTheBuiltInValues) {
  Economy e;
  std::string error;
  ASSERT_TRUE(ParseEconomy(ShippedTable(), "economy.json", &e, &error)) << error;
  const Economy d = Economy::Defaults();
  EXPECT_EQ(e.singleUse, d.singleUse);
  EXPECT_EQ(e.characters, d.characters);
  EXPECT_EQ(e.hoverboards, d.hoverboards);
  for (int slot = 0; slot < Economy::kPrizeSlots; ++slot) {
    EXPECT_EQ(e.boxPrizes[slot].min, d.boxPrizes[slot].min);
    EXPECT_EQ(e.boxPrizes[slot].max, d.boxPrizes[slot].max);
  }
  EXPECT_EQ(e.cooldownKeySeconds, 15);
  EXPECT_EQ(e.SingleUsePrice(3), 1400);
  // An index with no single-use item gives -1 instead of a price.
  EXPECT_EQ(e.SingleUsePrice(7), -1);
}

struct BadTable {
  const char* name;
  const char* from;
  const char* to;
  const char* path;  // what the error must name
};

// Each row makes one fault: a negative, fractional or quoted number, a missing or unknown key, a
// range such as [4, 3] whose minimum is above its maximum, or a wait of 0 seconds.
const BadTable kBad[] = {
    {"negativePrice", "\"headStart\": 2000", "\"headStart\": -2000", "singleUse.headStart"},
    {"fractionalPrice", "\"002\": 5000", "\"002\": 5000.5", "characters.002"},
    {"textPrice", "\"010\": 20000", "\"010\": \"20000\"", "hoverboards.010"},
    {"missingItem", "\"chestBox\": 1400, ", "", "singleUse.chestBox"},
    {"unknownItem", "\"scoreBooster\": 1500", "\"scoreBooster\": 1500, \"magnet\": 3", "singleUse.magnet"},
    {"minAboveMax", "\"keys\": [1, 3]", "\"keys\": [4, 3]", "boxPrizes.keys"},
    {"noWait", "\"keys\": 15", "\"keys\": 0", "cooldownSeconds.keys"},
};

class BadTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTables, AreRefusedNamingTheFileAndThePath) {
  const BadTable& c = GetParam();
  Economy e;
  std::string error;
  // The file name is only a label for the error here; the text has already been read and altered.
  EXPECT_FALSE(ParseEconomy(Replace(ShippedTable(), c.from, c.to), "assets/economy.json", &e, &error));
  EXPECT_NE(error.find("assets/economy.json"), std::string::npos) << error;
  EXPECT_NE(error.find(c.path), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Faults, BadTables, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

using EconomyCodes = ContentFixture;

// The check works in both directions: removing the price of "004" leaves a template without a
// price, and adding "077" leaves a price without a template.
TEST_F(EconomyCodes, EveryTemplateHasAPriceAndEveryPriceATemplate) {
  std::string error;
  auto loaded = Load(&error);
  ASSERT_TRUE(loaded) << error;
  const AssetLibrary& assets = loaded->engine.Assets();
  EXPECT_TRUE(CheckEconomyCodes(Economy::Defaults(), assets, "economy.json", &error)) << error;

  Economy missing = Economy::Defaults();
  missing.characters.erase("004");
  EXPECT_FALSE(CheckEconomyCodes(missing, assets, "economy.json", &error));
  EXPECT_NE(error.find("characters.004"), std::string::npos) << error;

  Economy unknown = Economy::Defaults();
  unknown.hoverboards["077"] = 100;
  EXPECT_FALSE(CheckEconomyCodes(unknown, assets, "economy.json", &error));
  EXPECT_NE(error.find("hoverboards.077"), std::string::npos) << error;
}

}  // namespace
}  // namespace md::test
