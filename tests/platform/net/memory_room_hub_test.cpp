/*
 * Runs room clients against a hub held in memory, with no real network. A client's request travels
 * through the hub to its server, and the answer or relayed message comes back as an event, which
 * the tests collect with Drain. Streams take another path and are read by view id. Time is moved
 * by hand with Advance, so latency and time-outs can be tested exactly. Raw packets can also be
 * pushed in at either end to see what the server and the clients turn away.
 */
#include "platform/net/memory_room_hub.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace md {
namespace {

using net::CallTarget;

// Polls once and then empties the event queue. Tests also call it just to throw away events they
// do not check, since anything left over would show up in the next comparison.
std::vector<RoomsEvent> Drain(RoomsClient& c) {
  c.Poll();
  std::vector<RoomsEvent> out;
  RoomsEvent e;
  while (c.NextEvent(e)) out.push_back(e);
  return out;
}

// Lets a test compare the number and order of events in one step, without their fields.
std::vector<RoomsEventKind> Kinds(const std::vector<RoomsEvent>& events) {
  std::vector<RoomsEventKind> kinds;
  for (const RoomsEvent& e : events) kinds.push_back(e.kind);
  return kinds;
}

// The span does not own its bytes. The callers pass string literals, which live as long as the
// program.
std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Two clients in the lobby of one version, a host in a made-up room and a
// guest joined at random.
struct HubRoom : ::testing::Test {
  // The order matters: both clients must be in the lobby before a room is made, and the room must
  // exist before the guest can join at random. Each Drain also checks the events of that step, and
  // the last ones leave both queues empty, so a test sees just what it causes itself.
  void SetUp() override {
    host->Connect("v1.0");
    guest->Connect("v1.0");
    Drain(*host);
    Drain(*guest);
    ASSERT_TRUE(host->InLobby() && guest->InLobby());
    ASSERT_TRUE(host->CreateRoom(""));
    EXPECT_EQ(Kinds(Drain(*host)),
              (std::vector{RoomsEventKind::kCreated, RoomsEventKind::kJoined}));
    ASSERT_TRUE(guest->JoinRandomRoom());
    EXPECT_EQ(Kinds(Drain(*guest)), std::vector{RoomsEventKind::kJoined});
    EXPECT_EQ(Kinds(Drain(*host)), std::vector{RoomsEventKind::kOtherPlayerJoined});
  }
  // Declared before the clients so that it is destroyed after them.
  MemoryRoomHub hub;
  std::unique_ptr<RoomsClient> host = hub.NewClient();
  std::unique_ptr<RoomsClient> guest = hub.NewClient();
};

TEST_F(HubRoom, CallsCopiesAndStreamsArriveInOrderWithTheSendersId) {
  EXPECT_TRUE(host->IsMasterClient());
  EXPECT_FALSE(guest->IsMasterClient());
  EXPECT_EQ(guest->RoomName(), host->RoomName());
  EXPECT_FALSE(host->RoomName().empty());
  EXPECT_EQ(host->PlayerCount(), 2);

  ASSERT_TRUE(guest->Call(net::kRaceManagerView, "AskJoinRoom", CallTarget::kMaster, Bytes("Bob")));
  std::vector<RoomsEvent> atHost = Drain(*host);
  ASSERT_EQ(atHost.size(), 1u);
  EXPECT_EQ(atHost[0].CallName(), "AskJoinRoom");
  EXPECT_EQ(atHost[0].actor, guest->LocalActor());
  EXPECT_EQ(atHost[0].DataText(), "Bob");

  // The handshake's order: the copy is known before the call that names it.
  host->SetRoomOpen(false);
  const uint32_t view = host->Instantiate(net::kHostStreamerTemplate);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(host->Call(net::kRaceManagerView, "SendSyncServer", CallTarget::kOthers));
  std::vector<RoomsEvent> atGuest = Drain(*guest);
  // Closing the room gives the guest no event, so two are expected and not three; the change shows
  // in IsRoomOpen below.
  ASSERT_EQ(Kinds(atGuest), (std::vector{RoomsEventKind::kCopyCreated, RoomsEventKind::kCall}));
  EXPECT_EQ(atGuest[0].viewId, view);
  EXPECT_EQ(atGuest[0].text, net::kHostStreamerTemplate);
  EXPECT_EQ(atGuest[1].CallName(), "SendSyncServer");
  EXPECT_FALSE(guest->IsRoomOpen());

  // Start goes to all, the sender included.
  ASSERT_TRUE(guest->Call(net::kRaceManagerView, "SendSyncClient", CallTarget::kMaster));
  // Removes the guest's call from the host's queue, or the loop below would find two events there.
  Drain(*host);
  ASSERT_TRUE(host->Call(net::kRaceManagerView, "SendStartGame", CallTarget::kAll));
  for (RoomsClient* c : {host.get(), guest.get()}) {
    std::vector<RoomsEvent> e = Drain(*c);
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].CallName(), "SendStartGame");
    EXPECT_EQ(e[0].actor, host->LocalActor());
  }

  // Only the newest picture waits to be read.
  ASSERT_TRUE(host->WriteStream(view, Bytes("one")));
  ASSERT_TRUE(host->WriteStream(view, Bytes("two")));
  guest->Poll();
  std::vector<uint8_t> picture;
  // A picture is not an event: it waits in a place of its own for its view, where a newer one
  // replaces it. Taking it empties that place, so the second try fails.
  ASSERT_TRUE(guest->TakeStream(view, picture));
  EXPECT_EQ(std::string(picture.begin(), picture.end()), "two");
  EXPECT_FALSE(guest->TakeStream(view, picture));
  EXPECT_EQ(host->Stats().framesSent, 2);
  // The count is of frames that arrived, so the overwritten "one" is included.
  EXPECT_EQ(guest->Stats().framesReceived, 2);
  EXPECT_EQ(host->Stats().refused + guest->Stats().refused, 0);
}

TEST_F(HubRoom, LatencyDelaysEachWayAndShowsInTheRoundTrip) {
  hub.SetLatency(0.1);
  // The latency is one way between a client and the service: 0.1 s out and 0.1 s back make 200 ms.
  EXPECT_EQ(host->RoundTripMs(), 200);
  ASSERT_TRUE(host->Call(net::kRaceManagerView, "SendNullAvatar", CallTarget::kOthers));
  EXPECT_TRUE(Drain(*guest).empty());
  hub.Advance(0.1);  // at the service now, on its way to the guest
  EXPECT_TRUE(Drain(*guest).empty());
  hub.Advance(0.05);
  EXPECT_TRUE(Drain(*guest).empty());
  // Client to client is two trips as well. The call reaches the service at 0.1 s, is still on its
  // way at 0.15 s and arrives at 0.2 s.
  hub.Advance(0.05);
  EXPECT_EQ(Kinds(Drain(*guest)), std::vector{RoomsEventKind::kCall});
}

TEST_F(HubRoom, AVanishedPeerLeavesItsRoomOnlyAfterTheTimeOut) {
  hub.SetTimeout(5);
  // A vanished client sends no leave, so the room learns of it only by the time-out: nothing at
  // 4.9 s, gone at 5.1 s.
  hub.Vanish(*guest);
  hub.Advance(4.9);
  EXPECT_TRUE(Drain(*host).empty());
  EXPECT_EQ(host->PlayerCount(), 2);
  hub.Advance(0.2);
  std::vector<RoomsEvent> e = Drain(*host);
  ASSERT_EQ(Kinds(e), std::vector{RoomsEventKind::kOtherPlayerLeft});
  EXPECT_EQ(e[0].actor, guest->LocalActor());
  EXPECT_EQ(host->PlayerCount(), 1);
  EXPECT_TRUE(host->IsMasterClient());
}

TEST_F(HubRoom, RawBytesEitherWayChangeNothing) {
  const uint8_t garbage[] = {net::kProtocolVersion, 200, 1, 2, 3};
  // SendRaw plays the guest towards the server, DeliverRaw the server towards the guest. Kind 200
  // is unknown to both.
  hub.SendRaw(*guest, net::Channel::kReliable, garbage);
  hub.DeliverRaw(*guest, garbage);
  const uint8_t fakeLeft[] = {net::kProtocolVersion, static_cast<uint8_t>(net::MessageKind::kLeft),
                              0};
  hub.DeliverRaw(*guest, fakeLeft);  // one byte too many: not read at all
  EXPECT_TRUE(Drain(*guest).empty());
  EXPECT_TRUE(guest->InRoom());
  EXPECT_EQ(guest->Stats().refused, 1);
  EXPECT_EQ(hub.Server().RefusedCount(), 1u);

  // The guest must still be able to call through the same connection after the bad packets.
  ASSERT_TRUE(guest->Call(net::kRaceManagerView, "SendNullAvatar", CallTarget::kOthers));
  EXPECT_EQ(Kinds(Drain(*host)), std::vector{RoomsEventKind::kCall});
}

// Calls that reach a client against their rule, as a forged or stale packet
// would bring them, are dropped and counted; the game never sees them.
TEST_F(HubRoom, TheReceiverDropsCallsThatBreakTheirRule) {
  // Encodes a relayed call with a free choice of sender, target and argument. Going through
  // DeliverRaw, it skips the server, so the receiving client's own checks are what is tested.
  auto relayed = [&](uint32_t from, net::RoomCall call, CallTarget target, std::string arg) {
    net::RoomMessage m;
    m.kind = net::MessageKind::kCallRelayed;
    m.actor = from;
    m.call = call;
    m.target = target;
    m.viewId = net::kRaceManagerView;
    m.data.assign(arg.begin(), arg.end());
    std::vector<uint8_t> bytes;
    net::Encode(m, bytes);
    return bytes;
  };
  const uint32_t h = host->LocalActor(), g = guest->LocalActor();
  // The first two come from the guest, who is not the master. The third and fifth are meant for
  // the master but reach the guest. The fourth comes from the host as it should, but carries three
  // names for a room of two.
  hub.DeliverRaw(*host, relayed(g, net::RoomCall::kSendStartGame, CallTarget::kAll, ""));
  hub.DeliverRaw(*host, relayed(g, net::RoomCall::kSendJoinRoom, CallTarget::kOthers, "A;B"));
  hub.DeliverRaw(*guest, relayed(h, net::RoomCall::kAskJoinRoom, CallTarget::kMaster, "A"));
  hub.DeliverRaw(*guest, relayed(h, net::RoomCall::kSendJoinRoom, CallTarget::kOthers, "A;B;C"));
  hub.DeliverRaw(*guest, relayed(h, net::RoomCall::kSendSyncClient, CallTarget::kMaster, ""));
  EXPECT_TRUE(Drain(*host).empty());
  EXPECT_TRUE(Drain(*guest).empty());
  EXPECT_EQ(host->Stats().droppedCalls, 2);
  EXPECT_EQ(guest->Stats().droppedCalls, 3);

  // A kick is taken while the room is open, and dropped once it is closed.
  hub.DeliverRaw(*guest, relayed(h, net::RoomCall::kSendKickPlayer, CallTarget::kOthers, "Bob"));
  EXPECT_EQ(Kinds(Drain(*guest)), std::vector{RoomsEventKind::kCall});
  host->SetRoomOpen(false);
  Drain(*host);
  // The guest has to take in the closing first; until then it would still accept the kick, as it
  // did above.
  Drain(*guest);
  hub.DeliverRaw(*guest, relayed(h, net::RoomCall::kSendKickPlayer, CallTarget::kOthers, "Bob"));
  EXPECT_TRUE(Drain(*guest).empty());
  EXPECT_EQ(guest->Stats().droppedCalls, 4);
}

TEST_F(HubRoom, TheLobbyListsRoomsAndATakenNameIsRefused) {
  std::unique_ptr<RoomsClient> third = hub.NewClient();
  third->Connect("v1.0");
  Drain(*third);
  ASSERT_EQ(third->RoomList().size(), 1u);
  EXPECT_EQ(third->RoomList()[0].name, host->RoomName());
  EXPECT_EQ(third->RoomList()[0].players, 2);

  // True means the request was sent, not that it worked. The refusal comes later as an event with
  // its reason, and the same holds for JoinRoom below.
  ASSERT_TRUE(third->CreateRoom(host->RoomName()));
  std::vector<RoomsEvent> e = Drain(*third);
  ASSERT_EQ(Kinds(e), std::vector{RoomsEventKind::kCreateRefused});
  EXPECT_EQ(e[0].reason, net::Refusal::kNameTaken);
  EXPECT_FALSE(third->InRoom());

  ASSERT_TRUE(third->JoinRoom(host->RoomName()));
  e = Drain(*third);
  ASSERT_EQ(Kinds(e), std::vector{RoomsEventKind::kJoinFailed});
  EXPECT_EQ(e[0].reason, net::Refusal::kRoomFull);

  // A leave frees the place, and the one who stays is the master.
  ASSERT_TRUE(host->LeaveRoom());
  EXPECT_EQ(Kinds(Drain(*host)), std::vector{RoomsEventKind::kLeft});
  EXPECT_EQ(Kinds(Drain(*guest)), std::vector{RoomsEventKind::kOtherPlayerLeft});
  EXPECT_TRUE(guest->IsMasterClient());
  // The room outlives the client that created it and keeps its name, so the guest can still supply
  // it.
  ASSERT_TRUE(third->JoinRoom(guest->RoomName()));
  EXPECT_EQ(Kinds(Drain(*third)), std::vector{RoomsEventKind::kJoined});
}

TEST_F(HubRoom, NothingMoreGoesIntoARoomOnceItsLeaveIsSent) {
  const uint32_t view = host->Instantiate(net::kHostStreamerTemplate);
  ASSERT_NE(view, 0u);
  ASSERT_TRUE(host->LeaveRoom());
  // The client itself blocks these calls while the leave waits for its answer. If they were sent,
  // the server would get them from someone no longer in the room.
  EXPECT_FALSE(host->LeaveRoom()) << "one leave";
  EXPECT_FALSE(host->WriteStream(view, Bytes("frame")));
  EXPECT_FALSE(host->Call(net::kRaceManagerView, "SendStartGame", CallTarget::kAll, {}));
  EXPECT_EQ(host->Instantiate(net::kHostStreamerTemplate), 0u);
  EXPECT_EQ(Kinds(Drain(*host)), std::vector{RoomsEventKind::kLeft});
  EXPECT_EQ(hub.Server().RefusedCount(), 0u) << "the server saw nothing after the leave";
  EXPECT_TRUE(host->InLobby());
  // The block ends once the answer has been drained.
  EXPECT_TRUE(host->CreateRoom("")) << "a room again after the answer";
}

TEST(MemoryRoomHub, ADestroyedClientLeavesAtOnce) {
  MemoryRoomHub hub;
  auto a = hub.NewClient();
  auto b = hub.NewClient();
  a->Connect("v1.0");
  b->Connect("v1.0");
  Drain(*a);
  Drain(*b);
  a->CreateRoom("R1");
  Drain(*a);
  b->JoinRoom("R1");
  Drain(*b);
  // Clears the news of b's joining, so that its leaving is the one event left.
  Drain(*a);
  // Unlike a vanished client, a destroyed one is gone without any Advance.
  b.reset();
  EXPECT_EQ(Kinds(Drain(*a)), std::vector{RoomsEventKind::kOtherPlayerLeft});
  EXPECT_EQ(hub.Server().PeerCount(), 1u);
}

}  // namespace
}  // namespace md
