/*
 * Turns packets from connected peers into lobby and room changes and into messages for the right
 * members. Receive decodes a packet into the shared in_, Handle acts on its kind, and answers go
 * out through the shared out_ and bytes_, so calls must not overlap between threads. A handler
 * returns a refusal reason or kNone, and Receive has a reason counted and answered. Rooms, lobby
 * indexes and each peer's room number describe the same membership, and JoinInto and
 * RemoveFromRoom change them together.
 */
#include "server/rooms/room_service.h"

#include <algorithm>
#include <string_view>

#include "platform/net/race_names.h"

namespace md::rooms {
namespace {

using net::CallTarget;
using net::Channel;
using net::MessageKind;
using net::Refusal;
using net::RoomCall;

// A game version names a lobby; it is short printable ASCII.
bool IsVersionText(std::string_view v) {
  if (v.empty()) return false;
  // Space fails along with control characters, and so do bytes of 0x80 and up whether char is
  // signed or not: "1.4.2" passes, "1.4 b" does not.
  return std::all_of(v.begin(), v.end(), [](char c) { return c > ' ' && c < 0x7F; });
}

}  // namespace

PeerId RoomService::Connect() {
  const PeerId id = nextPeer_++;
  if (nextPeer_ == 0) nextPeer_ = 1;  // 0 is never a peer
  peers_[id] = Peer{};
  return id;
}

void RoomService::Disconnect(PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  // Leaving comes before the erase, because RemoveFromRoom writes to this entry and tells the
  // remaining member who left.
  RemoveFromRoom(id, it->second);
  peers_.erase(it);
}

void RoomService::Receive(PeerId id, Channel channel, std::span<const uint8_t> packet) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  ++stats_.received;
  // The kind is taken from the raw second byte because a packet that fails to decode still needs
  // it to pick the answer; a shorter packet counts as kind 0.
  const uint8_t kind = packet.size() >= 2 ? packet[1] : 0;
  Refusal why = net::Decode(packet, in_);
  if (why == Refusal::kNone) why = Handle(id, it->second, channel);
  if (why != Refusal::kNone) Refuse(id, kind, why);
}

void RoomService::Refuse(PeerId id, uint8_t kind, Refusal why) {
  ++stats_.refused;
  ++stats_.refusedBy[static_cast<size_t>(why)];
  // A refused create or join has an answer of its own, so that the client
  // can tell the player; everything else hears the plain refusal.
  if (kind == static_cast<uint8_t>(MessageKind::kCreateRoom)) {
    out_.kind = MessageKind::kCreateRefused;
  } else if (kind == static_cast<uint8_t>(MessageKind::kJoinRoom)) {
    out_.kind = MessageKind::kJoinRefused;
  } else {
    out_.kind = MessageKind::kRefused;
    out_.refusedKind = kind;
  }
  out_.reason = why;
  SendTo(id, out_);
}

// Checks run from the general to the specific: kind, channel, hello, then room. Rooms and lobbies
// change only after the checks for that kind pass, so a refused packet leaves the membership as it
// was.
Refusal RoomService::Handle(PeerId id, Peer& peer, Channel channel) {
  const MessageKind kind = in_.kind;
  if (!net::IsClientKind(static_cast<uint8_t>(kind))) return Refusal::kUnknownKind;
  if (net::ChannelOf(kind) != channel) return Refusal::kWrongChannel;
  if (kind == MessageKind::kHello) {
    if (peer.hello) return Refusal::kAlreadyHello;
    if (!IsVersionText(in_.text)) return Refusal::kBadVersionText;
    peer.hello = true;
    peer.version = in_.text;
    lobbies_[peer.version];
    out_.kind = MessageKind::kWelcome;
    out_.actor = id;
    SendTo(id, out_);
    return Refusal::kNone;
  }
  if (!peer.hello) return Refusal::kNoHello;

  switch (kind) {
    case MessageKind::kListRooms: {
      const Lobby& lobby = lobbies_[peer.version];
      out_.kind = MessageKind::kRoomList;
      out_.rooms.clear();
      for (RoomId rid : lobby.rooms) {
        // The set runs from the lowest room id, so when the list is full it is the newest rooms
        // that are left out.
        if (out_.rooms.size() == net::kMaxRoomList) break;
        const Room& room = rooms_.at(rid);
        out_.rooms.push_back({room.name, static_cast<uint8_t>(room.members.size()),
                              static_cast<uint8_t>(net::kRoomCapacity), room.open});
      }
      SendTo(id, out_);
      return Refusal::kNone;
    }
    case MessageKind::kCreateRoom:
      return HandleCreate(id, peer);
    case MessageKind::kJoinRoom:
      return HandleJoin(id, peer);
    case MessageKind::kJoinRandom: {
      if (peer.room != 0) return Refusal::kInRoom;
      Lobby& lobby = lobbies_[peer.version];
      if (lobby.waiting.empty()) {
        out_.kind = MessageKind::kRandomJoinFailed;
        SendTo(id, out_);
        return Refusal::kNone;
      }
      // The lowest id is the room that was made first. No open or full check is needed, since
      // UpdateWaiting keeps only open rooms with one member here. The id goes in by value, as
      // joining erases this very set entry.
      JoinInto(id, peer, *lobby.waiting.begin(), MessageKind::kJoined);
      return Refusal::kNone;
    }
    default:
      break;
  }

  // The rest acts on the sender's room.
  if (peer.room == 0) return Refusal::kNotInRoom;
  Room& room = rooms_.at(peer.room);
  switch (kind) {
    case MessageKind::kLeaveRoom:
      // When the last member leaves, this erases the room, so the room reference above must not be
      // used after it.
      RemoveFromRoom(id, peer);
      out_.kind = MessageKind::kLeft;
      SendTo(id, out_);
      return Refusal::kNone;
    case MessageKind::kSetOpen:
      if (room.master != id) return Refusal::kNotMaster;
      room.open = in_.open;
      UpdateWaiting(peer.room, room);
      out_.kind = MessageKind::kOpenChanged;
      out_.open = room.open;
      // Peer 0 never exists, so passing it as the exception sends to the whole room, the sender
      // included.
      SendToRoom(room, 0, out_);
      return Refusal::kNone;
    case MessageKind::kCall:
      return HandleCall(id, room);
    case MessageKind::kCreateCopy:
      return HandleCopy(id, room);
    case MessageKind::kStream:
      return HandleStream(id, room);
    default:
      return Refusal::kUnknownKind;
  }
}

Refusal RoomService::HandleCreate(PeerId id, Peer& peer) {
  if (peer.room != 0) return Refusal::kInRoom;
  Lobby& lobby = lobbies_[peer.version];
  std::string name = in_.text;
  if (name.empty()) {
    name = MakeRoomName(lobby);
  } else if (!net::IsValidRoomName(name)) {
    return Refusal::kBadName;
  } else if (lobby.byName.count(name) > 0) {
    return Refusal::kNameTaken;
  }
  const RoomId rid = nextRoom_++;
  Room& room = rooms_[rid];
  room.name = name;
  room.version = peer.version;
  room.master = id;
  lobby.rooms.insert(rid);
  // The name is moved away here, so room.name had to take its copy first; RemoveFromRoom needs
  // that copy to free the name.
  lobby.byName.emplace(std::move(name), rid);
  JoinInto(id, peer, rid, MessageKind::kCreated);
  return Refusal::kNone;
}

Refusal RoomService::HandleJoin(PeerId id, Peer& peer) {
  if (peer.room != 0) return Refusal::kInRoom;
  const Lobby& lobby = lobbies_[peer.version];
  auto it = lobby.byName.find(in_.text);
  if (it == lobby.byName.end()) return Refusal::kNoSuchRoom;
  const Room& room = rooms_.at(it->second);
  if (!room.open) return Refusal::kRoomClosed;
  if (room.members.size() >= static_cast<size_t>(net::kRoomCapacity)) return Refusal::kRoomFull;
  JoinInto(id, peer, it->second, MessageKind::kJoined);
  return Refusal::kNone;
}

Refusal RoomService::HandleCall(PeerId id, Room& room) {
  if (in_.viewId != net::kRaceManagerView) return Refusal::kUnknownView;
  const net::CallRule& rule = net::RuleOf(in_.call);
  const bool master = room.master == id;
  if (rule.role == net::CallRole::kMaster && !master) return Refusal::kNotMaster;
  if (rule.role == net::CallRole::kGuest && master) return Refusal::kNotGuest;
  if (in_.target != rule.target) return Refusal::kWrongTarget;
  if (!net::CallArgsFit(in_.call, in_.data)) return Refusal::kBadArgs;
  if (rule.needsTwoPlayers && room.members.size() < 2) return Refusal::kNeedsTwoPlayers;
  if (rule.onlyWhileOpen && !room.open) return Refusal::kRoomNotOpen;

  ++stats_.callsRelayed;
  out_.kind = MessageKind::kCallRelayed;
  out_.actor = id;
  out_.call = in_.call;
  out_.target = in_.target;
  out_.viewId = in_.viewId;
  // After the swap in_.data no longer holds this call's arguments, so they must be checked before
  // it.
  out_.data.swap(in_.data);  // both buffers keep their capacity
  switch (rule.target) {
    case CallTarget::kOthers:
      SendToRoom(room, id, out_);
      break;
    case CallTarget::kMaster:
      SendTo(room.master, out_);
      break;
    case CallTarget::kAll:
      SendToRoom(room, 0, out_);
      break;
  }
  return Refusal::kNone;
}

Refusal RoomService::HandleCopy(PeerId id, Room& room) {
  const bool master = room.master == id;
  if (in_.text == net::kHostStreamerTemplate) {
    if (!master) return Refusal::kNotMaster;
  } else if (in_.text == net::kGuestStreamerTemplate) {
    if (master) return Refusal::kNotGuest;
  } else {
    return Refusal::kUnknownTemplate;
  }
  for (const Copy& c : room.copies)
    if (c.owner == id) return Refusal::kSecondCopy;
  // Kept so that JoinInto can announce this copy to a player who comes later.
  room.copies.push_back({id, net::CopyViewId(id), in_.text});
  out_.kind = MessageKind::kCopyCreated;
  out_.actor = id;
  out_.viewId = net::CopyViewId(id);
  out_.text = in_.text;
  SendToRoom(room, id, out_);
  return Refusal::kNone;
}

Refusal RoomService::HandleStream(PeerId id, Room& room) {
  const Copy* copy = nullptr;
  for (const Copy& c : room.copies)
    if (c.viewId == in_.viewId) copy = &c;
  if (copy == nullptr) return Refusal::kUnknownView;
  if (copy->owner != id) return Refusal::kNotOwner;
  ++stats_.streamsRelayed;
  out_.kind = MessageKind::kStreamRelayed;
  out_.viewId = in_.viewId;
  out_.data.swap(in_.data);
  SendToRoom(room, id, out_);
  return Refusal::kNone;
}

// Callers have made sure that the peer is in no room and that this one has a place. The newcomer
// hears the reply with the full member list first, then the existing copies; the other member
// hears of the join last.
void RoomService::JoinInto(PeerId id, Peer& peer, RoomId rid, MessageKind reply) {
  Room& room = rooms_.at(rid);
  room.members.push_back(id);
  peer.room = rid;
  UpdateWaiting(rid, room);

  out_.kind = reply;
  out_.text = room.name;
  out_.actor = id;
  out_.master = room.master;
  out_.open = room.open;
  out_.actors = room.members;
  SendTo(id, out_);
  // A copy made before this player came is announced to it like a new one.
  for (const Copy& c : room.copies) {
    out_.kind = MessageKind::kCopyCreated;
    out_.actor = c.owner;
    out_.viewId = c.viewId;
    out_.text = c.templateName;
    SendTo(id, out_);
  }
  out_.kind = MessageKind::kPlayerJoined;
  out_.actor = id;
  SendToRoom(room, id, out_);
}

void RoomService::RemoveFromRoom(PeerId id, Peer& peer) {
  if (peer.room == 0) return;
  const RoomId rid = peer.room;
  peer.room = 0;
  Room& room = rooms_.at(rid);
  std::erase(room.members, id);
  std::erase_if(room.copies, [id](const Copy& c) { return c.owner == id; });
  Lobby& lobby = lobbies_[room.version];
  // An emptied room must leave the three lobby indexes as well as rooms_, or a later list or join
  // would look up an id that rooms_.at no longer finds, and throw.
  if (room.members.empty()) {
    lobby.rooms.erase(rid);
    lobby.waiting.erase(rid);
    lobby.byName.erase(room.name);
    rooms_.erase(rid);
    return;
  }
  // Members are in join order, so the one who has been here longest takes over: with members 7 and
  // 9, 7 leaving makes 9 the master.
  if (room.master == id) room.master = room.members.front();
  UpdateWaiting(rid, room);
  out_.kind = MessageKind::kPlayerLeft;
  out_.actor = id;
  out_.master = room.master;
  SendToRoom(room, 0, out_);
}

// Must run after each change to the open flag or the members; a stale entry would let a random
// join into a closed or full room.
void RoomService::UpdateWaiting(RoomId rid, const Room& room) {
  Lobby& lobby = lobbies_[room.version];
  if (room.open && room.members.size() == 1)
    lobby.waiting.insert(rid);
  else
    lobby.waiting.erase(rid);
}

std::string RoomService::MakeRoomName(const Lobby& lobby) {
  while (true) {
    // The counter is shared by all lobbies and moves on even when a name is taken. If it stands at
    // 1 and the lobby already has a "Room 1", this returns "Room 2" and leaves the counter at 3.
    std::string name = "Room " + std::to_string(nextName_++);
    if (lobby.byName.count(name) == 0) return name;
  }
}

void RoomService::SendTo(PeerId to, const net::RoomMessage& m) {
  net::Encode(m, bytes_);
  sink_.Send(to, net::ChannelOf(m.kind), bytes_);
}

void RoomService::SendToRoom(const Room& room, PeerId except, const net::RoomMessage& m) {
  net::Encode(m, bytes_);
  for (PeerId member : room.members)
    if (member != except) sink_.Send(member, net::ChannelOf(m.kind), bytes_);
}

}  // namespace md::rooms

namespace md::net {

std::unique_ptr<RoomServer> NewRoomServer(RoomSink& sink) {
  return std::make_unique<rooms::RoomService>(sink);
}

}  // namespace md::net
