/*
 * Turns room messages into packets and back, and holds the tables that say who may make which call
 * and with what argument. Encode and Decode both run through Fields, a switch on the kind, with a
 * Writer or a Reader doing the work. The reader remembers its first error and then reads nothing
 * more, so the field list needs no checks in between and Decode looks at the outcome at the end.
 * The kind has to be set before Fields runs, because it picks the layout.
 */
#include "platform/net/rooms_protocol.h"

#include <array>

#include "platform/net/race_names.h"

namespace md::net {
namespace {

// Texts are at most this many bytes on the wire (a room name of 32 code
// points of four bytes each fits).
constexpr size_t kMaxRoomNameBytes = kMaxRoomNameCodePoints * 4;

// Writer and Reader have the same methods, so that one list of fields per
// kind (Fields, below) both writes and reads a message: the two directions
// cannot drift apart.
class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  bool ok() const { return true; }
  void U8(const uint8_t& v) { out_.push_back(v); }
  void U32(const uint32_t& v) {
    // Lowest byte first whatever the machine's own order: 1001 goes out as E9 03 00 00.
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  void Flag(const bool& v) { U8(v ? 1 : 0); }
  // Lengths that do not fit their prefix are clamped; the reader refuses the
  // result as oversize or trailing, never as something else.
  void Text(size_t, const std::string& s) {
    // The text caps are 128 bytes or less, so a text cut to 255 is still over its cap when it is
    // read.
    const size_t n = s.size() > 255 ? 255 : s.size();
    U8(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void Blob(size_t, const std::vector<uint8_t>& b) {
    U32(static_cast<uint32_t>(b.size()));
    out_.insert(out_.end(), b.begin(), b.end());
  }
  template <class E>
  void Enum(const E& e, uint8_t, uint8_t) {
    U8(static_cast<uint8_t>(e));
  }
  template <class T>
  void Count(size_t, const std::vector<T>& list) {
    U8(static_cast<uint8_t>(list.size()));
  }

 private:
  std::vector<uint8_t>& out_;
};

// Every read checks what is left first; after the first failure nothing more
// is read and the fields keep what they held.
class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  Refusal error() const { return error_; }
  bool ok() const { return error_ == Refusal::kNone; }
  // Reads move at_ only after Need has agreed, so it never passes the end and this subtraction
  // cannot wrap.
  size_t left() const { return in_.size() - at_; }

  void U8(uint8_t& v) {
    if (Need(1)) v = in_[at_++];
  }
  void U32(uint32_t& v) {
    if (!Need(4)) return;
    // Cleared only once four bytes are known to be there, so a short packet leaves the old value
    // alone.
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[at_++]) << (8 * i);
  }
  void Flag(bool& v) {
    uint8_t b = 0;
    // Going through Enum makes a byte other than 0 or 1 a kBadValue instead of counting it as
    // true.
    Enum(b, 0, 1);
    if (ok()) v = b == 1;
  }
  void Text(size_t cap, std::string& out) {
    const size_t n = Length(1, cap);
    // After a failed Length, n is 0 but Need still says no, so the old text stays. A valid length
    // of 0 passes and empties it.
    if (!Need(n)) return;
    out.assign(reinterpret_cast<const char*>(in_.data() + at_), n);
    at_ += n;
  }
  void Blob(size_t cap, std::vector<uint8_t>& out) {
    const size_t n = Length(4, cap);
    if (!Need(n)) return;
    out.assign(in_.begin() + static_cast<std::ptrdiff_t>(at_),
               in_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
  }
  // An enum whose values run from `first` to `last`.
  template <class E>
  void Enum(E& e, uint8_t first, uint8_t last) {
    uint8_t v = 0;
    U8(v);
    // The range is checked on the raw byte, before the cast, so e never holds a value outside
    // first to last.
    if (ok() && (v < first || v > last)) Fail(Refusal::kBadValue);
    if (ok()) e = static_cast<E>(v);
  }
  // A list's length, checked against its cap before the list is sized.
  template <class T>
  void Count(size_t cap, std::vector<T>& list) {
    const size_t n = Length(1, cap);
    // Only the cap bounds the size here, not the bytes left; a packet too short for its entries
    // fails with kTruncated while they are read.
    if (ok()) list.resize(n);
  }

 private:
  // A length prefix of `bytes` bytes, refused when over `cap`.
  size_t Length(int bytes, size_t cap) {
    uint32_t n = 0;
    if (bytes == 1) {
      uint8_t b = 0;
      U8(b);
      n = b;
    } else {
      U32(n);
    }
    // The cap is tested before the bytes left: under a cap of 64, a prefix of 65 is kOversize even
    // if the packet is also short.
    if (ok() && n > cap) Fail(Refusal::kOversize);
    return ok() ? n : 0;
  }
  bool Need(size_t n) {
    if (!ok()) return false;
    // Compares n with what is left instead of adding it to at_, so a huge length cannot overflow
    // the sum.
    if (left() < n) {
      Fail(Refusal::kTruncated);
      return false;
    }
    return true;
  }
  void Fail(Refusal why) {
    // The first reason stands; a later failure does not replace it.
    if (ok()) error_ = why;
  }
  std::span<const uint8_t> in_;
  size_t at_ = 0;
  Refusal error_ = Refusal::kNone;
};

// Indexed by the call's code minus 1, so the order must follow RoomCall.
constexpr std::array<std::string_view, kRoomCallCount> kCallNames = {
    "AskJoinRoom",    "SendJoinRoom",   "SendKickPlayer", "SendSyncAvatar",
    "SendNullAvatar", "SendSyncServer", "SendSyncClient", "SendStartGame",
};

// Indexed by the reason's own value, so the order must follow Refusal. A missing entry would still
// compile and leave the last name empty.
constexpr std::array<std::string_view, kRefusalCount> kRefusalNames = {
    "none",           "bad version",      "truncated",         "oversize",
    "trailing bytes", "bad value",        "unknown kind",      "wrong channel",
    "no hello",       "second hello",     "bad game version",  "in a room",
    "not in a room",  "bad name",         "name taken",        "no such room",
    "room closed",    "room full",        "not the master",    "not the guest",
    "wrong target",   "bad arguments",    "needs two players", "room not open",
    "unknown view",   "unknown template", "second copy",       "not the owner",
};

// In RoomCall order like the names, since RuleOf also looks up code minus 1; a swapped row would
// give a call another call's rule.
constexpr std::array<CallRule, kRoomCallCount> kCallRules = {{
    /* AskJoinRoom    */ {CallRole::kGuest, CallTarget::kMaster, CallArgs::kName, false, false},
    /* SendJoinRoom   */
    {CallRole::kMaster, CallTarget::kOthers, CallArgs::kNameList, false, false},
    /* SendKickPlayer */ {CallRole::kMaster, CallTarget::kOthers, CallArgs::kName, false, true},
    /* SendSyncAvatar */ {CallRole::kEither, CallTarget::kOthers, CallArgs::kPicture, false, false},
    /* SendNullAvatar */ {CallRole::kEither, CallTarget::kOthers, CallArgs::kNone, false, false},
    /* SendSyncServer */ {CallRole::kMaster, CallTarget::kOthers, CallArgs::kNone, true, false},
    /* SendSyncClient */ {CallRole::kGuest, CallTarget::kMaster, CallArgs::kNone, true, false},
    /* SendStartGame  */ {CallRole::kMaster, CallTarget::kAll, CallArgs::kNone, true, false},
}};

template <class IO, class M>
void CallFields(IO& io, M& m) {
  // Call codes start at 1, so a 0 on the wire is refused as a bad value.
  io.Enum(m.call, 1, kRoomCallCount);
  io.Enum(m.target, 0, static_cast<uint8_t>(CallTarget::kAll));
  io.U32(m.viewId);
  io.Blob(kMaxCallArgBytes, m.data);
}

// The fields of each kind, in wire order (M is const for writing).
template <class IO, class M>
void Fields(IO& io, M& m) {
  switch (m.kind) {
    case MessageKind::kHello:
      io.Text(kMaxGameVersionBytes, m.text);
      break;
    case MessageKind::kCreateRoom:
    case MessageKind::kJoinRoom:
      io.Text(kMaxRoomNameBytes, m.text);
      break;
    case MessageKind::kCreateCopy:
      io.Text(kMaxTemplateNameBytes, m.text);
      break;
    case MessageKind::kListRooms:
    case MessageKind::kJoinRandom:
    case MessageKind::kLeaveRoom:
    case MessageKind::kRandomJoinFailed:
    case MessageKind::kLeft:
      break;
    case MessageKind::kSetOpen:
    case MessageKind::kOpenChanged:
      io.Flag(m.open);
      break;
    case MessageKind::kCall:
      CallFields(io, m);
      break;
    case MessageKind::kStream:
    case MessageKind::kStreamRelayed:
      io.U32(m.viewId);
      io.Blob(kMaxStreamBytes, m.data);
      break;
    case MessageKind::kWelcome:
    case MessageKind::kPlayerJoined:
      io.U32(m.actor);
      break;
    case MessageKind::kRoomList:
      io.Count(kMaxRoomList, m.rooms);
      // Count has sized the list before this loop walks it. If Count failed, the loop goes over
      // the old entries, but their reads do nothing.
      for (auto& room : m.rooms) {
        io.Text(kMaxRoomNameBytes, room.name);
        io.U8(room.players);
        io.U8(room.maxPlayers);
        io.Flag(room.open);
      }
      break;
    case MessageKind::kCreated:
    case MessageKind::kJoined:
      io.Text(kMaxRoomNameBytes, m.text);
      io.U32(m.actor);
      io.U32(m.master);
      io.Flag(m.open);
      io.Count(kRoomCapacity, m.actors);
      for (auto& actor : m.actors) io.U32(actor);
      break;
    case MessageKind::kCreateRefused:
    case MessageKind::kJoinRefused:
      // One below the count, so kCount itself is refused as a reason.
      io.Enum(m.reason, 0, kRefusalCount - 1);
      break;
    case MessageKind::kPlayerLeft:
      io.U32(m.actor);
      io.U32(m.master);
      break;
    case MessageKind::kCallRelayed:
      io.U32(m.actor);
      CallFields(io, m);
      break;
    case MessageKind::kCopyCreated:
      io.U32(m.actor);
      io.U32(m.viewId);
      io.Text(kMaxTemplateNameBytes, m.text);
      break;
    case MessageKind::kRefused:
      io.U8(m.refusedKind);
      io.Enum(m.reason, 0, kRefusalCount - 1);
      break;
  }
}

}  // namespace

void Encode(const RoomMessage& m, std::vector<uint8_t>& out) {
  // The vector is emptied before the fields are read, so it must not be the message's own data.
  out.clear();
  Writer w(out);
  w.U8(kProtocolVersion);
  w.U8(static_cast<uint8_t>(m.kind));
  Fields(w, m);
}

// A refused packet may already have changed m: the kind and the fields before the failure hold new
// values. Use m only after kNone.
Refusal Decode(std::span<const uint8_t> packet, RoomMessage& m) {
  if (packet.size() > kMaxPacketBytes) return Refusal::kOversize;
  if (packet.empty() || packet[0] != kProtocolVersion) return Refusal::kBadVersion;
  Reader r(packet.subspan(1));
  uint8_t kind = 0;
  // A packet holding just the version byte fails here as kTruncated.
  r.U8(kind);
  if (!r.ok()) return r.error();
  // Kinds of both directions pass; a receiver that takes only one has to test for that itself.
  if (!IsClientKind(kind) && !IsServerKind(kind)) return Refusal::kUnknownKind;
  m.kind = static_cast<MessageKind>(kind);
  Fields(r, m);
  if (r.ok() && r.left() > 0) return Refusal::kTrailingBytes;
  return r.error();
}

Channel ChannelOf(MessageKind kind) {
  return kind == MessageKind::kStream || kind == MessageKind::kStreamRelayed ? Channel::kStream
                                                                             : Channel::kReliable;
}

bool IsClientKind(uint8_t kind) {
  // Relies on the client kinds running without gaps from kHello, 1, to kStream, 10. A kind added
  // after kStream needs this upper bound moved, or Decode refuses it.
  return kind >= static_cast<uint8_t>(MessageKind::kHello) &&
         kind <= static_cast<uint8_t>(MessageKind::kStream);
}

bool IsServerKind(uint8_t kind) {
  // The same holds for the server kinds, 64 to 78, with kRefused as the last.
  return kind >= static_cast<uint8_t>(MessageKind::kWelcome) &&
         kind <= static_cast<uint8_t>(MessageKind::kRefused);
}

std::string_view RoomCallName(RoomCall call) {
  const auto i = static_cast<size_t>(call);
  return i >= 1 && i <= kRoomCallCount ? kCallNames[i - 1] : std::string_view();
}

// On an unknown name *call is left as it was, so the result must be checked before it is used.
bool RoomCallByName(std::string_view name, RoomCall* call) {
  for (size_t i = 0; i < kCallNames.size(); ++i)
    if (kCallNames[i] == name) {
      *call = static_cast<RoomCall>(i + 1);
      return true;
    }
  return false;
}

const CallRule& RuleOf(RoomCall call) {
  const auto i = static_cast<size_t>(call);
  // A code outside 1 to 8 gets the rule of AskJoinRoom instead of an error. Decode lets no such
  // code through; other callers must check first.
  return kCallRules[i >= 1 && i <= kRoomCallCount ? i - 1 : 0];
}

bool CallArgsFit(RoomCall call, std::span<const uint8_t> data) {
  const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
  switch (RuleOf(call).args) {
    case CallArgs::kNone:
      return data.empty();
    case CallArgs::kName:
      return IsCleanPlayerName(text);
    case CallArgs::kPicture:
      return !data.empty();
    case CallArgs::kNameList: {
      std::string_view list = text;
      // "Ann;Bob" passes: Ann is checked in the first round, Bob in the second, where no ";" is
      // left. "Ann;" fails on the empty name after the cut, and "Ann;Bob;Cy" still has a cut after
      // two names, so the loop runs out.
      for (int names = 1; names <= kRoomCapacity; ++names) {
        const size_t cut = list.find(';');
        if (!IsCleanPlayerName(list.substr(0, cut))) return false;
        if (cut == std::string_view::npos) return true;
        list.remove_prefix(cut + 1);
      }
      return false;
    }
  }
  return false;
}

std::string_view RefusalName(Refusal reason) {
  const auto i = static_cast<size_t>(reason);
  return i < kRefusalCount ? kRefusalNames[i] : std::string_view("unknown");
}

}  // namespace md::net
