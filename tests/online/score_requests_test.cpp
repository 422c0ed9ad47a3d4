/*
 * Checks the text that goes to and comes from the score service without sending anything: the
 * encoded form of each request, the word that confirms a post, and the splitting of board lines
 * and records. The last test takes a RaceBatch through a lost reply and a late confirmation, with
 * the counters held by the caller and reduced by Done.
 */
#include "online/score_requests.h"

#include <gtest/gtest.h>

#include "online/race_batch.h"

namespace md {
namespace {

TEST(ScoreRequests, APostSendsItsFieldsInTheServersOrderWithNullForWhatIsMissing) {
  ScorePost p;
  p.idUser = "abc";
  p.name = "Ann";
  p.score = 1234;
  p.win = 2;
  p.secret = "s3";
  p.batch = "b7";
  EXPECT_EQ(HttpClient::EncodeForm(PostScoreForm(p)),
            "table=useMetroDash&idUser=abc&name=Ann&avatar=Null&score=1234&country=Null&win=2&"
            "lose=0&fail=0&secret=s3&batch=b7");
  // In a post an empty secret drops its field altogether, while an empty avatar or country is sent
  // as Null.
  p.secret.clear();
  p.batch.clear();
  EXPECT_EQ(HttpClient::EncodeForm(PostScoreForm(p)).find("secret"), std::string::npos)
      << "an install without a secret sends none";
  EXPECT_EQ(HttpClient::EncodeForm(BoardForm(BoardKind::kCountry, "")),
            "table=useMetroDash&limit=30&country=Null");
  EXPECT_EQ(HttpClient::EncodeForm(BoardForm(BoardKind::kRace, "FR")),
            "table=useMetroDash&limit=30");
  EXPECT_EQ(HttpClient::EncodeForm(MissionsForm()), "table=MissionsVexa");
}

TEST(ScoreRequests, OnlyTheExactWordDoneIsASuccessfulPost) {
  for (const char* reply : {"Done\n", "Done ", "done", "DONE", "", "null", "Refused"})
    EXPECT_FALSE(IsPostDone(reply)) << reply;
  EXPECT_TRUE(IsPostDone("Done"));
}

TEST(ScoreRequests, BoardRepliesReadLineByLineKeepingThePlaces) {
  struct Case {
    const char* reply;
    std::vector<int> positions;
    int skipped;
  };
  const Case cases[] = {
      {"A;a.png;900\n\nB;Null;500\n", {1, 3}, 0},  // an empty line still takes a place
      {"A;a.png;900", {1}, 0},                     // no final line feed
      {"null", {}, 0},
      {"", {}, 0},
      {"A;a.png\nB;Null;500;extra\n", {2}, 1},  // too short: skipped, counted
      {"\n\n", {}, 0},
  };
  for (const Case& c : cases) {
    // No case expects -1, so a parser that leaves the count unwritten fails.
    int skipped = -1;
    std::vector<BoardRow> rows = ParseBoardReply(c.reply, &skipped);
    std::vector<int> positions;
    for (const BoardRow& r : rows) positions.push_back(r.position);
    EXPECT_EQ(positions, c.positions) << c.reply;
    EXPECT_EQ(skipped, c.skipped) << c.reply;
  }
  std::vector<BoardRow> rows = ParseBoardReply("Ann;http://x/a.png;1200\n");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Ann");
  EXPECT_EQ(rows[0].avatar, "http://x/a.png");
  EXPECT_EQ(rows[0].value, "1200");
}

TEST(ScoreRequests, MissionAndChallengeRecordsHaveTheirExactFieldCount) {
  // Six fields need exactly five semicolons; a comma does not split, so 1,3 below is one field.
  EXPECT_TRUE(IsRecordOfFields("20240617;3;0;5;1;2", 6));
  EXPECT_FALSE(IsRecordOfFields("20240617;3;0;5;1", 6));
  EXPECT_FALSE(IsRecordOfFields("20240617;3;0;5;1;2;9", 6));
  EXPECT_TRUE(IsRecordOfFields("20240617;2;RUN;1,3;2", 5));
  EXPECT_FALSE(IsRecordOfFields("20240617;2;RUN;1,3;2;x", 5));
  EXPECT_FALSE(IsRecordOfFields("null", 5));
}

TEST(RaceBatch, AResultAddedWhileAPostIsOnItsWaySurvivesItsDone) {
  RaceBatch batch;
  int ids = 0;
  // Numbering the ids shows when one is drawn: the resend must not use one up, or the next batch
  // would be b3 instead of b2.
  auto newId = [&] { return "b" + std::to_string(++ids); };
  RaceCounts counters{1, 0, 0};
  const RaceBatch::Batch first = batch.Next(counters, newId);
  EXPECT_EQ(first.id, "b1");
  EXPECT_EQ(first.counts.win, 1);
  counters.win = 2;  // a race won while the post was out
  // The reply was lost: the next post resends the same batch, unchanged.
  const RaceBatch::Batch again = batch.Next(counters, newId);
  EXPECT_EQ(again.id, "b1");
  EXPECT_EQ(again.counts.win, 1);
  // Done takes off only what the batch carried: 2 wins less the 1 sent leaves 1.
  batch.Done("b1", counters);
  EXPECT_EQ(counters.win, 1) << "the win that came meanwhile is kept";
  EXPECT_EQ(batch.Next(counters, newId).id, "b2");
  // The open batch is b2 by now, so b1 no longer matches and the counters stay as they are.
  batch.Done("b1", counters);
  EXPECT_EQ(counters.win, 1) << "a late Done of an old batch takes nothing";
  RaceCounts none;
  RaceBatch empty;
  EXPECT_EQ(empty.Next(none, newId).id, "") << "nothing to add: no batch";
}

}  // namespace
}  // namespace md
