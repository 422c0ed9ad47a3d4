// The game's score client against the real score server, in this process on
// a free loopback port: what a post sends and how its reply settles the race
// results.
#include "online/score_client.h"

#include <gtest/gtest.h>

#include "online/game_over_post.h"
#include "online/load_list_enemy.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/prefs/preferences.h"
#include "server/scores/score_server.h"
#include "tests/support/local_score_server.h"
#include "state/modules.h"
#include "state/save_load_data.h"
#include "tests/platform/prefs/temp_dir.h"

namespace md::test {
namespace {

struct ScoreClientTest : ::testing::Test {
  ScoreClientTest() : device(dir.path) {
    server = StartLocalScoreServer(dir.File("scores.sqlite"));
    const std::string base = LocalAddress(server.get());
    Modules::SetServerAddresses(base, base);
    SaveLoadData::SetStore(&prefs);
    Modules::fbName = "Ann";
    Modules::totalScore = 900;
    Modules::winNow = Modules::loseNow = Modules::failNow = 0;
  }
  ~ScoreClientTest() override {
    SaveLoadData::SetStore(nullptr);
    Modules::SetServerAddresses("", "");
    Modules::fbName = "Null";
    Modules::totalScore = 100;
    Modules::winNow = Modules::loseNow = Modules::failNow = 0;
  }
  // Polls until `r` has its reply.
  std::string Settle(const HttpRequestRef& r) {
    for (int i = 0; i < 2000 && !r->Done(); ++i) {
      client.Poll();
      client.Http().RunUntilIdle(0.005);
    }
    client.Poll();
    return r->Text();
  }
  std::string RaceBoard() { return Settle(client.GetBoard(BoardKind::kRace)); }

  TempDir dir;
  Device device;
  Preferences prefs;  // memory only
  std::unique_ptr<scores::ScoreServer> server;
  ScoreClient client{&device};
};

TEST_F(ScoreClientTest, AWinAddedWhileThePostIsOutSurvivesItsDone) {
  Modules::winNow = 1;
  HttpRequestRef post = client.PostScore();
  ASSERT_TRUE(post);
  Modules::winNow = 2;  // another race won before the reply came
  EXPECT_EQ(Settle(post), "Done");
  EXPECT_EQ(Modules::winNow, 1) << "only the posted win leaves the counter";
  EXPECT_EQ(RaceBoard(), "Ann;Null;1\n");
  EXPECT_EQ(Settle(client.PostScore()), "Done");
  EXPECT_EQ(Modules::winNow, 0);
  EXPECT_EQ(RaceBoard(), "Ann;Null;2\n");
  EXPECT_EQ(client.GetStats().posts, 2);
  EXPECT_EQ(client.GetStats().postsDone, 2);
}

TEST_F(ScoreClientTest, ABatchTheServerHasAlreadyCountsOnceWhenItGoesAgain) {
  Modules::winNow = 1;
  HttpRequestRef first = client.PostScore();
  // The server applies the post, but the game never hears back (as if the
  // reply was lost): its batch stays pending and goes again unchanged.
  for (int i = 0; i < 2000 && !first->Done(); ++i) client.Http().RunUntilIdle(0.005);
  const std::string pending = client.Batch().Pending().id;
  ASSERT_FALSE(pending.empty());
  HttpRequestRef again = client.PostScore();
  EXPECT_EQ(client.Batch().Pending().id, pending);
  EXPECT_EQ(Settle(again), "Done");
  EXPECT_EQ(RaceBoard(), "Ann;Null;1\n") << "the win is counted once";
  EXPECT_EQ(Modules::winNow, 0);
}

TEST_F(ScoreClientTest, ASilentOrMissingServerFailsTheRequestAndKeepsTheResults) {
  server.reset();  // nothing listens there any more
  Modules::winNow = 3;
  HttpRequestRef post = client.PostScore();
  EXPECT_EQ(Settle(post), "");
  EXPECT_EQ(Modules::winNow, 3);
  EXPECT_EQ(client.GetStats().failedRequests, 1);
  Modules::SetServerAddresses("", "");  // the online features off
  HttpRequestRef off = client.GetBoard(BoardKind::kCountry);
  EXPECT_TRUE(off->Done()) << "an empty address fails at once";
  client.Poll();
  EXPECT_EQ(client.GetStats().failedRequests, 2);
}


// The run rules' two online calls, played as a run's end and the next run's
// start would play them, against the real server.
struct RunOnlineCalls : ScoreClientTest {
  RunOnlineCalls() {
    engine.AddSystem(&client);
    engine.SetService<ScoreClient>(&client);
    GameObject* resources = engine.CreateObject("ListResources");
    resources->AddComponent<LoadListEnemy>();
    resources->AddComponent<GameOverPost>();
    Modules::listResources = resources;
  }
  ~RunOnlineCalls() override {
    Modules::listResources = nullptr;
    Modules::fbNameEnemy.clear();
    Modules::fbAvatarEnemy.clear();
    Modules::fbHighScore.clear();
  }
  template <class Done>
  bool Frames(Done done) {
    for (int i = 0; i < 600 && !done(); ++i) {
      engine.RunFrame(100);
      client.Http().RunUntilIdle(0.002);
    }
    return done();
  }
  Engine engine;
};

TEST_F(RunOnlineCalls, TheEndOfARunPostsTheBestScoreAndTheNextStartChasesIt) {
  Modules::totalScore = 900;
  Modules::PostScoreGameOver();
  ASSERT_TRUE(Frames([&] { return client.GetStats().postsDone == 1; }));
  EXPECT_EQ(Settle(client.GetBoard(BoardKind::kWorld)), "Ann;Null;900\n");

  Modules::totalScore = 500;  // another install's best, say: Ann's 900 is ahead
  Modules::CallStartListEnemy();
  ASSERT_TRUE(Frames([] { return !Modules::fbNameEnemy.empty(); }));
  EXPECT_EQ(Modules::fbNameEnemy, std::vector<std::string>{"Ann"});
  EXPECT_EQ(Modules::fbHighScore, std::vector<float>{900});
  EXPECT_EQ(client.GetStats().posts, 2) << "the start posts first";
}

}  // namespace
}  // namespace md::test
