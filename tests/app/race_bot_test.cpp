#include "app/race_bot.h"

#include <gtest/gtest.h>

#include "online/race_result.h"
#include "tests/online/race_fixture.h"

namespace md::test {
namespace {

// The bot on this device; the other device is the fixture's peer.
struct Bot : RaceFixture {
  void RunBot(RaceBot& bot, double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      bot.BeforeFrame(engine);
      Run(1.0 / 60);
    }
  }
};

TEST_F(Bot, MakesTheNamedRoomWhenItIsNotListedAndStartsOnceTheGuestIsIn) {
  RaceBot bot("room:R1");
  RunBot(bot, 2);  // connected, a second's look at the list, then the room
  ASSERT_TRUE(device->InRoom());
  EXPECT_EQ(device->RoomName(), "R1");
  EXPECT_TRUE(device->IsMasterClient());

  ASSERT_TRUE(peer->JoinRoom("R1"));
  Run(0.1);
  ASSERT_TRUE(PeerCall("AskJoinRoom", net::CallTarget::kMaster, "Pat"));
  RunBot(bot, 0.5);
  ASSERT_NE(PeerGot(RoomsEventKind::kCall, "SendSyncServer"), nullptr) << "the host starts";
  ASSERT_NE(peer->Instantiate(net::kGuestStreamerTemplate), 0u);
  ASSERT_TRUE(PeerCall("SendSyncClient", net::CallTarget::kMaster));
  RunBot(bot, 0.5);
  EXPECT_TRUE(manager->RaceOn());

  // The other player crashes and leaves: a win, OKAY, and the bot is done.
  Modules::statusGame = StatusGame::play;
  ASSERT_TRUE(peer->LeaveRoom());
  RunBot(bot, 4);
  EXPECT_TRUE(bot.Finished());
  const RaceBotReport report = bot.Report(engine);
  EXPECT_EQ(report.rooms, 1);
  EXPECT_EQ(report.won, 1);
  EXPECT_EQ(report.refused, 0);
}

TEST_F(Bot, JoinsTheNamedRoomWhenItIsListed) {
  Run(0.1);
  ASSERT_TRUE(peer->CreateRoom("R1"));
  Run(0.1);
  RaceBot bot("room:R1");
  RunBot(bot, 3);  // connected, then the lobby's list names the room
  ASSERT_TRUE(device->InRoom());
  EXPECT_EQ(device->RoomName(), "R1");
  EXPECT_FALSE(device->IsMasterClient());
  EXPECT_NE(PeerGot(RoomsEventKind::kCall, "AskJoinRoom"), nullptr);
}

TEST_F(Bot, QuickMatchesAsManyRacesAsAskedThenStops) {
  RaceBot bot("quick:2");
  Modules::statusGame = StatusGame::play;
  for (int race = 0; race < 2; ++race) {
    RunBot(bot, 2.5);  // no open room: the bot's device makes one
    ASSERT_TRUE(device->InRoom()) << race;
    ASSERT_TRUE(peer->JoinRoom(device->RoomName()));
    Run(0.1);
    ASSERT_TRUE(PeerCall("AskJoinRoom", net::CallTarget::kMaster, "Pat"));
    RunBot(bot, 4.5);  // the count, then the host's streamer
    ASSERT_NE(PeerGot(RoomsEventKind::kCall, "SendSyncServer"), nullptr) << race;
    ASSERT_NE(peer->Instantiate(net::kGuestStreamerTemplate), 0u);
    ASSERT_TRUE(PeerCall("SendSyncClient", net::CallTarget::kMaster));
    RunBot(bot, 0.5);
    ASSERT_TRUE(manager->RaceOn()) << race;
    Modules::statusGame = StatusGame::over;  // this device crashes
    RunBot(bot, 4);
    Modules::statusGame = StatusGame::play;  // the next run
    EXPECT_EQ(bot.Finished(), race == 1) << race;
    peer->LeaveRoom();  // the other device leaves its side of the room too
    Run(0.1);
    peerEvents.clear();
  }
  EXPECT_EQ(bot.Report(engine).lost, 2);
}

}  // namespace
}  // namespace md::test
