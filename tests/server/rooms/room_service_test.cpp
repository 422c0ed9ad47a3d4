// One table: a message, from a player in a given role, in a room in a given
// state, is either served (and reaches exactly the listed players) or
// refused with its reason (and reaches no one but its sender).
#include "server/rooms/room_service.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace md::rooms {
namespace {

using net::CallTarget;
using net::Channel;
using net::MessageKind;
using net::Refusal;
using net::RoomCall;
using net::RoomMessage;

// One packet the service sent, kept in decoded form so that a test can look at receiver, channel
// and content after the call has returned.
struct Sent {
  PeerId to;
  Channel channel;
  RoomMessage message;
};

// Stands in for the network. Each packet is decoded as a client would do it, so a reply that does
// not follow the wire format fails the test even where nobody looks at its content.
struct RecordingSink : net::RoomSink {
  void Send(PeerId to, Channel channel, std::span<const uint8_t> packet) override {
    Sent s{to, channel, {}};
    // EXPECT and not ASSERT: an undecodable packet is still recorded below, so the counts and
    // receivers in sent stay right.
    EXPECT_EQ(net::Decode(packet, s.message), Refusal::kNone);
    sent.push_back(std::move(s));
  }
  std::vector<Sent> sent;
};

// The players: the host and the guest of room "R1", one more in the lobby of
// the same version, one in the lobby of another version, and one that has
// not said hello.
enum Who { kHost, kGuest, kLobby, kOtherVersion, kNoHello, kWhoCount };

// A new state needs a look at World's constructor: its conditions name the states that skip a
// step, so a state they do not mention gets a guest and a closed room.
enum class State {
  kHostAlone,        // R1 holds the host
  kHostAloneClosed,  // ... and the host has closed it
  kTwoOpen,          // the guest has joined
  kTwoClosed,        // the host has closed it (the race is starting)
  kTwoWithCopies,    // both have made their streamer copies
};

// A service brought into one State, with a peer id for each Who. The set-up goes through Receive
// like any client's message, so it obeys the same rules as the messages under test. sink stands
// before service because service is constructed with it.
struct World {
  RecordingSink sink;
  RoomService service{sink};
  PeerId id[kWhoCount] = {};

  void Send(Who who, const RoomMessage& m, Channel channel) {
    std::vector<uint8_t> bytes;
    net::Encode(m, bytes);
    service.Receive(id[who], channel, bytes);
  }
  void Send(Who who, const RoomMessage& m) { Send(who, m, net::ChannelOf(m.kind)); }

  explicit World(State state) {
    // All five connect, so kNoHello has a valid id too; it just gets no hello below. The others
    // must say hello before anything else, or their next message is refused with kNoHello.
    for (PeerId& p : id) p = service.Connect();
    Send(kHost, Text(MessageKind::kHello, "v1.0"));
    Send(kGuest, Text(MessageKind::kHello, "v1.0"));
    Send(kLobby, Text(MessageKind::kHello, "v1.0"));
    Send(kOtherVersion, Text(MessageKind::kHello, "v2.0"));
    Send(kHost, Text(MessageKind::kCreateRoom, "R1"));
    // The two conditions together give each state its steps: kHostAlone neither joins nor closes,
    // kHostAloneClosed only closes, kTwoOpen only joins, and kTwoClosed and kTwoWithCopies do
    // both.
    if (state != State::kHostAlone && state != State::kHostAloneClosed)
      Send(kGuest, Text(MessageKind::kJoinRoom, "R1"));
    // The close has to follow the join, because a closed room refuses newcomers with kRoomClosed.
    if (state != State::kHostAlone && state != State::kTwoOpen) Send(kHost, Open(false));
    if (state == State::kTwoWithCopies) {
      // Each player copies the template of its own role; swapped, both would be refused, the host
      // with kNotGuest and the guest with kNotMaster.
      Send(kHost, Text(MessageKind::kCreateCopy, std::string(net::kHostStreamerTemplate)));
      Send(kGuest, Text(MessageKind::kCreateCopy, std::string(net::kGuestStreamerTemplate)));
    }
    // The tests compare absolute refusal counts, so the set-up must leave the counter at zero. The
    // recorded replies are dropped for the same reason: from here on, sent holds only the answers
    // to the message under test.
    EXPECT_EQ(service.Stats().refused, 0u) << "the set-up itself was refused";
    sink.sent.clear();
  }

  // Static, so that the case table can build messages before there is a World.
  static RoomMessage Text(MessageKind kind, std::string text) {
    RoomMessage m;
    m.kind = kind;
    m.text = std::move(text);
    return m;
  }
  static RoomMessage Open(bool open) {
    RoomMessage m;
    m.kind = MessageKind::kSetOpen;
    m.open = open;
    return m;
  }
};

// A message with empty text. For kCreateRoom this is a valid request: the server then makes up the
// name.
RoomMessage Plain(MessageKind kind) {
  return World::Text(kind, "");
}

// Builds a call as the client sends it, with arg as its raw bytes and no sender; the service adds
// the actor when it relays. The view defaults to the race manager's, and the row with view 7 shows
// that another one is refused.
RoomMessage Call(RoomCall call, CallTarget target, std::string arg = "",
                 uint32_t view = net::kRaceManagerView) {
  RoomMessage m;
  m.kind = MessageKind::kCall;
  m.call = call;
  m.target = target;
  m.viewId = view;
  m.data.assign(arg.begin(), arg.end());
  return m;
}

// viewId is left unset, because a copy's view is derived from its owner's peer id, which exists
// only once the World does. The caller fills it in.
RoomMessage Stream(size_t bytes) {
  RoomMessage m;
  m.kind = MessageKind::kStream;
  m.data.assign(bytes, 0x5A);
  return m;
}

struct Delivery {
  Who to;
  MessageKind kind;
};

// One row of the table. Rows are filled by position, so a new field belongs at the end with a
// default, or the existing rows shift.
struct Case {
  const char* what;
  State state;
  Who from;
  RoomMessage message;
  Refusal expected = Refusal::kNone;  // kNone: served
  // In the order of sending, which is checked too. Rows that expect a refusal leave it empty, and
  // the test does not read it for them.
  std::vector<Delivery> delivered = {};
  Who streamOn = kWhoCount;   // a stream goes on this player's copy
  bool otherChannel = false;  // sent on the channel its kind does not use
  // Edits the encoded bytes just before they are received, for packets that Encode would not
  // produce, such as a cut or overlong one.
  std::function<void(std::vector<uint8_t>&)> mangle = nullptr;
};

constexpr auto kAlone = State::kHostAlone;
constexpr auto kAloneClosed = State::kHostAloneClosed;
constexpr auto kOpen = State::kTwoOpen;
constexpr auto kClosed = State::kTwoClosed;
constexpr auto kCopies = State::kTwoWithCopies;
constexpr auto kA = CallTarget::kAll;
constexpr auto kM = CallTarget::kMaster;
constexpr auto kO = CallTarget::kOthers;

// Each row runs in a World of its own, so rows do not affect each other and may stand in any
// order. The mangling rows rely on the encoded layout: byte 0 is the protocol version, byte 1 the
// kind and, in a call, byte 3 the target. If Encode changes, these indexes must follow.
std::vector<Case> Cases() {
  using K = MessageKind;
  using R = Refusal;
  const std::string longName(21, 'n');
  // The pair marks the limit for room names from both sides: 32 is served, 33 is refused with
  // kBadName. The letters are ASCII, so bytes and code points are equal in number here.
  const std::string room32(32, 'r');
  const std::string room33(33, 'r');
  // clang-format off
  return {
      // ---- Calls: role, target, arguments, room state
      {"guest asks to join", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, "Bob"), R::kNone,
       {{kHost, K::kCallRelayed}}},
      {"host asks to join", kOpen, kHost, Call(RoomCall::kAskJoinRoom, kM, "Ann"), R::kNotGuest},
      {"ask to join sent to others", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kO, "Bob"),
       R::kWrongTarget},
      {"ask with a ';' in the name", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, "Bo;b"),
       R::kBadArgs},
      {"ask with blanks around", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, " Bob"),
       R::kBadArgs},
      {"ask with an empty name", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, ""), R::kBadArgs},
      {"ask with 21 code points", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, longName),
       R::kBadArgs},
      {"host sends the names", kOpen, kHost, Call(RoomCall::kSendJoinRoom, kO, "Ann;Bob"),
       R::kNone, {{kGuest, K::kCallRelayed}}},
      {"guest sends the names", kOpen, kGuest, Call(RoomCall::kSendJoinRoom, kO, "Ann;Bob"),
       R::kNotMaster},
      {"a list of three names", kOpen, kHost, Call(RoomCall::kSendJoinRoom, kO, "Ann;Bob;Cy"),
       R::kBadArgs},
      {"a list with an empty name", kOpen, kHost, Call(RoomCall::kSendJoinRoom, kO, "Ann;"),
       R::kBadArgs},
      {"kick while open", kOpen, kHost, Call(RoomCall::kSendKickPlayer, kO, "Bob"), R::kNone,
       {{kGuest, K::kCallRelayed}}},
      {"kick after the close", kClosed, kHost, Call(RoomCall::kSendKickPlayer, kO, "Bob"),
       R::kRoomNotOpen},
      {"guest kicks", kOpen, kGuest, Call(RoomCall::kSendKickPlayer, kO, "Ann"), R::kNotMaster},
      {"guest sends its avatar", kOpen, kGuest, Call(RoomCall::kSendSyncAvatar, kO, "\xFF\xD8"),
       R::kNone, {{kHost, K::kCallRelayed}}},
      {"an empty avatar", kOpen, kHost, Call(RoomCall::kSendSyncAvatar, kO, ""), R::kBadArgs},
      {"no avatar, with an argument", kOpen, kHost, Call(RoomCall::kSendNullAvatar, kO, "x"),
       R::kBadArgs},
      {"sync server in a room of one", kAloneClosed, kHost,
       Call(RoomCall::kSendSyncServer, kO), R::kNeedsTwoPlayers},
      {"sync server", kCopies, kHost, Call(RoomCall::kSendSyncServer, kO), R::kNone,
       {{kGuest, K::kCallRelayed}}},
      {"sync server from the guest", kCopies, kGuest, Call(RoomCall::kSendSyncServer, kO),
       R::kNotMaster},
      {"sync client", kCopies, kGuest, Call(RoomCall::kSendSyncClient, kM), R::kNone,
       {{kHost, K::kCallRelayed}}},
      {"sync client from the host", kCopies, kHost, Call(RoomCall::kSendSyncClient, kM),
       R::kNotGuest},
      {"start reaches both", kCopies, kHost, Call(RoomCall::kSendStartGame, kA), R::kNone,
       {{kHost, K::kCallRelayed}, {kGuest, K::kCallRelayed}}},
      {"start from the guest", kCopies, kGuest, Call(RoomCall::kSendStartGame, kA),
       R::kNotMaster},
      {"start sent to others only", kCopies, kHost, Call(RoomCall::kSendStartGame, kO),
       R::kWrongTarget},
      {"start in a room of one", kAlone, kHost, Call(RoomCall::kSendStartGame, kA),
       R::kNeedsTwoPlayers},
      {"a call on another view", kOpen, kHost, Call(RoomCall::kSendNullAvatar, kO, "", 7),
       R::kUnknownView},
      {"a call from the lobby", kOpen, kLobby, Call(RoomCall::kSendNullAvatar, kO),
       R::kNotInRoom},
      {"a call on the stream channel", kOpen, kHost, Call(RoomCall::kSendNullAvatar, kO),
       R::kWrongChannel, {}, kWhoCount, true},

      // ---- Copies: which template, whose, how many
      {"host copies its streamer", kClosed, kHost,
       World::Text(K::kCreateCopy, "PreSyncServer"), R::kNone, {{kGuest, K::kCopyCreated}}},
      {"guest copies the host's streamer", kClosed, kGuest,
       World::Text(K::kCreateCopy, "PreSyncServer"), R::kNotMaster},
      {"host copies the guest's streamer", kClosed, kHost,
       World::Text(K::kCreateCopy, "PreSyncClient"), R::kNotGuest},
      {"a copy of another template", kClosed, kHost, World::Text(K::kCreateCopy, "Coin"),
       R::kUnknownTemplate},
      {"a second copy", kCopies, kHost, World::Text(K::kCreateCopy, "PreSyncServer"),
       R::kSecondCopy},

      // ---- Streams: only the owner, only on the stream channel, capped
      {"host streams on its copy", kCopies, kHost, Stream(1536), R::kNone,
       {{kGuest, K::kStreamRelayed}}, kHost},
      {"host streams on the guest's copy", kCopies, kHost, Stream(1536), R::kNotOwner, {},
       kGuest},
      {"a stream on no copy", kClosed, kHost, Stream(1536), R::kUnknownView, {}, kHost},
      {"a stream on the reliable channel", kCopies, kHost, Stream(1536), R::kWrongChannel, {},
       kHost, true},
      {"a stream over 16 KiB", kCopies, kHost, Stream(net::kMaxStreamBytes + 1), R::kOversize,
       {}, kHost},

      // ---- The lobby: names, places, open flags, versions
      {"create with a taken name", kAlone, kLobby, World::Text(K::kCreateRoom, "R1"),
       R::kNameTaken},
      {"create with 32 code points", kAlone, kLobby, World::Text(K::kCreateRoom, room32),
       R::kNone, {{kLobby, K::kCreated}}},
      {"create with 33 code points", kAlone, kLobby, World::Text(K::kCreateRoom, room33),
       R::kBadName},
      {"create with blanks only", kAlone, kLobby, World::Text(K::kCreateRoom, "   "),
       R::kBadName},
      {"create with a control character", kAlone, kLobby, World::Text(K::kCreateRoom, "R\x02"),
       R::kBadName},
      {"create with no name", kAlone, kLobby, Plain(K::kCreateRoom), R::kNone,
       {{kLobby, K::kCreated}}},
      {"create the taken name in another version", kAlone, kOtherVersion,
       World::Text(K::kCreateRoom, "R1"), R::kNone, {{kOtherVersion, K::kCreated}}},
      {"create while in a room", kAlone, kHost, World::Text(K::kCreateRoom, "R2"), R::kInRoom},
      {"join by name", kAlone, kLobby, World::Text(K::kJoinRoom, "R1"), R::kNone,
       {{kLobby, K::kJoined}, {kHost, K::kPlayerJoined}}},
      {"join a full room", kOpen, kLobby, World::Text(K::kJoinRoom, "R1"), R::kRoomFull},
      {"join a closed room", kAloneClosed, kLobby, World::Text(K::kJoinRoom, "R1"),
       R::kRoomClosed},
      {"join a room that is not there", kAlone, kLobby, World::Text(K::kJoinRoom, "R9"),
       R::kNoSuchRoom},
      {"join across versions", kAlone, kOtherVersion, World::Text(K::kJoinRoom, "R1"),
       R::kNoSuchRoom},
      {"join at random", kAlone, kLobby, Plain(K::kJoinRandom), R::kNone,
       {{kLobby, K::kJoined}, {kHost, K::kPlayerJoined}}},
      {"join at random, only full rooms", kOpen, kLobby, Plain(K::kJoinRandom), R::kNone,
       {{kLobby, K::kRandomJoinFailed}}},
      {"join at random, only closed rooms", kAloneClosed, kLobby, Plain(K::kJoinRandom),
       R::kNone, {{kLobby, K::kRandomJoinFailed}}},
      {"join at random across versions", kAlone, kOtherVersion, Plain(K::kJoinRandom), R::kNone,
       {{kOtherVersion, K::kRandomJoinFailed}}},
      {"guest closes the room", kOpen, kGuest, World::Open(false), R::kNotMaster},
      {"host closes the room", kOpen, kHost, World::Open(false), R::kNone,
       {{kHost, K::kOpenChanged}, {kGuest, K::kOpenChanged}}},
      {"guest leaves", kOpen, kGuest, Plain(K::kLeaveRoom), R::kNone,
       {{kHost, K::kPlayerLeft}, {kGuest, K::kLeft}}},
      {"leave from the lobby", kOpen, kLobby, Plain(K::kLeaveRoom), R::kNotInRoom},
      {"the list", kOpen, kLobby, Plain(K::kListRooms), R::kNone, {{kLobby, K::kRoomList}}},

      // ---- Hello and the packet itself
      {"a second hello", kAlone, kLobby, World::Text(K::kHello, "v1.0"), R::kAlreadyHello},
      {"anything before hello", kAlone, kNoHello, Plain(K::kListRooms), R::kNoHello},
      {"an empty version", kAlone, kNoHello, World::Text(K::kHello, ""), R::kBadVersionText},
      {"a server's kind from a client", kAlone, kHost, Plain(K::kLeft), R::kUnknownKind},
      {"an unknown kind", kOpen, kHost, Plain(K::kLeaveRoom), R::kUnknownKind, {}, kWhoCount,
       false, [](std::vector<uint8_t>& b) { b[1] = 200; }},
      {"a truncated call", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, "Bob"),
       R::kTruncated, {}, kWhoCount, false, [](std::vector<uint8_t>& b) { b.pop_back(); }},
      {"a byte left over", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, "Bob"),
       R::kTrailingBytes, {}, kWhoCount, false, [](std::vector<uint8_t>& b) { b.push_back(0); }},
      {"another protocol version", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, "Bob"),
       R::kBadVersion, {}, kWhoCount, false, [](std::vector<uint8_t>& b) { b[0] = 2; }},
      {"a target out of range", kOpen, kGuest, Call(RoomCall::kAskJoinRoom, kM, "Bob"),
       R::kBadValue, {}, kWhoCount, false, [](std::vector<uint8_t>& b) { b[3] = 9; }},
      {"a packet over 64 KiB", kOpen, kGuest, Call(RoomCall::kSendSyncAvatar, kO), R::kOversize,
       {}, kWhoCount, false, [](std::vector<uint8_t>& b) { b.resize(net::kMaxPacketBytes + 1); }},
  };
  // clang-format on
}

// Creating and joining by name have refusal kinds of their own; the rest share kRefused. A random
// join that finds no room is not a refusal at all: it counts as served and is answered with
// kRandomJoinFailed.
MessageKind AnswerToRefused(MessageKind kind) {
  if (kind == MessageKind::kCreateRoom) return MessageKind::kCreateRefused;
  if (kind == MessageKind::kJoinRoom) return MessageKind::kJoinRefused;
  return MessageKind::kRefused;
}

// Runs each row in four steps: bring a fresh World into the row's state, encode and perhaps mangle
// the message, hand it to the service, then compare the counters and the recorded packets with the
// row.
TEST(RoomService, EachMessageInEachStateIsRelayedOrRefused) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.what);
    World world(c.state);
    RoomMessage m = c.message;
    // Only now are the peer ids known. For "host streams on the guest's copy" this gives the
    // guest's view while the host stays the sender, hence kNotOwner.
    if (c.streamOn != kWhoCount) m.viewId = net::CopyViewId(world.id[c.streamOn]);
    std::vector<uint8_t> bytes;
    net::Encode(m, bytes);
    if (c.mangle) c.mangle(bytes);
    // Taken from the message and not from the bytes, so a row that mangles the kind byte still
    // uses the channel of its original kind.
    Channel channel = net::ChannelOf(m.kind);
    if (c.otherChannel)
      channel = channel == Channel::kReliable ? Channel::kStream : Channel::kReliable;
    world.service.Receive(world.id[c.from], channel, bytes);

    const RoomServiceStats& stats = world.service.Stats();
    std::vector<Sent>& sent = world.sink.sent;
    if (c.expected != Refusal::kNone) {
      // Total and reason are both one, so the message was refused once and under no second reason.
      // The oversized avatar shows that order matters: its padding would also be trailing bytes,
      // yet kOversize is expected.
      EXPECT_EQ(stats.refused, 1u);
      EXPECT_EQ(stats.refusedBy[static_cast<size_t>(c.expected)], 1u);
      // A single packet, back to the sender, proves that nothing was relayed. It is an ASSERT
      // because sent[0] is read next; a failure ends the whole test, so later rows do not run.
      ASSERT_EQ(sent.size(), 1u);
      EXPECT_EQ(sent[0].to, world.id[c.from]);
      EXPECT_EQ(sent[0].message.kind, AnswerToRefused(c.message.kind));
      EXPECT_EQ(sent[0].message.reason, c.expected)
          << "refused for " << net::RefusalName(sent[0].message.reason);
      continue;
    }
    EXPECT_EQ(stats.refused, 0u) << "refused for "
                                 << net::RefusalName(sent.empty() ? Refusal::kNone
                                                                  : sent[0].message.reason);
    ASSERT_EQ(sent.size(), c.delivered.size());
    // Compared by index, so the order counts. When the guest leaves, the host's kPlayerLeft must
    // come before the guest's own kLeft; the same two packets the other way round would fail.
    for (size_t i = 0; i < sent.size(); ++i) {
      EXPECT_EQ(sent[i].to, world.id[c.delivered[i].to]) << i;
      EXPECT_EQ(sent[i].message.kind, c.delivered[i].kind) << i;
      EXPECT_EQ(sent[i].channel, net::ChannelOf(sent[i].message.kind)) << i;
      // Relayed calls and copies name their sender; relayed bytes are the sent ones.
      const MessageKind kind = sent[i].message.kind;
      // The client's message names no sender, so the actor must come from the service. When the
      // guest asks to join, the host has to see id[kGuest] there.
      if (kind == MessageKind::kCallRelayed || kind == MessageKind::kCopyCreated) {
        EXPECT_EQ(sent[i].message.actor, world.id[c.from]);
      }
      if (kind == MessageKind::kCallRelayed || kind == MessageKind::kStreamRelayed) {
        EXPECT_EQ(sent[i].message.data, m.data);
      }
    }
  }
}

// Works without World, since it needs dozens of peers, each with its own room, more than one list
// may hold.
TEST(RoomService, MadeUpNamesAreUniqueAndTheListStopsAtFifty) {
  RecordingSink sink;
  RoomService service(sink);
  auto send = [&](PeerId p, const RoomMessage& m) {
    std::vector<uint8_t> b;
    net::Encode(m, b);
    service.Receive(p, net::ChannelOf(m.kind), b);
  };
  // A player who takes the name the server would make next does not make
  // the server reuse it.
  const PeerId squatter = service.Connect();
  send(squatter, World::Text(MessageKind::kHello, "v1.0"));
  // Claims a name of the form the server makes up itself, before the server has made any.
  send(squatter, World::Text(MessageKind::kCreateRoom, "Room 1"));
  std::vector<std::string> names = {"Room 1"};
  for (int i = 0; i < 54; ++i) {
    const PeerId p = service.Connect();
    send(p, World::Text(MessageKind::kHello, "v1.0"));
    send(p, Plain(MessageKind::kCreateRoom));
    // A served create sends one packet, to its creator, so the last one recorded is this peer's
    // answer. The ASSERT keeps a refusal's text out of names.
    ASSERT_EQ(sink.sent.back().message.kind, MessageKind::kCreated);
    names.push_back(sink.sent.back().message.text);
  }
  // Sorting puts equal names side by side, so adjacent_find reaches the end only if there is no
  // duplicate. "Room 1" is in the list too, so a clash with the claimed name would show.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());

  const PeerId looker = service.Connect();
  send(looker, World::Text(MessageKind::kHello, "v1.0"));
  send(looker, Plain(MessageKind::kListRooms));
  // A reference into sink.sent, which may move its elements when another packet is recorded. Read
  // list only before the next send or disconnect.
  const RoomMessage& list = sink.sent.back().message;
  ASSERT_EQ(list.kind, MessageKind::kRoomList);
  ASSERT_EQ(list.rooms.size(), net::kMaxRoomList);
  EXPECT_EQ(list.rooms[0].name, "Room 1");  // oldest first
  EXPECT_EQ(list.rooms[0].players, 1);
  // The first room plus the 54 from the loop. The list above was cut short, but the rooms beyond
  // it still exist; the looker has none.
  EXPECT_EQ(service.RoomCount(), 55u);

  // Rooms vanish with their last player, and their names are free again.
  service.Disconnect(squatter);
  // Its only player is gone, so the room went at once: 55 - 1 = 54.
  EXPECT_EQ(service.RoomCount(), 54u);
  send(looker, World::Text(MessageKind::kCreateRoom, "Room 1"));
  EXPECT_EQ(sink.sent.back().message.kind, MessageKind::kCreated);
  // Covers the test from its start: no hello, create or list request was refused, including the
  // second "Room 1".
  EXPECT_EQ(service.Stats().refused, 0u);
}

// Follows a race whose host loses the connection: the guest is told and becomes master, the host's
// copy disappears, the room stays closed, and it goes away with the guest.
TEST(RoomService, AHostWhoDropsLeavesTheGuestAsMasterAndNothingBehind) {
  World world(State::kTwoWithCopies);
  world.service.Disconnect(world.id[kHost]);
  // One packet only. A guest who leaves on request gets kLeft as well, but a dropped peer can no
  // longer be answered.
  ASSERT_EQ(world.sink.sent.size(), 1u);
  EXPECT_EQ(world.sink.sent[0].to, world.id[kGuest]);
  EXPECT_EQ(world.sink.sent[0].message.kind, MessageKind::kPlayerLeft);
  EXPECT_EQ(world.sink.sent[0].message.actor, world.id[kHost]);
  EXPECT_EQ(world.sink.sent[0].message.master, world.id[kGuest]);
  // The host's copy went with it: a stream on it is now on no copy.
  world.sink.sent.clear();
  RoomMessage m = Stream(10);
  // In the table a stream on a copy that belongs to the other player gives kNotOwner. Here the
  // same attempt must give kUnknownView, which tells a removed copy from one that is still there.
  m.viewId = net::CopyViewId(world.id[kHost]);
  world.Send(kGuest, m);
  EXPECT_EQ(world.service.Stats().refusedBy[static_cast<size_t>(Refusal::kUnknownView)], 1u);
  // The closed room takes no one new.
  world.Send(kLobby, World::Text(MessageKind::kJoinRoom, "R1"));
  // One of the two places is free again, so kRoomFull would be wrong; the reason has to be the
  // closing, which outlasts the host who did it.
  EXPECT_EQ(world.sink.sent.back().message.reason, Refusal::kRoomClosed);
  world.service.Disconnect(world.id[kGuest]);
  EXPECT_EQ(world.service.RoomCount(), 0u);
  // Five connected and two dropped, which leaves three: the two in the lobbies and the one without
  // a hello. Disconnecting must remove the peer as well as its room.
  EXPECT_EQ(world.service.PeerCount(), static_cast<size_t>(kWhoCount) - 2);
}

}  // namespace
}  // namespace md::rooms
