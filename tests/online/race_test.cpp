/*
 * Plays whole races on one device against a peer driven by hand, from meeting to result, with the
 * lobby and the live pictures beside them. RaceFixture advances an in-memory hub and the engine
 * together, so waits are given in game seconds and must cover the manager's own timers. The tests
 * send the peer's calls, let frames run, then look at the shared Modules record and at the events
 * that reached the peer. PeerGot discards what comes before its match, so the order in which
 * events are asked for is itself checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/message_find_opponent.h"
#include "online/race_lobby.h"
#include "online/race_result.h"
#include "online/race_rules.h"
#include "online/send_view_enemy_new.h"
#include "platform/render/jpeg_codec.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/main_page_control.h"
#include "tests/online/race_fixture.h"

namespace md::test {
namespace {

// ---- Quick match ------------------------------------------------------------------

// The main page as the race meets it: its reset is the run rules' reset,
// which starts every run without a live view. It notes whether the tutorial
// was on at each reset, which is when the road is laid.
class ResettingPage : public Component, public MainPageControl {
  MD_COMPONENT(ResettingPage)
 public:
  int resets = 0;
  std::vector<std::string> guides;
  void ResetGame() override {
    ++resets;
    // Noted before the reset below, so the list holds the value that the caller had set when it
    // asked for the reset.
    guides.push_back(Modules::gameGuide);
    Modules::ResetGame();
  }
  void CheckTapNow() override {}
  static void Describe(TypeBuilder<ResettingPage>&) {}
};

// The peer hosts here, so the device's part is to count, wait and answer. Its race starts on the
// peer's SendStartGame and not on its own count.
TEST_F(RaceFixture, QuickMatchAsGuestCountsDownThenTheHostStarts) {
  GameObject* pageObject = engine.CreateObject("ContainMainGame");
  auto* page = pageObject->AddComponent<ResettingPage>();
  Modules::containMainGame = pageObject;
  GameObject* number = engine.CreateObject("number");
  PeerHostsAndDeviceJoins();
  MessageFindOpponent* find = manager->FindOpponentDialog();
  find->numLoading = number->AddComponent<UiText>();
  Run(0.2);
  EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Pat", "Ann"}));

  // The count started when the dialog saw two players; it shows each second.
  std::vector<std::string> shown;
  // The text is read before each second is run, so the fifth reading comes about four seconds
  // after the first, by which time the count has reached 0.
  for (int i = 0; i < 5; ++i) {
    shown.push_back(find->numLoading.Get()->text);
    Run(1);
  }
  EXPECT_EQ(shown.back(), "0");
  EXPECT_EQ(find->countTime, 0);
  // The guest starts nothing: no copy, no handshake call from it.
  EXPECT_EQ(PeerGot(RoomsEventKind::kCopyCreated), nullptr);
  EXPECT_FALSE(manager->RaceOn());

  PeerStartsRace();
  EXPECT_EQ(page->resets, 1) << "the race's run starts from the page's reset";
  EXPECT_TRUE(Modules::startViewOnline) << "and streams its live view after it";
  EXPECT_EQ(manager->Stats().rooms, 1);
  // The fixture does not reset this field, and the page object dies with the test's engine, so a
  // later test would find a dangling pointer.
  Modules::containMainGame = nullptr;
}

// The tutorial's lessons hold the runner to one move at a time on a road
// without barriers: a race never runs in them. The road is laid by the
// page's reset, so the lessons are off before it; they are back for the next
// run alone once OKAY leaves the result.
TEST_F(RaceFixture, ARaceRunSkipsAnUnfinishedTutorialAndOkayGivesItBack) {
  GameObject* pageObject = engine.CreateObject("ContainMainGame");
  auto* page = pageObject->AddComponent<ResettingPage>();
  Modules::containMainGame = pageObject;
  Modules::gameGuide = "YES";
  Racing();
  EXPECT_EQ(page->guides, std::vector<std::string>{"NO"}) << "the race's road is laid out of it";
  EXPECT_EQ(Modules::gameGuide, "NO");
  Modules::statusGame = StatusGame::over;
  // Two seconds cover the banner as well, so the loss has been counted and the result is up when
  // the lessons are checked.
  Run(2);
  ASSERT_EQ(Modules::loseNow, 1);
  EXPECT_EQ(Modules::gameGuide, "NO") << "not while the race's run is still on screen";

  GameObject* box = engine.CreateObject("result");
  box->AddComponent<MessageResultOnline>()->ButtonOkayClick();
  // The page is reset twice, once for the race and once by OKAY. The second entry shows that the
  // tutorial was back on before the next road was laid.
  EXPECT_EQ(page->guides, (std::vector<std::string>{"NO", "YES"}));
  EXPECT_EQ(Modules::gameGuide, "YES");
  Modules::containMainGame = nullptr;
  Modules::gameGuide = "NO";
}

TEST_F(RaceFixture, QuickMatchAsHostMakesTheRoomAndRunsTheHandshake) {
  manager->FindOpponentDialog()->CallStart();
  // Long enough to connect, to find no room to join at random and to create one instead.
  Run(2.5);
  ASSERT_TRUE(device->InRoom()) << "no open room: the device made one";
  ASSERT_TRUE(device->IsMasterClient());
  EXPECT_EQ(Modules::listNamePlayer, std::vector<std::string>{"Ann"});

  ASSERT_TRUE(peer->JoinRoom(device->RoomName()));
  Run(0.1);
  // Blanks and ";" in the guest's name are the host's to clean.
  ASSERT_TRUE(PeerCall("AskJoinRoom", net::CallTarget::kMaster, "Pat"));
  Run(0.1);
  const RoomsEvent* list = PeerGot(RoomsEventKind::kCall, "SendJoinRoom");
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->DataText(), "Ann;Pat");

  Run(4.5);
  // The copy is asked for before the SendSyncServer call. As PeerGot drops earlier events, finding
  // both in this order proves that the streamer existed before the handshake began. The pointer
  // refers to the fixture's single stored event, so its text is read before the next PeerGot
  // overwrites it.
  const RoomsEvent* copy = PeerGot(RoomsEventKind::kCopyCreated);
  ASSERT_NE(copy, nullptr) << "the host's count reached 0 and made its streamer";
  EXPECT_EQ(copy->text, net::kHostStreamerTemplate);
  ASSERT_NE(PeerGot(RoomsEventKind::kCall, "SendSyncServer"), nullptr);
  // The room is closed once the handshake starts, so no further player can come in during the
  // race.
  EXPECT_FALSE(device->IsRoomOpen());

  ASSERT_NE(peer->Instantiate(net::kGuestStreamerTemplate), 0u);
  ASSERT_TRUE(PeerCall("SendSyncClient", net::CallTarget::kMaster));
  Run(0.1);
  // The host sends the start only after the guest's SendSyncClient, which the peer sent just
  // above.
  ASSERT_NE(PeerGot(RoomsEventKind::kCall, "SendStartGame"), nullptr);
  EXPECT_TRUE(manager->RaceOn());
  EXPECT_EQ(Modules::listNamePlayer, (std::vector<std::string>{"Ann", "Pat"}));
}

TEST_F(RaceFixture, ClosingWhileTheRoomIsMadeLeavesItOnceItExists) {
  // A slow link opens a gap between asking for the room and having it, and the box is closed
  // inside that gap. At that moment there is no room to leave yet, so the wish to leave has to be
  // remembered until the reply arrives.
  hub.SetLatency(0.3);
  MessageFindOpponent* find = manager->FindOpponentDialog();
  find->CallStart();
  Run(1.5);  // the random join has failed and the create is on its way
  find->ButtonCloseBox();
  Run(2);
  EXPECT_FALSE(device->InRoom());
  // Asking the server as well shows that the room itself is gone, not just the device's view of
  // it.
  EXPECT_EQ(hub.Server().RoomCount(), 0u);
}

TEST_F(RaceFixture, NamesFromTheOtherDeviceAreChecked) {
  PeerHostsAndDeviceJoins();
  Run(0.1);
  const std::vector<std::string> good{"Pat", "Ann"};
  ASSERT_EQ(Modules::listNamePlayer, good);
  // A list of three names, or one with a blank name, changes nothing.
  for (const char* bad : {"Pat;Ann;Eve", "Pat; ", ";Ann"}) {
    ASSERT_TRUE(PeerCall("SendJoinRoom", net::CallTarget::kOthers, bad));
    Run(0.1);
    EXPECT_EQ(Modules::listNamePlayer, good) << bad;
  }
  // A kick names entry 1: a device of another name stays.
  ASSERT_TRUE(PeerCall("SendKickPlayer", net::CallTarget::kOthers, "Eve"));
  Run(0.1);
  EXPECT_TRUE(device->InRoom());
  // The list is {"Pat", "Ann"}, so entry 1 is this device's own name: now the kick applies, the
  // device leaves and the list is emptied.
  ASSERT_TRUE(PeerCall("SendKickPlayer", net::CallTarget::kOthers, "Ann"));
  Run(0.1);
  EXPECT_FALSE(device->InRoom());
  EXPECT_TRUE(Modules::listNamePlayer.empty());
}

// A start with one player must neither close the room nor create a streamer copy.
TEST_F(RaceFixture, StartGameNeedsTwoPlayers) {
  device->Connect("v1.0");
  Run(0.1);
  ASSERT_TRUE(device->CreateRoom("Alone"));
  Run(0.1);
  manager->StartGame();
  Run(0.1);
  EXPECT_TRUE(device->IsRoomOpen()) << "a room of one stays open for a guest";
  EXPECT_EQ(manager->syncWrite.Get(), nullptr);
}

TEST_F(RaceFixture, LeavingTheRoomCancelsTheQuickMatchCount) {
  PeerHostsAndDeviceJoins();
  // Past the join but short of the count's end, so a call is still pending when the peer goes.
  Run(1.5);  // counting
  MessageFindOpponent* find = manager->FindOpponentDialog();
  ASSERT_TRUE(find->IsAnyCallPending());
  ASSERT_TRUE(peer->LeaveRoom());
  Run(0.2);
  // The peer's departure makes the device leave as well, although nothing on this side asked for
  // it.
  EXPECT_FALSE(device->InRoom());
  EXPECT_FALSE(find->IsAnyCallPending()) << "a count left running would start a later room's race";
}

// ---- How a race ends --------------------------------------------------------------

enum class End {
  kCrash,
  kLeftWorld,
  kConnectionLost,
  kOtherLeft,
  kOtherVanished,
  kBothCrash,
  kCrashInFirstSecond
};
// One way for a race to end and the counters it should leave. A lost connection adds to both lost
// and failed; the other endings here leave failed at 0.
struct EndCase {
  const char* name;
  End end;
  int won, lost, failed;
  // False means that the peer's side is not checked, because the peer itself left or vanished or
  // the device lost its link.
  bool peerHearsLeave;
};

// RaceFixture already derives from the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in that base a second time.
class RaceEnd : public RaceFixture, public ::testing::WithParamInterface<EndCase> {};

TEST_P(RaceEnd, OneResultEachAndCountersOnce) {
  const EndCase& c = GetParam();
  // The steps of Racing() are written out here because its closing 0.1 s of play would be too
  // long: this case allows a single frame between the start and the crash.
  if (c.end == End::kCrashInFirstSecond) {
    PeerHostsAndDeviceJoins();
    Run(4);
    PeerStartsRace();
    Modules::statusGame = StatusGame::play;
    Run(1.0 / 60);
    Modules::statusGame = StatusGame::over;  // before any picture went out
  } else {
    Racing();
  }
  switch (c.end) {
    case End::kCrash:
    case End::kCrashInFirstSecond:
      Modules::statusGame = StatusGame::over;
      break;
    case End::kLeftWorld:
      // As the runner does it: the race flag goes first.
      Modules::startViewOnline = false;
      Modules::statusGame = StatusGame::over;
      manager->RunnerLeftWorld();
      break;
    case End::kConnectionLost:
      device->Lose();
      break;
    case End::kOtherLeft:
      ASSERT_TRUE(peer->LeaveRoom());
      break;
    case End::kOtherVanished:
      // The peer goes without a leave message, so the device learns of it only after a while; the
      // wait below is 10 seconds for this case and 2 for the others.
      hub.Vanish(*peer);
      break;
    case End::kBothCrash:
      // The other's leave is on its way when this one crashes: this device
      // left first, so it lost, whatever arrives next.
      ASSERT_TRUE(peer->LeaveRoom());
      Modules::statusGame = StatusGame::over;
      manager->RunnerCrashed();
      break;
  }
  // The banner stands for a moment before the result shows.
  Run(c.end == End::kOtherVanished ? 10 : 2);
  EXPECT_EQ(Modules::winNow, c.won);
  EXPECT_EQ(Modules::loseNow, c.lost);
  EXPECT_EQ(Modules::failNow, c.failed);
  // The result is 1 for a win and -1 for any loss, a lost connection included.
  EXPECT_EQ(manager->RaceResult(), c.won ? 1 : -1);
  EXPECT_FALSE(device->InRoom());
  EXPECT_FALSE(Modules::startViewOnline);
  if (c.peerHearsLeave) {
    EXPECT_NE(PeerGot(RoomsEventKind::kOtherPlayerLeft), nullptr);
  }

  // Whatever else comes in afterwards decides nothing more.
  manager->RunnerCrashed();
  // Repeating the crash and resetting the room are both ways to reach the result code again. The
  // sum of wins and losses must still be 1 afterwards.
  manager->ResetRoom();
  Run(1);
  EXPECT_EQ(Modules::winNow + Modules::loseNow, 1);
  EXPECT_EQ(Modules::failNow, c.failed);
}

// The last argument turns each case's name into the test's suffix, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, RaceEnd,
    ::testing::Values(EndCase{"Crash", End::kCrash, 0, 1, 0, true},
                      EndCase{"LeftWorld", End::kLeftWorld, 0, 1, 0, true},
                      EndCase{"ConnectionLost", End::kConnectionLost, 0, 1, 1, false},
                      EndCase{"OtherLeft", End::kOtherLeft, 1, 0, 0, false},
                      EndCase{"OtherVanished", End::kOtherVanished, 1, 0, 0, false},
                      EndCase{"BothCrash", End::kBothCrash, 0, 1, 0, false},
                      EndCase{"CrashInFirstSecond", End::kCrashInFirstSecond, 0, 1, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Win bonuses -----------------------------------------------------------------

TEST(WinBonus, PaysEachMilestoneOnceFromWhereTheSaveStands) {
  struct Row {
    int wins, before, coins, after, milestone;
  };
  // The second number says how many milestones have been paid before. Ten wins from 0 pay the
  // 3-win and the 10-win bonus together, 1000 + 5000 = 6000; from 1 they pay 5000 alone. Thirty
  // wins from 0 add 10000 more, 16000 in all. The milestone given is the highest one reached, and
  // 101 wins pay nothing even from 0.
  const Row rows[] = {
      {2, 0, 0, 0, 0},       {3, 0, 1000, 1, 3}, {9, 1, 0, 1, 0},       {10, 1, 5000, 2, 10},
      {10, 0, 6000, 2, 10},  {29, 2, 0, 2, 0},   {30, 2, 10000, 3, 30}, {30, 1, 15000, 3, 30},
      {30, 0, 16000, 3, 30}, {100, 3, 0, 3, 0},  {101, 0, 0, 0, 0},
  };
  for (const Row& r : rows) {
    const WinBonus b = WinBonusFor(r.wins, r.before);
    EXPECT_EQ(b.coins, r.coins) << r.wins << " wins from " << r.before;
    EXPECT_EQ(b.bonusWinAfter, r.after) << r.wins << " wins from " << r.before;
    EXPECT_EQ(b.milestone, r.milestone) << r.wins << " wins from " << r.before;
  }
}

TEST_F(RaceFixture, AWinsBonusAndTheRunsCoinsAreSavedWhenTheResultShows) {
  struct Row {
    int totalWinBefore, bonusWinBefore, coins, totalWinAfter;
  };
  Launch();  // saves use this install's key from here on
  for (const Row& r :
       {Row{2, 0, 1000, 3}, Row{9, 1, 5000, 10}, Row{29, 2, 10000, 30}, Row{100, 3, 0, 100}}) {
    Modules::totalWin = r.totalWinBefore;
    Modules::bonusWin = r.bonusWinBefore;
    Modules::totalCoin = 50;
    Modules::coinPlayer = 7;
    Modules::scorePlayer = 900;
    Modules::totalScore = 100;
    SaveRowsTogether({"SaveBonusWinFirst", "SaveCoin", "SaveScore"});
    manager->RaceRunStarted();
    manager->ResultPanel()->StartView(true);
    // The total goes up as soon as the view starts, before the banner has passed. It stops at 100,
    // so the last case stays there.
    EXPECT_EQ(Modules::totalWin, r.totalWinAfter);
    Run(RunEffectViewEnemy::kBannerSeconds + 0.1);  // the result shows
    EXPECT_EQ(Modules::winNow, 1) << "the 101st win still counts as a win";
    // As a new launch reads the file: nothing was left for OKAY.
    const int bonusWin = Modules::bonusWin;
    Launch();
    // The first case traces as 50 + 1000 + 7 = 1057: the old purse, the bonus and the coins of the
    // run. The last one has no bonus and gives 57.
    EXPECT_EQ(Modules::totalCoin, 50 + r.coins + 7) << r.totalWinBefore;
    EXPECT_EQ(Modules::totalWin, r.totalWinAfter);
    EXPECT_EQ(Modules::bonusWin, bonusWin);
    // The run's 900 beats the saved best of 100, so it becomes the new best.
    EXPECT_EQ(Modules::totalScore, 900);
    // Cleared by hand because the loop goes round within one test, and each case expects the count
    // to start from 0.
    Modules::winNow = 0;
  }
}

// ---- Lobby ---------------------------------------------------------------------

struct Lobby : RaceFixture {
  // Builds by hand the objects the dialog works with: a list with one row to copy, two input
  // fields with grey placeholders, and the links between them. The links are set and the device is
  // connected before CallStart, so the lobby starts with everything in place.
  Lobby() {
    GameObject* box = engine.CreateObject("lobby");
    lobby = box->AddComponent<MessageNetwork>();
    GameObject* list = engine.CreateObject("list", box);
    GameObject* item = engine.CreateObject("Item", list);
    item->AddComponent<ButtonRoom>();
    engine.CreateObject("Member", item)->AddComponent<UiText>();
    engine.CreateObject("Name", item)->AddComponent<UiText>();
    lobby->contentListRoom = ObjectRef(list);
    lobby->inputNamePlay = engine.CreateObject("play", box)->AddComponent<UiInputField>();
    lobby->inputNameRoom = engine.CreateObject("room", box)->AddComponent<UiInputField>();
    for (auto* field : {lobby->inputNamePlay.Get(), lobby->inputNameRoom.Get()}) {
      GameObject* holder = engine.CreateObject("placeholder", &field->Object());
      holder->AddComponent<UiText>()->color = {0.5f, 0.5f, 0.5f, 1};
      field->placeholder = ObjectRef(holder);
    }
    manager->messageNetworkBox = ObjectRef(box);
    device->Connect("v1.0");
    Run(0.1);
    lobby->CallStart();
  }
  Color PlaceholderColor(UiInputField* f) {
    return f->placeholder.Get()->GetComponent<UiText>()->color;
  }
  MessageNetwork* lobby = nullptr;
};

TEST_F(Lobby, ListsAtMostTenRooms) {
  // Each room needs a client of its own to host it, and the vector keeps those clients alive so
  // that the rooms are still open when the lobby lists them.
  std::vector<std::unique_ptr<RoomsClient>> hosts;
  for (int i = 0; i < 11; ++i) {
    hosts.push_back(hub.NewClient());
    hosts.back()->Connect("v1.0");
    // Advancing by 0 lets the hub deliver what is waiting without moving its clock; the poll then
    // takes in the connection before the room is created.
    hub.Advance(0);
    hosts.back()->Poll();
    ASSERT_TRUE(hosts.back()->CreateRoom("Room " + std::to_string(i)));
    hosts.back()->Poll();
  }
  Run(3.5);
  EXPECT_EQ(lobby->RowCount(), 10);
}

// Two forms of the room name exist side by side: the service gets the typed text with its blanks,
// while the shared record keeps the trimmed one.
TEST_F(Lobby, CreatesTheRoomAsTypedAndSavesItTrimmed) {
  lobby->inputNamePlay.Get()->text = "  Ann  ";
  lobby->inputNameRoom.Get()->text = "  Fast lane ";
  lobby->ButtonCreateRoom();
  Run(0.2);
  ASSERT_TRUE(device->InRoom());
  EXPECT_EQ(device->RoomName(), "  Fast lane ");
  EXPECT_EQ(Modules::nameRoomOnline, "Fast lane");
  EXPECT_EQ(Modules::namePlayOnline, "Ann");
  EXPECT_EQ(Modules::listNamePlayer, std::vector<std::string>{"Ann"});
}

TEST_F(Lobby, BlankAndSeparatorNamesTurnThePlaceholderRedForASecond) {
  // Each of these is empty once blanks and separators are taken out, so no room may be made from
  // it.
  for (const char* typed : {"   ", ";;", "\t"}) {
    lobby->inputNamePlay.Get()->text = typed;
    lobby->inputNameRoom.Get()->text = "Room";
    lobby->ButtonCreateRoom();
    Run(0.2);
    EXPECT_FALSE(device->InRoom()) << typed;
    EXPECT_EQ(PlaceholderColor(lobby->inputNamePlay.Get()).g, 0) << typed;
    // The first check came at 0.2 s, inside the second that the red lasts. This brings it to 1.2
    // s, where the grey of 0.5 must be back.
    Run(1);
    EXPECT_EQ(PlaceholderColor(lobby->inputNamePlay.Get()).g, 0.5f) << typed;
  }
  // A name is cleaned before it is used: ";" would split the name list.
  lobby->inputNamePlay.Get()->text = "A;nn";
  lobby->ButtonCreateRoom();
  // Checked without running a frame, so the name has to be cleaned within the button call itself.
  EXPECT_EQ(Modules::namePlayOnline, "Ann");
}

// The lobby's own room opens the room dialog over it; the room left, the
// dialog goes and the lobby shows again. The race's start closes both.
TEST_F(Lobby, ItsRoomShowsTheRoomDialogUntilLeftAndTheRaceClosesBoth) {
  GameObject* roomBox = engine.CreateObject("roomBox");
  // Starts hidden, so that finding it active later shows that joining the room opened it.
  roomBox->SetActive(false);
  auto* room = roomBox->AddComponent<MessageRoom>();
  room->textTitleMessage = engine.CreateObject("title", roomBox)->AddComponent<UiText>();
  room->nameCompetitor = engine.CreateObject("competitor", roomBox)->AddComponent<UiText>();
  manager->messageRoomBox = ObjectRef(roomBox);
  auto title = [&] { return room->textTitleMessage.Get()->GetText(); };

  lobby->inputNamePlay.Get()->text = "Ann";
  lobby->inputNameRoom.Get()->text = "Fast lane";
  lobby->ButtonCreateRoom();
  Run(0.2);
  ASSERT_TRUE(device->InRoom());
  EXPECT_TRUE(roomBox->ActiveSelf());
  // The title holds the number of players and the room's two places; it has to follow a guest
  // coming in, as the next title check shows.
  EXPECT_EQ(title(), "Fast lane (1/2)");
  ASSERT_TRUE(peer->JoinRoom("Fast lane"));
  Run(0.1);
  ASSERT_TRUE(PeerCall("AskJoinRoom", net::CallTarget::kMaster, "Pat"));
  Run(0.1);
  EXPECT_EQ(title(), "Fast lane (2/2)");
  EXPECT_EQ(room->nameCompetitor.Get()->GetText(), "Pat");
  room->ButtonClose();
  Run(0.2);
  EXPECT_FALSE(device->InRoom());
  EXPECT_FALSE(roomBox->ActiveSelf());
  EXPECT_TRUE(lobby->Object().ActiveSelf());

  // A race started from the lobby's room: both dialogs go.
  lobby->ButtonJoinSelect("Fast lane");
  // The peer stayed in the room when the device left, so the room still exists. The device comes
  // back as the guest, which lets PeerStartsRace play the host's part.
  Run(0.2);
  ASSERT_TRUE(device->InRoom());
  ASSERT_TRUE(roomBox->ActiveSelf());
  PeerStartsRace();
  EXPECT_FALSE(roomBox->ActiveSelf());
  EXPECT_FALSE(lobby->Object().ActiveSelf());
}

// A refused join says why once the service has answered; the lobby's random
// join that finds nothing makes no room (the quick match's would).
TEST_F(Lobby, RefusedJoinsShowTheirMessageAndMakeNoRoom) {
  GameObject* quick = engine.CreateObject("quick", &lobby->Object());
  lobby->quickMessageBox = ObjectRef(quick);
  lobby->textContentMessage = engine.CreateObject("text", quick)->AddComponent<UiText>();
  ASSERT_TRUE(peer->CreateRoom("Closed"));
  Run(0.1);
  // Closing the peer's room sets up both refusals: joining it by name finds it already started,
  // and the random join finds no open room.
  peer->SetRoomOpen(false);
  Run(0.1);
  struct Row {
    bool random;
    const char* message;
  };
  for (const Row& r : {Row{false, "The race was started in this room, please choose another room!"},
                       Row{true, "No room is found at this time, please create a new room!"}}) {
    // Hidden again before each try, so that an active box can only come from this join.
    quick->SetActive(false);
    r.random ? lobby->ButtonJoinRandom() : lobby->ButtonJoinSelect("Closed");
    Run(0.2);
    EXPECT_FALSE(device->InRoom()) << r.message;
    EXPECT_TRUE(quick->ActiveSelf()) << r.message;
    EXPECT_EQ(lobby->textContentMessage.Get()->GetText(), r.message);
    Run(1);
    EXPECT_FALSE(quick->ActiveSelf()) << "a quick message stands for a second";
  }
  // The one room is the peer's; a second would mean that the failed random join had created one.
  EXPECT_EQ(hub.Server().RoomCount(), 1u);
}

// ---- Live pictures ---------------------------------------------------------------

std::vector<uint8_t> Jpeg(int width, int height) {
  Image image;
  // Three channels, as a JPEG has no alpha.
  image.Resize(width, height, 3);
  JpegCodec codec;
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(codec.Encode(image, 75, &out, &error)) << error;
  return out;
}

// A JPEG whose frame header claims `width` x `height` over a tiny body.
std::vector<uint8_t> ClaimedSize(int width, int height) {
  std::vector<uint8_t> bytes = Jpeg(8, 8);
  // The search starts after the two-byte start marker and looks for FF C0, the baseline frame
  // header. Two length bytes and one precision byte follow the marker, so the height is at offset
  // 5 and the width at 7, high byte first: 4000 is 0x0FA0 and is written as 0F A0. Without such a
  // header the bytes come back unchanged.
  for (size_t i = 2; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      bytes[i + 5] = static_cast<uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<uint8_t>(height);
      bytes[i + 7] = static_cast<uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<uint8_t>(width);
    }
  return bytes;
}

TEST(LivePicture, OnlyPicturesWithinTheCapsAreDecoded) {
  const std::vector<uint8_t> good = Jpeg(60, 80);
  // Ten bytes end before the frame header, so there is no size to read.
  std::vector<uint8_t> truncated(good.begin(), good.begin() + 10);
  struct Row {
    const char* name;
    std::vector<uint8_t> bytes;
    bool fits;
  };
  // Each refused row breaks one thing: the width limit, the size claimed by the header,
  // completeness, the format, and the byte limit by a single byte. The claimed 4000x4000 would
  // take 48 million bytes to decode at three a pixel, from a file that holds 8x8.
  const Row rows[] = {
      {"60x80", good, true},
      {"64x80", Jpeg(64, 80), false},
      {"4000 squared header", ClaimedSize(4000, 4000), false},
      {"truncated", truncated, false},
      {"not a picture", std::vector<uint8_t>(100, 7), false},
      {"over 16 KiB", std::vector<uint8_t>(kMaxLiveBytes + 1, 0xFF), false},
  };
  for (const Row& r : rows)
    EXPECT_EQ(PictureFits(r.bytes, kMaxLiveBytes, kLiveWidth, kLiveHeight), r.fits) << r.name;
  // The limits are inclusive: a side of 128 fits and 129 does not.
  EXPECT_TRUE(PictureFits(Jpeg(128, 128), kMaxAvatarBytes, kAvatarSide, kAvatarSide));
  EXPECT_FALSE(PictureFits(Jpeg(129, 128), kMaxAvatarBytes, kAvatarSide, kAvatarSide));
}

TEST_F(RaceFixture, TheStreamCarriesPicturesBothWaysAndBadOnesAreDropped) {
  GameObject* live = engine.CreateObject("live");
  manager->imageShowLive = live->AddComponent<UiPicture>();
  Racing();
  // The peer's pictures go out under the view of the streamer copy it created at the start, and
  // that view's number is derived from the peer's actor number.
  const uint32_t peerView = net::CopyViewId(peer->LocalActor());

  // This device captures blank pictures (nothing is drawn here) ten a second.
  const int64_t sentBefore = device->Stats().framesSent;
  Run(1);
  const int64_t sent = device->Stats().framesSent - sentBefore;
  // Ten pictures a second, with one either way for where the measured second happens to begin.
  EXPECT_GE(sent, 9);
  EXPECT_LE(sent, 11);

  auto* reader = manager->syncRead.Get()->GetComponent<SendViewEnemyNew>();
  ASSERT_NE(reader, nullptr);
  ASSERT_TRUE(peer->WriteStream(peerView, Jpeg(60, 80)));
  Run(0.1);
  EXPECT_EQ(reader->PicturesShown(), 1);
  // Holding a reference keeps this sprite alive, so the comparison at the end cannot be fooled by
  // a new sprite placed at the same address.
  const SpriteRef shown = manager->imageShowLive.Get()->GetSprite();
  ASSERT_NE(shown, nullptr);
  const std::vector<uint8_t> good = Jpeg(60, 80);
  const std::vector<uint8_t> truncated(good.begin(), good.begin() + 40);
  for (const std::vector<uint8_t>& bad : {Jpeg(64, 80), ClaimedSize(4000, 4000), truncated}) {
    ASSERT_TRUE(peer->WriteStream(peerView, bad));
    // Frames run after each picture, so the three bad ones are taken in one at a time and counted
    // as three drops.
    Run(0.1);
  }
  EXPECT_EQ(reader->PicturesDropped(), 3);
  EXPECT_EQ(manager->imageShowLive.Get()->GetSprite(), shown) << "the last good picture stays";
}

TEST_F(RaceFixture, NoCaptureAboveHalfASecondRoundTrip) {
  Racing();
  hub.SetLatency(0.3);  // 600 ms round trip
  // Gives the device time to measure the slower link and to stop before the count is taken;
  // pictures sent in between would otherwise spoil the comparison.
  Run(0.5);
  const int64_t before = device->Stats().framesSent;
  Run(1);
  EXPECT_EQ(device->Stats().framesSent, before);
  hub.SetLatency(0.2);  // 400 ms
  // The measured time has to fall below half a second again before capturing resumes, so this wait
  // is longer than a single picture's interval.
  Run(1.5);
  EXPECT_GT(device->Stats().framesSent, before);
}

}  // namespace
}  // namespace md::test
