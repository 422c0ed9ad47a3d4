/*
 * Tests how room messages become bytes and are read back. A packet starts with the protocol
 * version and the message kind, followed by the fields of that kind. The round-trip test builds a
 * message with Full, encodes and decodes it, and compares the result with SameFields; the table of
 * bad packets checks that Decode names the right reason for each. The last test covers the lookups
 * for channels, call names and refusal texts.
 */
#include "platform/net/rooms_protocol.h"

#include <gtest/gtest.h>

#include <functional>

namespace md::net {
namespace {

// Fills the fields of all kinds at once, so one message serves for any of them; a kind's encoding
// takes what it needs and SameFields compares just that part.
RoomMessage Full(MessageKind kind) {
  RoomMessage m;
  m.kind = kind;
  m.text = "Room \xC3\xA9t\xC3\xA9";
  // Four different bytes, so that one lost or misplaced between writing and reading changes the
  // value.
  m.actor = 0x01020304;
  m.master = 77;
  m.viewId = CopyViewId(9);
  m.call = RoomCall::kSendStartGame;
  m.target = CallTarget::kAll;
  m.open = false;
  m.reason = Refusal::kNameTaken;
  m.refusedKind = 3;
  m.actors = {5, 6};
  m.rooms = {{"A", 1, 2, true}, {"B", 2, 2, false}};
  // Has a zero in the middle, which would cut the data short if it were handled as a C string.
  m.data = {0xFF, 0xD8, 0x00, 0x01};
  return m;
}

// The fields each kind carries, compared after a round trip.
bool SameFields(const RoomMessage& a, const RoomMessage& b) {
  // A kind without a case here falls to the default and passes unchecked beyond its kind. A new
  // kind that carries fields needs its own case, or a field lost on the way goes unnoticed.
  switch (a.kind) {
    case MessageKind::kHello:
    case MessageKind::kCreateRoom:
    case MessageKind::kJoinRoom:
    case MessageKind::kCreateCopy:
      return a.text == b.text;
    case MessageKind::kSetOpen:
    case MessageKind::kOpenChanged:
      return a.open == b.open;
    case MessageKind::kCall:
      return a.call == b.call && a.target == b.target && a.viewId == b.viewId && a.data == b.data;
    case MessageKind::kStream:
    case MessageKind::kStreamRelayed:
      return a.viewId == b.viewId && a.data == b.data;
    case MessageKind::kWelcome:
    case MessageKind::kPlayerJoined:
      return a.actor == b.actor;
    case MessageKind::kRoomList:
      return a.rooms == b.rooms;
    case MessageKind::kCreated:
    case MessageKind::kJoined:
      return a.text == b.text && a.actor == b.actor && a.master == b.master && a.open == b.open &&
             a.actors == b.actors;
    case MessageKind::kCreateRefused:
    case MessageKind::kJoinRefused:
      return a.reason == b.reason;
    case MessageKind::kPlayerLeft:
      return a.actor == b.actor && a.master == b.master;
    case MessageKind::kCallRelayed:
      return a.actor == b.actor && a.call == b.call && a.target == b.target &&
             a.viewId == b.viewId && a.data == b.data;
    case MessageKind::kCopyCreated:
      return a.actor == b.actor && a.viewId == b.viewId && a.text == b.text;
    case MessageKind::kRefused:
      return a.refusedKind == b.refusedKind && a.reason == b.reason;
    default:
      return true;
  }
}

std::vector<MessageKind> AllKinds() {
  std::vector<MessageKind> kinds;
  // Asks about all 256 byte values, so a new kind joins the round trip by itself. The counter is
  // an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  for (int k = 0; k < 256; ++k)
    if (IsClientKind(static_cast<uint8_t>(k)) || IsServerKind(static_cast<uint8_t>(k)))
      kinds.push_back(static_cast<MessageKind>(k));
  return kinds;
}

// The cuts start at 2, just after version and kind. Shorter packets have rows in the table below,
// where an empty one counts as a bad version and a lone version byte as truncated.
TEST(RoomsProtocol, EveryKindRoundTripsAndEveryShorterPrefixIsTruncated) {
  for (MessageKind kind : AllKinds()) {
    SCOPED_TRACE(static_cast<int>(kind));
    const RoomMessage sent = Full(kind);
    std::vector<uint8_t> bytes;
    Encode(sent, bytes);
    RoomMessage got;
    ASSERT_EQ(Decode(bytes, got), Refusal::kNone);
    EXPECT_EQ(got.kind, kind);
    EXPECT_TRUE(SameFields(sent, got));

    // A reader must never run past the end, whatever the cut.
    for (size_t cut = 2; cut < bytes.size(); ++cut)
      EXPECT_EQ(Decode(std::span(bytes).first(cut), got), Refusal::kTruncated) << "cut " << cut;
    // One byte after a complete message is enough to refuse it, so a packet must be used up
    // exactly.
    bytes.push_back(0);
    EXPECT_EQ(Decode(bytes, got), Refusal::kTrailingBytes);
  }
}

TEST(RoomsProtocol, MalformedPacketsAreRefusedWithTheirReason) {
  // Takes its message by value, so encoding leaves the caller's untouched.
  auto encoded = [](RoomMessage m) {
    std::vector<uint8_t> b;
    Encode(m, b);
    return b;
  };
  // The rows below capture these two by reference, and the oversize rows change them. The byte
  // makers run one by one in the last loop, in table order, so the rows that patch a call's bytes
  // still get the small one. Moving the oversize row for calls above them would hand them a packet
  // with two faults.
  RoomMessage call = Full(MessageKind::kCall);
  RoomMessage stream = Full(MessageKind::kStream);
  struct Case {
    const char* what;
    std::function<std::vector<uint8_t>()> bytes;
    Refusal expected;
  };
  const Case cases[] = {
      {"empty packet", [] { return std::vector<uint8_t>{}; }, Refusal::kBadVersion},
      {"another version",
       [&] {
         auto b = encoded(call);
         b[0] = 9;
         return b;
       },
       Refusal::kBadVersion},
      {"version only", [] { return std::vector<uint8_t>{kProtocolVersion}; }, Refusal::kTruncated},
      {"unknown kind",
       [] {
         return std::vector<uint8_t>{kProtocolVersion, 200};
       },
       Refusal::kUnknownKind},
      {"kind zero",
       [] {
         return std::vector<uint8_t>{kProtocolVersion, 0};
       },
       Refusal::kUnknownKind},
      {"call code out of range",
       [&] {
         auto b = encoded(call);
         // In a call, byte 2 is the call code and byte 3 the target. Codes start at 1, so 0 is
         // just below the range.
         b[2] = 0;
         return b;
       },
       Refusal::kBadValue},
      {"target out of range",
       [&] {
         auto b = encoded(call);
         b[3] = 3;
         return b;
       },
       Refusal::kBadValue},
      {"flag of 2",
       [] {
         return std::vector<uint8_t>{kProtocolVersion, 7, 2};
       },
       Refusal::kBadValue},
      {"stream over 16 KiB",
       [&] {
         // One byte over the limit. Encode writes it out all the same, which leaves the check to
         // Decode.
         stream.data.assign(kMaxStreamBytes + 1, 1);
         return encoded(stream);
       },
       Refusal::kOversize},
      {"call argument over its cap",
       [&] {
         call.data.assign(kMaxCallArgBytes + 1, 1);
         return encoded(call);
       },
       Refusal::kOversize},
      {"packet over 64 KiB", [] { return std::vector<uint8_t>(kMaxPacketBytes + 1, 1); },
       Refusal::kOversize},
      {"blob length past the end",
       [] { return std::vector<uint8_t>{kProtocolVersion, 10, 1, 0, 0, 0, 0, 1, 0, 0}; },
       Refusal::kTruncated},
      {"game version over 32 bytes",
       [] {
         RoomMessage m;
         m.kind = MessageKind::kHello;
         // One over the limit of 32, so a check that is off by one shows.
         m.text.assign(33, 'v');
         std::vector<uint8_t> b;
         Encode(m, b);
         return b;
       },
       Refusal::kOversize},
      {"three actors in a room",
       [] {
         RoomMessage m = Full(MessageKind::kJoined);
         // A room holds two players, so a third actor is the first count too many.
         m.actors = {1, 2, 3};
         std::vector<uint8_t> b;
         Encode(m, b);
         return b;
       },
       Refusal::kOversize},
      {"51 rooms in a list",
       [] {
         RoomMessage m = Full(MessageKind::kRoomList);
         m.rooms.assign(51, {"R", 1, 2, true});
         std::vector<uint8_t> b;
         Encode(m, b);
         return b;
       },
       Refusal::kOversize},
  };
  for (const Case& c : cases) {
    // A new message for each row, so nothing read from one packet is carried into the next.
    RoomMessage out;
    EXPECT_EQ(Decode(c.bytes(), out), c.expected) << c.what;
  }
}

TEST(RoomsProtocol, StreamsTakeTheirOwnChannelAndCallsAreKnownByName) {
  EXPECT_EQ(ChannelOf(MessageKind::kStream), Channel::kStream);
  EXPECT_EQ(ChannelOf(MessageKind::kStreamRelayed), Channel::kStream);
  EXPECT_EQ(ChannelOf(MessageKind::kCall), Channel::kReliable);
  EXPECT_EQ(ChannelOf(MessageKind::kCopyCreated), Channel::kReliable);
  // Call codes run from 1 to kRoomCallCount. Turning each into its name and back proves that no
  // two share a name.
  for (uint8_t c = 1; c <= kRoomCallCount; ++c) {
    RoomCall call;
    ASSERT_TRUE(RoomCallByName(RoomCallName(static_cast<RoomCall>(c)), &call));
    EXPECT_EQ(call, static_cast<RoomCall>(c));
  }
  RoomCall call;
  EXPECT_FALSE(RoomCallByName("SendImage", &call));
  // Counts up to kRefusalCount, so a reason added without a text fails here.
  for (size_t r = 0; r < kRefusalCount; ++r)
    EXPECT_FALSE(RefusalName(static_cast<Refusal>(r)).empty()) << r;
}

}  // namespace
}  // namespace md::net
