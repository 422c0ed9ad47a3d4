// The score server end to end: real HTTP to the library on a free port, a
// fresh SQLite file per test.
#include <sqlite3.h>

#include <thread>

#include "score_fixture.h"
#include "platform/http/daily_records.h"
#include "platform/http/utf8_text.h"

namespace md::scores::test {
namespace {

// Looks at the database file directly, past the server, through a second, read-only connection
// that can neither create nor change it. The result is -1 when the file can't be opened or the
// query yields no row.
int CountTables(const std::string& path) {
  sqlite3* db = nullptr;
  int n = -1;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_master WHERE type = 'table'", -1, &s,
                       nullptr);
    // A failed prepare leaves the statement null, so n keeps its -1; sqlite3_finalize accepts
    // null.
    if (s && sqlite3_step(s) == SQLITE_ROW) n = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
  }
  // Closed on the failure path too: sqlite3_open_v2 usually hands back a handle even when it
  // fails, and closing null does nothing.
  sqlite3_close(db);
  return n;
}

TEST_F(ScoreServerTest, HostileTableValuesAnswerNullAndChangeNothing) {
  // One real row goes in first, so the checks at the end can tell "unchanged" from "empty".
  ASSERT_EQ(PostScore("keep", "Keep", 700), "Done");
  const int tables = CountTables(dbPath());
  // Besides SQL fragments these are near misses: other letter case, a trailing blank, an empty
  // value, and a name that is valid only for the missions script.
  const std::vector<std::string> hostile = {
      "x'--",         "useMetroDash'; DROP TABLE md_players;--",
      "md_players",   "",
      "USEMETRODASH", "useMetroDash ",
      "MissionsVexa"};
  const std::vector<std::string> scripts = {"/PostScoreMD.php", "/GetScoreMD.php",
                                            "/GetScoreCountryMD.php", "/GetDataMultiplayerMD.php"};
  for (const std::string& table : hostile) {
    SCOPED_TRACE("table=" + table);
    for (const std::string& path : scripts) {
      // The form carries the fields of all four scripts at once, so the table is what gets it
      // refused. A write that slipped through would show: 99999 would top the score board and 5
      // wins would put a row on the multiplayer board.
      httplib::Params form = {{"table", table},   {"limit", "30"}, {"country", "US"},
                              {"idUser", "evil"}, {"name", "E"},   {"score", "99999"},
                              {"win", "5"}};
      EXPECT_EQ(Call(path, form), "null") << path;
    }
  }
  // The missions and challenge scripts answer only their own tables.
  EXPECT_EQ(Call("/GetMissions.php", {{"table", "useMetroDash"}}), "null");
  EXPECT_EQ(Call("/GetChallenge.php", {{"table", "MissionsVexa"}}), "null");
  // A missing table is no table either.
  EXPECT_EQ(Call("/GetScoreMD.php", {{"limit", "30"}}), "null");

  EXPECT_EQ(CountTables(dbPath()), tables);
  EXPECT_EQ(Board("/GetScoreMD.php"), "Keep;Null;700\n");
  // "Keep" was posted with win 0, and a player without wins is not listed here, so the board is
  // still empty.
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"), "null");
}

TEST_F(ScoreServerTest, SeparatorsAndLineBreaksInNamesStillGiveThreeFieldRows) {
  // The fixture's PostScore erases its own "Null" avatar before adding this one, so the form holds
  // a single avatar field.
  ASSERT_EQ(PostScore("a", "A;B", 900, "US", {{"avatar", "http://x/a;b.png"}}), "Done");
  ASSERT_EQ(PostScore("b", "line\nbreak\r\n;", 800), "Done");
  ASSERT_EQ(PostScore("c", ";;;", 700), "Done");
  // 100 two-byte letters: capped at whole code points, still valid UTF-8.
  std::string longName;
  // Each letter is two bytes, 200 bytes in all, so a cap counted in bytes could cut a letter in
  // half.
  for (int i = 0; i < 100; ++i) longName += "\xC3\xA9";
  ASSERT_EQ(PostScore("d", longName, 600), "Done");

  const std::string reply = Board("/GetScoreMD.php");
  ASSERT_FALSE(reply.empty());
  EXPECT_EQ(reply.back(), '\n');
  const auto rows = Rows(reply.substr(0, reply.size() - 1));
  ASSERT_EQ(rows.size(), 4u);
  // Name, avatar, score. A semicolon left in a name would give a fourth field, and a line break
  // left in would give a fifth row above.
  for (const auto& row : rows) EXPECT_EQ(row.size(), 3u) << row[0];
  // The scores 900, 800, 700 and 600 fix the row order, so rows[0] to rows[3] are the players a to
  // d.
  EXPECT_EQ(rows[0][0], "AB");
  EXPECT_EQ(rows[0][1], "http://x/ab.png");
  EXPECT_EQ(rows[1][0], "linebreak");
  EXPECT_EQ(rows[2][0], "Null");  // nothing left of the name
  EXPECT_TRUE(IsValidUtf8(rows[3][0]));
  // Equality shows that the name was cut to the cap exactly, and not to something shorter.
  EXPECT_EQ(SplitCodePoints(rows[3][0]).size(), kMaxNameCodePoints);
}

TEST_F(ScoreServerTest, LimitIsClampedToOneToThirty) {
  // 35 players are more than the highest limit of 30, so the clamp decides the row count and not
  // the number of players.
  for (int i = 0; i < 35; ++i) ASSERT_EQ(PostScore("p" + std::to_string(i), "P", 100 + i), "Done");
  const struct {
    const char* limit;
    std::size_t rows;
  } cases[] = {{"0", 1},
               {"-5", 1},
               {"999", 30},
               {"x", 30},
               {"", 30},
               {"3", 3},
               {"99999999999999999999", 30}};
  // Readable numbers move to the nearest bound: 0 and -5 become 1, 999 becomes 30. Empty text and
  // "x" fall back to 30, and so does the 20-digit number, which is too large for 64 bits.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("limit=") + c.limit);
    const std::string reply = Board("/GetScoreMD.php", c.limit);
    EXPECT_EQ(Rows(reply.substr(0, reply.size() - 1)).size(), c.rows);
  }
}

TEST_F(ScoreServerTest, CountryBoardIsBestFirstWithTiesToTheEarlierEntry) {
  ASSERT_EQ(PostScore("a", "A", 500), "Done");
  // The clock counts microseconds, so each step is one second. A reaches 500 at noon, C two
  // seconds later and E three seconds later, which is the order the tie must come out in.
  now += 1'000'000;
  ASSERT_EQ(PostScore("b", "B", 900), "Done");
  now += 1'000'000;
  ASSERT_EQ(PostScore("c", "C", 500), "Done");
  ASSERT_EQ(PostScore("e", "E", 100), "Done");
  ASSERT_EQ(PostScore("f", "F", 2000, "FR"), "Done");
  now += 1'000'000;
  // E was first on the board but reaches 500 last; B posts a worse score,
  // which keeps its best and takes its new name.
  ASSERT_EQ(PostScore("e", "E", 500), "Done");
  // 300 is below B's 900: the board keeps the score and still shows the new name.
  ASSERT_EQ(PostScore("b", "B2", 300), "Done");

  EXPECT_EQ(Board("/GetScoreCountryMD.php"), "B2;Null;900\nA;Null;500\nC;Null;500\nE;Null;500\n");
  EXPECT_EQ(Board("/GetScoreCountryMD.php", "30", "FR"), "F;Null;2000\n");
  EXPECT_EQ(Board("/GetScoreCountryMD.php", "30", "DE"), "null");
  // A player who moves country leaves the old board.
  ASSERT_EQ(PostScore("f", "F", 0, "US"), "Done");
  EXPECT_EQ(Board("/GetScoreCountryMD.php", "30", "FR"), "null");
}

TEST_F(ScoreServerTest, ABatchIsAddedOnceHoweverOftenItIsSent) {
  // These fields replace the fixture's zero counters. Only the wins can be seen on the multiplayer
  // board; the losses are sent but not read back here.
  const httplib::Params batch7 = {{"win", "1"}, {"lose", "2"}, {"batch", "7"}};
  ASSERT_EQ(PostScore("a", "A", 10, "US", batch7), "Done");
  ASSERT_EQ(PostScore("a", "A", 10, "US", batch7), "Done");  // the reply was lost: sent again
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"), "A;Null;1\n");

  // A new batch adds to the total, 1 + 2 = 3; it doesn't replace it.
  ASSERT_EQ(PostScore("a", "A", 10, "US", {{"win", "2"}, {"batch", "8"}}), "Done");
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"), "A;Null;3\n");
  // Batches belong to their install: another id's batch 7 is its own.
  ASSERT_EQ(PostScore("b", "B", 10, "US", batch7), "Done");
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"), "A;Null;3\nB;Null;1\n");
  // Without a batch the counters are added each time.
  ASSERT_EQ(PostScore("b", "B", 10, "US", {{"win", "1"}}), "Done");
  // Batch 7 gave b one win and these two posts add one each, 1 + 1 + 1 = 3, which makes the tie
  // with A.
  ASSERT_EQ(PostScore("b", "B", 10, "US", {{"win", "1"}}), "Done");
  // Tied at 3 wins on the same clock tick: the earlier entry first.
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"), "A;Null;3\nB;Null;3\n");
}

// All threads post for the same id, so each post updates the same player. A lost update would
// leave the win total below 100.
TEST_F(ScoreServerTest, PostsFromManyConnectionsAtOnceAddUpExactly) {
  constexpr int kThreads = 4;
  constexpr int kPosts = 25;
  std::atomic<int> notDone{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is captured by value because the loop goes on changing it; the rest is captured by
    // reference, so the threads must be joined before these locals go away.
    threads.emplace_back([&, t] {
      // Each thread has its own client and so its own connection, instead of sharing the
      // fixture's.
      httplib::Client mine("127.0.0.1", server->port());
      for (int i = 0; i < kPosts; ++i) {
        // Batch names such as "2-13" are unique over all threads, so no post is taken for a
        // resend. The scores run from 0 to 324.
        const httplib::Params form = {{"table", "useMetroDash"},
                                      {"idUser", "shared"},
                                      {"name", "S"},
                                      {"score", std::to_string(t * 100 + i)},
                                      {"win", "1"},
                                      {"batch", std::to_string(t) + "-" + std::to_string(i)}};
        httplib::Result r = mine.Post("/PostScoreMD.php", form);
        if (!r || r->body != "Done") ++notDone;
      }
    });
  }
  // The totals are complete only after the join, so the boards are read below it.
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(notDone.load(), 0);
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"),
            "S;Null;" + std::to_string(kThreads * kPosts) + "\n");
  // The best score comes from the last post of the last thread, 3 * 100 + 24 = 324, whatever order
  // the posts arrive in.
  EXPECT_EQ(Board("/GetScoreMD.php"),
            "S;Null;" + std::to_string((kThreads - 1) * 100 + kPosts - 1) + "\n");
}

TEST_F(ScoreServerTest, AWrongOrMissingSecretIsRefusedAndChangesNothing) {
  // The first post that carries a secret ties the id to it; later posts for the id have to bring
  // the same one.
  ASSERT_EQ(PostScore("a", "A", 900, "US", {{"secret", "s"}, {"win", "1"}, {"batch", "1"}}),
            "Done");
  // A wrong secret, none at all, and an empty one.
  const httplib::Params intruders[] = {
      {{"secret", "t"}, {"win", "5"}, {"batch", "2"}},
      {{"win", "5"}, {"batch", "3"}},
      {{"secret", ""}, {"win", "5"}},
  };
  for (const httplib::Params& extra : intruders) {
    // Name, score and country all differ from the owner's. Had any of them been stored, the US
    // board below would show another name or score, or would have lost the row.
    EXPECT_EQ(PostScore("a", "Mallory", 5000, "FR", extra), "Refused");
  }
  EXPECT_EQ(Board("/GetScoreCountryMD.php"), "A;Null;900\n");
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"), "A;Null;1\n");
  // The refused batch 2 was not remembered: the owner may still use it.
  EXPECT_EQ(PostScore("a", "A", 950, "US", {{"secret", "s"}, {"win", "1"}, {"batch", "2"}}),
            "Done");
  EXPECT_EQ(Board("/GetDataMultiplayerMD.php"), "A;Null;2\n");

  // An id that never sent a secret needs none, until one claims it.
  EXPECT_EQ(PostScore("old", "Old", 1), "Done");
  EXPECT_EQ(PostScore("old", "Old", 2), "Done");
  // This post claims the id, so the next one, without a secret, is refused.
  EXPECT_EQ(PostScore("old", "Old", 3, "US", {{"secret", "mine"}}), "Done");
  EXPECT_EQ(PostScore("old", "Old", 4), "Refused");
}

TEST_F(ScoreServerTest, PostsWithBadFieldsAreRefusedWhole) {
  // Each entry replaces or adds one field of a post that is otherwise valid, so that field alone
  // causes the refusal. The long score is 10^21, beyond 64 bits; a fail count of 2000000 fits an
  // int and is still refused as out of range.
  const httplib::Params bad[] = {
      {{"score", "-1"}},
      {{"score", "1.5"}},
      {{"score", ""}},
      {{"score", "abc"}},
      {{"score", "1000000000000000000000"}},
      {{"win", "-1"}},
      {{"lose", "x"}},
      {{"fail", "2000000"}},
      {{"idUser", ""}},
      {{"idUser", "a\nb"}},
      {{"idUser", std::string(200, 'i')}},
      {{"batch", "a;b"}},
      {{"secret", std::string(300, 's')}},
  };
  for (const httplib::Params& extra : bad) {
    // The trace is cut to 24 characters so that the 200 and 300 character values don't flood the
    // output.
    SCOPED_TRACE(extra.begin()->first + "=" + extra.begin()->second.substr(0, 24));
    EXPECT_EQ(PostScore("a", "A", 10, "US", extra), "null");
  }
  // No row at all: a refused post doesn't create the player either.
  EXPECT_EQ(Board("/GetScoreMD.php"), "null");

  // A body over 8 KiB never reaches the service.
  httplib::Result big =
      client->Post("/PostScoreMD.php", std::string(9000, 'a'), "application/x-www-form-urlencoded");
  // The request itself must succeed: the server answers with status 413 and doesn't just drop the
  // connection.
  ASSERT_TRUE(big);
  EXPECT_EQ(big->status, 413);
}

TEST_F(ScoreServerTest, AFixedClockDayServesOneRecordValidToTheGame) {
  std::string error;
  // Loaded from the same asset directory the server was given, because a mission record is checked
  // against the token kinds of that content.
  const std::optional<DailyContent> content =
      DailyContent::Load(std::string(MD_ASSET_DIR) + "/online/daily.json", error);
  ASSERT_TRUE(content) << error;

  const std::string mission = Call("/GetMissions.php", {{"table", "MissionsVexa"}});
  const std::string challenge = Call("/GetChallenge.php", {{"table", "ChallengeVexa"}});
  EXPECT_TRUE(IsValidMissionRecord(mission, content->tokenKinds())) << mission;
  EXPECT_TRUE(IsValidChallengeRecord(challenge)) << challenge;
  // Eight digits of the UTC date and the separator make nine characters.
  EXPECT_EQ(mission.substr(0, 9), "20261225;");
  EXPECT_EQ(challenge.substr(0, 9), "20261225;");

  // The same all day, from the first second to the last.
  now = (1798200000LL - 12 * 3600) * 1'000'000;
  EXPECT_EQ(Call("/GetMissions.php", {{"table", "MissionsVexa"}}), mission);
  now = (1798200000LL + 12 * 3600 - 1) * 1'000'000;
  EXPECT_EQ(Call("/GetChallenge.php", {{"table", "ChallengeVexa"}}), challenge);
  // The next day serves another record.
  now += 1'000'000;
  const std::string next = Call("/GetMissions.php", {{"table", "MissionsVexa"}});
  EXPECT_EQ(next.substr(0, 9), "20261226;");
  EXPECT_TRUE(IsValidMissionRecord(next, content->tokenKinds())) << next;
}

TEST_F(ScoreServerTest, TheRedirectGoesOnlyToConfiguredTargetsAndThePagesAreServed) {
  // Index 0 is the store page, and the configured links follow from 1. The index is read as a
  // number, so "00" is 0 as well.
  const struct {
    const char* query;
    const char* target;
  } targets[] = {{"?index=0", "https://store.example/metro-dash"},
                 {"?index=1", "https://news.example/metro-dash"},
                 {"?index=00", "https://store.example/metro-dash"}};
  for (const auto& t : targets) {
    httplib::Result r = client->Get((std::string("/Others/ChangeLink.php") + t.query).c_str());
    ASSERT_TRUE(r);
    // httplib's client doesn't follow redirects unless told to, so the 302 itself is seen and the
    // target is not contacted.
    EXPECT_EQ(r->status, 302) << t.query;
    EXPECT_EQ(r->get_header_value("Location"), t.target) << t.query;
  }
  // With one link configured, 2 is already past the end. An address in the query is never used as
  // a target; it gets the same 404 as an unreadable index.
  for (const char* query : {"?index=2", "?index=7", "?index=-1", "?index=x", "", "?index=",
                            "?index=https://evil.example", "?target=https://evil.example"}) {
    httplib::Result bad = client->Get((std::string("/Others/ChangeLink.php") + query).c_str());
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 404) << query;
  }
  httplib::Result icon = client->Get("/Others/Icons/IconPlumquest.png");
  ASSERT_TRUE(icon);
  EXPECT_EQ(icon->status, 200);
  EXPECT_EQ(icon->get_header_value("Content-Type"), "image/png");
  // The eight bytes that open every PNG file, so the body is the image and not an error page sent
  // with status 200.
  EXPECT_EQ(icon->body.substr(0, 8), "\x89PNG\r\n\x1a\n");
  httplib::Result privacy = client->Get("/privacy.html");
  ASSERT_TRUE(privacy);
  EXPECT_EQ(privacy->status, 200);
  EXPECT_EQ(privacy->get_header_value("Content-Type"), "text/html; charset=utf-8");
  EXPECT_NE(privacy->body.find("<h1>"), std::string::npos);
}

TEST_F(ScoreServerTest, NoRequestBodyReachesTheLog) {
  // The fixture logs from warnings up; debug level lets the more talkative messages into the
  // capture as well.
  SetLogLevel(LogLevel::kDebug);
  ::testing::internal::CaptureStderr();
  // The posts take different paths: accepted, wrong secret, unreadable score, body too large,
  // unknown script. Each planted value ends in "InTheBody", so one search covers them all.
  PostScore("a", "NameInTheBody", 10, "US", {{"secret", "SecretInTheBody"}});
  PostScore("a", "NameInTheBody", 10, "US", {{"secret", "OtherSecretInTheBody"}});
  PostScore("a", "NameInTheBody", 10, "US", {{"score", "BadScoreInTheBody"}});
  client->Post("/PostScoreMD.php", "name=NameInTheBody&" + std::string(9000, 'a'),
               "application/x-www-form-urlencoded");
  client->Post("/NoSuchScript.php", "name=NameInTheBody", "application/x-www-form-urlencoded");
  const std::string log = ::testing::internal::GetCapturedStderr();
  SetLogLevel(LogLevel::kWarning);
  EXPECT_EQ(log.find("InTheBody"), std::string::npos) << log;
}

TEST_F(ScoreServerTest, AStartSaysWhyItFailed) {
  // The other option sets are copies of this one with a free port, so each start has a single
  // reason to fail. The separate database file keeps the running server's file out of it.
  ScoreServerOptions taken;
  taken.port = server->port();
  taken.database = dir.path + "/second.sqlite";
  taken.assetDir = MD_ASSET_DIR;
  ScoreServerOptions noContent = taken;
  noContent.port = 0;
  noContent.assetDir = dir.path + "/no-assets";
  ScoreServerOptions noDatabase = taken;
  noDatabase.port = 0;
  // SQLite creates a missing file but not a missing folder, so this open must fail.
  noDatabase.database = dir.path + "/no-folder/scores.sqlite";
  const struct {
    const char* name;
    ScoreServerOptions options;
    StartFailure failure;
  } cases[] = {{"port taken", taken, StartFailure::kAddressInUse},
               {"no content", noContent, StartFailure::kContent},
               {"no database", noDatabase, StartFailure::kDatabase}};
  for (const auto& c : cases) {
    std::string error;
    // Reset for each case, so a reason left over from the case before can't satisfy the check.
    StartFailure failure = StartFailure::kNone;
    EXPECT_FALSE(ScoreServer::Start(c.options, error, &failure)) << c.name;
    EXPECT_EQ(failure, c.failure) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
  // The instance already there still serves: that is the one a second game joins.
  EXPECT_EQ(PostScore("a", "A", 1), "Done");

  // A start that failed after binding its port lets the port go again.
  ScoreServerOptions free = taken;
  free.port = 0;
  std::string error;
  int port = 0;
  {
    // Started only to learn a port that is free; the end of the block destroys the server and
    // releases it.
    std::unique_ptr<ScoreServer> probe = ScoreServer::Start(free, error);
    ASSERT_TRUE(probe) << error;
    port = probe->port();
  }
  // The failing start gets that known port, and the last start succeeds only if the failure has
  // released it.
  noDatabase.port = port;
  EXPECT_FALSE(ScoreServer::Start(noDatabase, error));
  free.port = port;
  EXPECT_TRUE(ScoreServer::Start(free, error)) << error;
}

}  // namespace
}  // namespace md::scores::test
