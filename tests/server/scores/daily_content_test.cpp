/*
 * Checks the daily missions and challenges at three levels: Parse on JSON text held in the test,
 * Load on the authored file, and UtcDate on fixed seconds. The fault test damages one good text in
 * one place per case and looks for the file name and the faulty path in the message. The record
 * tests turn day numbers into seconds and hand each record to its validator. The tests share no
 * state.
 */
#include <gtest/gtest.h>

#include <set>

#include "server/scores/daily_content.h"
#include "platform/engine/split_text.h"
#include "platform/http/daily_records.h"

namespace md::scores {
namespace {

TEST(DailyContent, AFaultNamesTheFileAndItsPath) {
  const std::string good = R"({"seed": 1, "tokenKinds": 2,
    "missions": [{"id": "m1", "kind": 1, "count": 5, "rewardKind": 0, "amount": 100}],
    "challenges": [{"id": "c1", "word": "AB", "rewardKind": 0, "range": [1, 2]}]})";
  std::string error;
  ASSERT_TRUE(DailyContent::Parse(good, "daily.json", error)) << error;

  const struct {
    std::string from, to, where;
  } faults[] = {
      {R"("kind": 1)", R"("kind": 2)", "missions[0].kind"},
      {R"("count": 5)", R"("count": 0)", "missions[0].count"},
      {R"("rewardKind": 0, "amount")", R"("rewardKind": 5, "amount")", "missions[0].rewardKind"},
      {R"("amount": 100)", R"("amount": "100")", "missions[0].amount"},
      {R"("word": "AB")", R"("word": "")", "challenges[0].word"},
      {R"("word": "AB")", R"("word": "A;B")", "challenges[0].word"},
      {R"("range": [1, 2])", R"("range": [3, 2])", "challenges[0].range"},
      {R"("range": [1, 2])", R"("range": [1])", "challenges[0].range"},
      {R"("id": "c1")", R"("id": "c 1")", "challenges[0].id"},
      {R"("tokenKinds": 2)", R"("tokenKinds": 0)", "tokenKinds"},
      {R"("seed": 1,)", R"()", "seed"},
      {R"([{"id": "c1")", R"([], "x": [{"id": "c1")", "challenges"},
      {R"({"seed")", R"({{"seed")", "not valid JSON"},
  };
  for (const auto& f : faults) {
    std::string text = good;
    // find takes the first match, so each "from" must be specific. rewardKind occurs in the
    // mission and in the challenge, and the "amount" after it picks the mission's.
    const std::size_t at = text.find(f.from);
    ASSERT_NE(at, std::string::npos) << f.from;
    text.replace(at, f.from.size(), f.to);
    // Without the clear, the message of the case before could satisfy the checks when Parse fails
    // without setting one.
    error.clear();
    EXPECT_FALSE(DailyContent::Parse(text, "daily.json", error)) << f.to;
    EXPECT_NE(error.find("daily.json: "), std::string::npos) << error;
    EXPECT_NE(error.find(f.where), std::string::npos) << error;
  }
}

TEST(DailyContent, TheAuthoredContentServesEveryEntryOnceACycleAndOnlyValidRecords) {
  std::string error;
  const std::optional<DailyContent> content =
      DailyContent::Load(std::string(MD_ASSET_DIR) + "/online/daily.json", error);
  ASSERT_TRUE(content) << error;
  const std::int64_t n = static_cast<std::int64_t>(content->missions().size());
  const std::int64_t firstDay = 20000;  // a cycle boundary need not be day 0
  for (std::int64_t cycle = 0; cycle < 3; ++cycle) {
    std::set<std::string> ids;
    for (std::int64_t d = 0; d < n; ++d) {
      // Rounding firstDay down to a multiple of n lands on a cycle boundary. With n = 7, 20000 / 7
      // is 2857, so cycle 0 covers days 19999 to 20005.
      const std::int64_t day = (firstDay / n + cycle) * n + d;
      const std::string record = content->MissionRecord(day * 86400 + 3600);
      EXPECT_TRUE(IsValidMissionRecord(record, content->tokenKinds())) << record;
      ids.insert(std::string(SplitText(record, ';')[1]));
      EXPECT_EQ(record.substr(0, 8), UtcDate(day * 86400));
    }
    EXPECT_EQ(static_cast<std::int64_t>(ids.size()), n) << "cycle " << cycle;
  }
  for (std::int64_t day = 0; day < 60; ++day) {
    const std::string record = content->ChallengeRecord((firstDay + day) * 86400);
    EXPECT_TRUE(IsValidChallengeRecord(record)) << record;
  }
}

TEST(DailyContent, UtcDatesRollOverAtMidnightUtc) {
  // The -1 case needs a division that rounds down, since plain integer division gives day 0.
  // 1798243199 is the last second of its day, and 951782400 falls on the leap day of a century
  // year.
  const struct {
    std::int64_t seconds;
    const char* date;
  } cases[] = {{0, "19700101"},          {-1, "19691231"},         {86399, "19700101"},
               {86400, "19700102"},      {1798156800, "20261225"}, {1798243199, "20261225"},
               {1798243200, "20261226"}, {951782400, "20000229"}};
  for (const auto& c : cases) EXPECT_EQ(UtcDate(c.seconds), c.date) << c.seconds;
}

}  // namespace
}  // namespace md::scores
