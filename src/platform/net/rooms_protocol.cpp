#include "platform/net/rooms_protocol.h"

#include <array>

#include "platform/net/race_names.h"

namespace md::net {
namespace {

// Texts are at most this many bytes on the wire (a room name of 32 code
// points of four bytes each fits).
constexpr size_t kMaxRoomNameBytes = kMaxRoomNameCodePoints * 4;

class Writer {
 public:
  explicit Writer(std::vector<uint8_t>& out) : out_(out) {}
  void U8(uint8_t v) { out_.push_back(v); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  // Lengths that do not fit their prefix are clamped; the reader refuses the
  // result as oversize or trailing, never as something else.
  void Text(std::string_view s) {
    const size_t n = s.size() > 255 ? 255 : s.size();
    U8(static_cast<uint8_t>(n));
    out_.insert(out_.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  }
  void Blob(std::span<const uint8_t> b) {
    U32(static_cast<uint32_t>(b.size()));
    out_.insert(out_.end(), b.begin(), b.end());
  }

 private:
  std::vector<uint8_t>& out_;
};

class Reader {
 public:
  explicit Reader(std::span<const uint8_t> in) : in_(in) {}
  Refusal error() const { return error_; }
  bool ok() const { return error_ == Refusal::kNone; }
  size_t left() const { return in_.size() - at_; }

  uint8_t U8() {
    if (!Need(1)) return 0;
    return in_[at_++];
  }
  uint32_t U32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in_[at_++]) << (8 * i);
    return v;
  }
  bool Flag() {
    const uint8_t v = U8();
    if (v > 1) Fail(Refusal::kBadValue);
    return v == 1;
  }
  void Text(size_t cap, std::string& out) {
    const size_t n = U8();
    if (!ok()) return;
    if (n > cap) return Fail(Refusal::kOversize);
    if (!Need(n)) return;
    out.assign(reinterpret_cast<const char*>(in_.data() + at_), n);
    at_ += n;
  }
  void Blob(size_t cap, std::vector<uint8_t>& out) {
    const size_t n = U32();
    if (!ok()) return;
    if (n > cap) return Fail(Refusal::kOversize);
    if (!Need(n)) return;
    out.assign(in_.begin() + static_cast<std::ptrdiff_t>(at_),
               in_.begin() + static_cast<std::ptrdiff_t>(at_ + n));
    at_ += n;
  }
  void Fail(Refusal why) {
    if (ok()) error_ = why;
  }

 private:
  bool Need(size_t n) {
    if (!ok()) return false;
    if (left() < n) {
      Fail(Refusal::kTruncated);
      return false;
    }
    return true;
  }
  std::span<const uint8_t> in_;
  size_t at_ = 0;
  Refusal error_ = Refusal::kNone;
};

constexpr std::array<std::string_view, kRoomCallCount> kCallNames = {
    "AskJoinRoom",    "SendJoinRoom",   "SendKickPlayer", "SendSyncAvatar",
    "SendNullAvatar", "SendSyncServer", "SendSyncClient", "SendStartGame",
};

constexpr std::array<std::string_view, kRefusalCount> kRefusalNames = {
    "none",           "bad version",      "truncated",         "oversize",
    "trailing bytes", "bad value",        "unknown kind",      "wrong channel",
    "no hello",       "second hello",     "bad game version",  "in a room",
    "not in a room",  "bad name",         "name taken",        "no such room",
    "room closed",    "room full",        "not the master",    "not the guest",
    "wrong target",   "bad arguments",    "needs two players", "room not open",
    "unknown view",   "unknown template", "second copy",       "not the owner",
};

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

void EncodeRoomEntry(Writer& w, const RoomMessage& m) {
  w.Text(m.text);
  w.U32(m.actor);
  w.U32(m.master);
  w.U8(m.open ? 1 : 0);
  w.U8(static_cast<uint8_t>(m.actors.size()));
  for (uint32_t a : m.actors) w.U32(a);
}

void DecodeRoomEntry(Reader& r, RoomMessage& m) {
  r.Text(kMaxRoomNameBytes, m.text);
  m.actor = r.U32();
  m.master = r.U32();
  m.open = r.Flag();
  const size_t n = r.U8();
  if (!r.ok()) return;
  if (n > static_cast<size_t>(kRoomCapacity)) return r.Fail(Refusal::kOversize);
  m.actors.resize(n);
  for (uint32_t& a : m.actors) a = r.U32();
}

// Reads a call code and a target, refusing values outside their enums.
void DecodeCallHead(Reader& r, RoomMessage& m) {
  const uint8_t call = r.U8();
  const uint8_t target = r.U8();
  if (!r.ok()) return;
  if (call < 1 || call > kRoomCallCount || target > static_cast<uint8_t>(CallTarget::kAll))
    return r.Fail(Refusal::kBadValue);
  m.call = static_cast<RoomCall>(call);
  m.target = static_cast<CallTarget>(target);
}

}  // namespace

void Encode(const RoomMessage& m, std::vector<uint8_t>& out) {
  out.clear();
  Writer w(out);
  w.U8(kProtocolVersion);
  w.U8(static_cast<uint8_t>(m.kind));
  switch (m.kind) {
    case MessageKind::kHello:
    case MessageKind::kCreateRoom:
    case MessageKind::kJoinRoom:
    case MessageKind::kCreateCopy:
      w.Text(m.text);
      break;
    case MessageKind::kListRooms:
    case MessageKind::kJoinRandom:
    case MessageKind::kLeaveRoom:
    case MessageKind::kRandomJoinFailed:
    case MessageKind::kLeft:
      break;
    case MessageKind::kSetOpen:
    case MessageKind::kOpenChanged:
      w.U8(m.open ? 1 : 0);
      break;
    case MessageKind::kCall:
      w.U8(static_cast<uint8_t>(m.call));
      w.U8(static_cast<uint8_t>(m.target));
      w.U32(m.viewId);
      w.Blob(m.data);
      break;
    case MessageKind::kStream:
    case MessageKind::kStreamRelayed:
      w.U32(m.viewId);
      w.Blob(m.data);
      break;
    case MessageKind::kWelcome:
    case MessageKind::kPlayerJoined:
      w.U32(m.actor);
      break;
    case MessageKind::kRoomList:
      w.U8(static_cast<uint8_t>(m.rooms.size()));
      for (const RoomInfo& room : m.rooms) {
        w.Text(room.name);
        w.U8(room.players);
        w.U8(room.maxPlayers);
        w.U8(room.open ? 1 : 0);
      }
      break;
    case MessageKind::kCreated:
    case MessageKind::kJoined:
      EncodeRoomEntry(w, m);
      break;
    case MessageKind::kCreateRefused:
    case MessageKind::kJoinRefused:
      w.U8(static_cast<uint8_t>(m.reason));
      break;
    case MessageKind::kPlayerLeft:
      w.U32(m.actor);
      w.U32(m.master);
      break;
    case MessageKind::kCallRelayed:
      w.U32(m.actor);
      w.U8(static_cast<uint8_t>(m.call));
      w.U8(static_cast<uint8_t>(m.target));
      w.U32(m.viewId);
      w.Blob(m.data);
      break;
    case MessageKind::kCopyCreated:
      w.U32(m.actor);
      w.U32(m.viewId);
      w.Text(m.text);
      break;
    case MessageKind::kRefused:
      w.U8(m.refusedKind);
      w.U8(static_cast<uint8_t>(m.reason));
      break;
  }
}

Refusal Decode(std::span<const uint8_t> packet, RoomMessage& m) {
  if (packet.size() > kMaxPacketBytes) return Refusal::kOversize;
  if (packet.empty() || packet[0] != kProtocolVersion) return Refusal::kBadVersion;
  Reader r(packet.subspan(1));
  const uint8_t kind = r.U8();
  if (!r.ok()) return r.error();
  if (!IsClientKind(kind) && !IsServerKind(kind)) return Refusal::kUnknownKind;
  m.kind = static_cast<MessageKind>(kind);
  switch (m.kind) {
    case MessageKind::kHello:
      r.Text(kMaxGameVersionBytes, m.text);
      break;
    case MessageKind::kCreateRoom:
    case MessageKind::kJoinRoom:
      r.Text(kMaxRoomNameBytes, m.text);
      break;
    case MessageKind::kCreateCopy:
      r.Text(kMaxTemplateNameBytes, m.text);
      break;
    case MessageKind::kListRooms:
    case MessageKind::kJoinRandom:
    case MessageKind::kLeaveRoom:
    case MessageKind::kRandomJoinFailed:
    case MessageKind::kLeft:
      break;
    case MessageKind::kSetOpen:
    case MessageKind::kOpenChanged:
      m.open = r.Flag();
      break;
    case MessageKind::kCall:
      DecodeCallHead(r, m);
      m.viewId = r.U32();
      r.Blob(kMaxCallArgBytes, m.data);
      break;
    case MessageKind::kStream:
    case MessageKind::kStreamRelayed:
      m.viewId = r.U32();
      r.Blob(kMaxStreamBytes, m.data);
      break;
    case MessageKind::kWelcome:
    case MessageKind::kPlayerJoined:
      m.actor = r.U32();
      break;
    case MessageKind::kRoomList: {
      const size_t n = r.U8();
      if (!r.ok()) break;
      if (n > kMaxRoomList) {
        r.Fail(Refusal::kOversize);
        break;
      }
      m.rooms.resize(n);
      for (RoomInfo& room : m.rooms) {
        r.Text(kMaxRoomNameBytes, room.name);
        room.players = r.U8();
        room.maxPlayers = r.U8();
        room.open = r.Flag();
      }
      break;
    }
    case MessageKind::kCreated:
    case MessageKind::kJoined:
      DecodeRoomEntry(r, m);
      break;
    case MessageKind::kCreateRefused:
    case MessageKind::kJoinRefused: {
      const uint8_t reason = r.U8();
      if (r.ok() && reason >= kRefusalCount) r.Fail(Refusal::kBadValue);
      m.reason = static_cast<Refusal>(reason < kRefusalCount ? reason : 0);
      break;
    }
    case MessageKind::kPlayerLeft:
      m.actor = r.U32();
      m.master = r.U32();
      break;
    case MessageKind::kCallRelayed:
      m.actor = r.U32();
      DecodeCallHead(r, m);
      m.viewId = r.U32();
      r.Blob(kMaxCallArgBytes, m.data);
      break;
    case MessageKind::kCopyCreated:
      m.actor = r.U32();
      m.viewId = r.U32();
      r.Text(kMaxTemplateNameBytes, m.text);
      break;
    case MessageKind::kRefused: {
      m.refusedKind = r.U8();
      const uint8_t reason = r.U8();
      if (r.ok() && reason >= kRefusalCount) r.Fail(Refusal::kBadValue);
      m.reason = static_cast<Refusal>(reason < kRefusalCount ? reason : 0);
      break;
    }
  }
  if (r.ok() && r.left() > 0) return Refusal::kTrailingBytes;
  return r.error();
}

Channel ChannelOf(MessageKind kind) {
  return kind == MessageKind::kStream || kind == MessageKind::kStreamRelayed ? Channel::kStream
                                                                             : Channel::kReliable;
}

bool IsClientKind(uint8_t kind) {
  return kind >= static_cast<uint8_t>(MessageKind::kHello) &&
         kind <= static_cast<uint8_t>(MessageKind::kStream);
}

bool IsServerKind(uint8_t kind) {
  return kind >= static_cast<uint8_t>(MessageKind::kWelcome) &&
         kind <= static_cast<uint8_t>(MessageKind::kRefused);
}

std::string_view RoomCallName(RoomCall call) {
  const auto i = static_cast<size_t>(call);
  return i >= 1 && i <= kRoomCallCount ? kCallNames[i - 1] : std::string_view();
}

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
