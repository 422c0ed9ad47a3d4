// The rival-list loader against a scripted score server.
#include "online/load_list_enemy.h"

#include "tests/online/online_run_fixture.h"

namespace md::test {
namespace {

constexpr const char* kPost = "/PostScoreMD.php";
constexpr const char* kCountry = "/GetScoreCountryMD.php";

// The reply holds two rows that qualify against a best score of 500, one below it (Cid) and three
// without a readable score: "9x9", an empty value and a missing field. The base fixture puts the
// total score back.
struct RivalLoader : OnlineRunFixture {
  RivalLoader() {
    loader = engine.CreateObject("Resources")->AddComponent<LoadListEnemy>();
    server.Reply(kCountry,
                 "Ann;http://p/a.png;900\nBob;Null;500\nCid;Null;300\n"
                 "Dee;Null;9x9\nEve;Null;\nFay;Null\n");
    Modules::totalScore = 500;
  }
  LoadListEnemy* loader = nullptr;
};

// Bob's 500 equals the best and still counts. The three lists are parallel: the same index gives
// one rival's name, score and picture address.
TEST_F(RivalLoader, RivalsAreTheCountryRowsScoringAtLeastTheBestInReplyOrder) {
  server.Reply(kPost, "Done");
  loader->CallStart();
  ASSERT_TRUE(Pump([] { return !Modules::fbNameEnemy.empty(); }));
  EXPECT_EQ(Modules::fbNameEnemy, (std::vector<std::string>{"Ann", "Bob"}));
  EXPECT_EQ(Modules::fbHighScore, (std::vector<float>{900, 500}));
  EXPECT_EQ(Modules::fbAvatarEnemy, (std::vector<std::string>{"http://p/a.png", "Null"}));
  EXPECT_EQ(OnlineCounters::rivals, 2);
  EXPECT_EQ(server.Hits(kPost), 1) << "the score goes first";
}

// The country list is asked for only after the post is answered with "Done", so the refused starts
// leave its hit count at 0.
TEST_F(RivalLoader, FailedStartsLeaveNothingBehindSoTheNextFillsTheListsOnce) {
  server.Reply(kPost, "Refused");
  for (int start = 0; start < 2; ++start) {
    loader->CallStart();
    Frames(150);  // the post failed: the check keeps waiting
    EXPECT_TRUE(Modules::fbNameEnemy.empty());
  }
  EXPECT_EQ(server.Hits(kCountry), 0);
  server.Reply(kPost, "Done");
  // Two starts back to back: the first's replies come to nothing.
  loader->CallStart();
  loader->CallStart();
  ASSERT_TRUE(Pump([] { return !Modules::fbNameEnemy.empty(); }));
  // The extra frames give a leftover first start time to show itself, as doubled names or a second
  // country request.
  Frames(300);
  EXPECT_EQ(Modules::fbNameEnemy.size(), 2u);
  EXPECT_EQ(server.Hits(kCountry), 1);
}

// The fixture's usual value is 1, rivals from the country; 0 turns the loader away from the score
// server.
TEST_F(RivalLoader, FriendsAsRivalsAskTheScoreServerNothing) {
  Modules::countryEnemy = 0;
  loader->CallStart();
  Frames(120);
  EXPECT_EQ(server.Hits(kPost), 0);
  EXPECT_TRUE(Modules::fbNameEnemy.empty());
}

// The whole text has to be the number, so blanks on either side are refused too. The last case has
// more digits than a long long can hold.
TEST(RivalScore, OnlyAWholeDecimalIntegerIsAScore) {
  for (auto [text, ok] : {std::pair{"900", true},
                          {"0", true},
                          {"-5", true},
                          {"", false},
                          {"9x9", false},
                          {"12.5", false},
                          {" 7", false},
                          {"7 ", false},
                          {"99999999999999999999999", false}}) {
    long long score = 0;
    EXPECT_EQ(LoadListEnemy::ReadRivalScore(text, &score), ok) << text;
  }
}

}  // namespace
}  // namespace md::test
