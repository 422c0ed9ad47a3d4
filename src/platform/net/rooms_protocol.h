// The race rooms' wire format, shared by the game's clients and the room
// server (engine-free: it depends on the standard library only).
//
// A packet is one message: a protocol version byte, a kind byte, then the
// kind's fields in a fixed order, little-endian. Texts and byte blobs carry
// their length in front and every length has a cap, so a reader never trusts
// a count it has not checked against both the cap and the bytes left; a
// packet with bytes left over is refused as well, so a message is read whole
// or not at all.
//
// Events, copies and calls travel on one reliable ordered channel: the race
// handshake relies on a copy arriving before the call that names it. Streams
// travel on their own unreliable sequenced channel, where a late picture is
// dropped rather than delivered after a newer one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace md::net {

inline constexpr uint8_t kProtocolVersion = 1;

// The largest packet either side accepts; the ENet hosts enforce it too.
inline constexpr size_t kMaxPacketBytes = 64 * 1024;
// A call's argument leaves room for its own header inside one packet.
inline constexpr size_t kMaxCallArgBytes = kMaxPacketBytes - 64;
// One streamed picture (a 60x80 JPEG is about 1.5 KiB).
inline constexpr size_t kMaxStreamBytes = 16 * 1024;
inline constexpr size_t kMaxRoomList = 50;
inline constexpr int kRoomCapacity = 2;
inline constexpr size_t kMaxPlayerNameCodePoints = 20;
inline constexpr size_t kMaxRoomNameCodePoints = 32;
inline constexpr size_t kMaxGameVersionBytes = 32;
inline constexpr size_t kMaxTemplateNameBytes = 64;
// The race manager's network identity: every call is made on it.
inline constexpr uint32_t kRaceManagerView = 1;
// The two network templates a race copies, one per player: the host's picture
// streamer and the guest's.
inline constexpr std::string_view kHostStreamerTemplate = "PreSyncServer";
inline constexpr std::string_view kGuestStreamerTemplate = "PreSyncClient";
// A player's copy has a view id of its own, the same on both devices, so the
// owner can stream on it before the server has answered.
inline constexpr uint32_t CopyViewId(uint32_t actor) {
  return 1000 + actor;
}

enum class Channel : uint8_t { kReliable = 0, kStream = 1 };
inline constexpr size_t kChannelCount = 2;

enum class MessageKind : uint8_t {
  // Client to server.
  kHello = 1,   // text: the game version, which names the lobby
  kListRooms,   //
  kCreateRoom,  // text: the room name, empty for one the server makes up
  kJoinRandom,  //
  kJoinRoom,    // text: the room name
  kLeaveRoom,   //
  kSetOpen,     // open
  kCall,        // call, target, viewId, data
  kCreateCopy,  // text: the template name
  kStream,      // viewId, data
  // Server to client.
  kWelcome = 64,      // actor: this connection's id
  kRoomList,          // rooms
  kCreated,           // text: room name, actor (self), master, open, actors
  kJoined,            // as kCreated
  kCreateRefused,     // reason
  kJoinRefused,       // reason
  kRandomJoinFailed,  //
  kLeft,              //
  kPlayerJoined,      // actor
  kPlayerLeft,        // actor, master (the one who stays)
  kOpenChanged,       // open
  kCallRelayed,       // actor (the sender), call, target, viewId, data
  kCopyCreated,       // actor (the owner), viewId, text: the template name
  kStreamRelayed,     // viewId, data
  kRefused,           // refusedKind, reason
};

// The remote calls of the race manager. Each has one sender role and one
// target, which the server checks.
enum class RoomCall : uint8_t {
  kAskJoinRoom = 1,
  kSendJoinRoom,
  kSendKickPlayer,
  kSendSyncAvatar,
  kSendNullAvatar,
  kSendSyncServer,
  kSendSyncClient,
  kSendStartGame,
};
inline constexpr uint8_t kRoomCallCount = 8;

enum class CallTarget : uint8_t { kOthers = 0, kMaster = 1, kAll = 2 };

enum class CallRole : uint8_t { kMaster, kGuest, kEither };
enum class CallArgs : uint8_t {
  kNone,      // nothing
  kName,      // one clean player name
  kNameList,  // one or two clean player names joined with ";"
  kPicture,   // a picture's bytes, not empty (the receiver checks the header)
};

// Who may make a call, to whom, with what, and when. The server refuses a
// call that breaks its rule and the receiving client drops one, so a
// misbehaving peer is stopped twice by the one table.
struct CallRule {
  CallRole role;
  CallTarget target;
  CallArgs args;
  bool needsTwoPlayers;  // the handshake: there must be someone to race
  bool onlyWhileOpen;    // a kick once the race has closed the room would hand the host a win
};
const CallRule& RuleOf(RoomCall call);
bool CallArgsFit(RoomCall call, std::span<const uint8_t> data);

// Why a message was not read or not served. kNone is success.
enum class Refusal : uint8_t {
  kNone = 0,
  kBadVersion,       // another protocol version, or an empty packet
  kTruncated,        // a field runs past the end
  kOversize,         // a length over its cap, or a packet over kMaxPacketBytes
  kTrailingBytes,    // bytes left after the last field
  kBadValue,         // an enum or flag out of range
  kUnknownKind,      // not a kind the receiver accepts
  kWrongChannel,     // a stream on the reliable channel or the other way round
  kNoHello,          // anything before the hello
  kAlreadyHello,     //
  kBadVersionText,   // an empty or unprintable game version
  kInRoom,           // create or join while already in a room
  kNotInRoom,        //
  kBadName,          // not a clean player name, or a bad room name
  kNameTaken,        // a room of that name exists in the lobby
  kNoSuchRoom,       //
  kRoomClosed,       //
  kRoomFull,         //
  kNotMaster,        // a master's call or flag from the guest
  kNotGuest,         // a guest's call from the master
  kWrongTarget,      // a call sent to other than its target
  kBadArgs,          // arguments a call does not take
  kNeedsTwoPlayers,  // a handshake call in a room of one
  kRoomNotOpen,      // a kick once the race has closed the room
  kUnknownView,      // a call on other than the race manager
  kUnknownTemplate,  // a copy of a template the race does not stream
  kSecondCopy,       // a second copy by the same player
  kNotOwner,         // a stream on a copy the sender does not own
  kCount,
};
inline constexpr size_t kRefusalCount = static_cast<size_t>(Refusal::kCount);

struct RoomInfo {
  std::string name;
  uint8_t players = 0;
  uint8_t maxPlayers = kRoomCapacity;
  bool open = true;
  bool operator==(const RoomInfo&) const = default;
};

// One message of any kind; each kind reads and writes only its own fields
// (listed beside MessageKind), the rest keep whatever they held. A decoder
// reuses one of these so that a steady stream allocates nothing.
struct RoomMessage {
  MessageKind kind = MessageKind::kHello;
  std::string text;
  uint32_t actor = 0;
  uint32_t master = 0;
  uint32_t viewId = 0;
  RoomCall call = RoomCall::kAskJoinRoom;
  CallTarget target = CallTarget::kOthers;
  bool open = true;
  Refusal reason = Refusal::kNone;
  uint8_t refusedKind = 0;
  std::vector<uint32_t> actors;  // at most kRoomCapacity
  std::vector<RoomInfo> rooms;   // at most kMaxRoomList
  std::vector<uint8_t> data;
};

// Writes `message` into `out` (replacing its contents). A field over its cap
// is written as given; the reader refuses it.
void Encode(const RoomMessage& message, std::vector<uint8_t>& out);
// Reads one packet into `out`; kNone when it was read whole.
Refusal Decode(std::span<const uint8_t> packet, RoomMessage& out);

// The channel a kind travels on.
Channel ChannelOf(MessageKind kind);
bool IsClientKind(uint8_t kind);
bool IsServerKind(uint8_t kind);

// Names as the game calls them ("SendStartGame"); empty for an unknown code.
std::string_view RoomCallName(RoomCall call);
// False when `name` is no call of the race manager.
bool RoomCallByName(std::string_view name, RoomCall* call);
std::string_view RefusalName(Refusal reason);

}  // namespace md::net
