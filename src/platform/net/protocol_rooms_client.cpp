#include "platform/net/protocol_rooms_client.h"

#include <algorithm>
#include <string>

#include "platform/engine/log.h"

namespace md {
namespace {

using net::MessageKind;

constexpr double kListRefreshSeconds = 1.0;

}  // namespace

bool ProtocolRoomsClient::Send(const net::RoomMessage& m) {
  net::Encode(m, bytes_);
  return Transmit(net::ChannelOf(m.kind), bytes_);
}

void ProtocolRoomsClient::Queue(RoomsEventKind kind) {
  RoomsEvent& e = events_.emplace_back();
  e.kind = kind;
}

bool ProtocolRoomsClient::JoinRandomRoom() {
  if (!InLobby()) return false;
  out_.kind = MessageKind::kJoinRandom;
  return Send(out_);
}

bool ProtocolRoomsClient::CreateRoom(std::string_view name) {
  if (!InLobby()) return false;
  out_.kind = MessageKind::kCreateRoom;
  out_.text = name;
  return Send(out_);
}

bool ProtocolRoomsClient::JoinRoom(std::string_view name) {
  if (!InLobby()) return false;
  out_.kind = MessageKind::kJoinRoom;
  out_.text = name;
  return Send(out_);
}

bool ProtocolRoomsClient::LeaveRoom() {
  if (!inRoom_ || leaving_) return false;
  out_.kind = MessageKind::kLeaveRoom;
  if (!Send(out_)) return false;
  // Until the server's answer the room still reads as joined, but nothing
  // more goes into it: a picture sent after the leave would reach a server
  // that no longer counts this client in the room.
  leaving_ = true;
  return true;
}

void ProtocolRoomsClient::SetRoomOpen(bool open) {
  if (!IsMasterClient() || leaving_) return;
  out_.kind = MessageKind::kSetOpen;
  out_.open = open;
  // Known at once here, so that a room closed at the end of the countdown
  // reads as closed before the server's echo arrives.
  if (Send(out_)) open_ = open;
}

bool ProtocolRoomsClient::Call(uint32_t viewId, std::string_view callName, net::CallTarget target,
                               std::span<const uint8_t> data) {
  net::RoomCall call;
  if (!SendsIntoRoom() || !net::RoomCallByName(callName, &call) ||
      data.size() > net::kMaxCallArgBytes)
    return false;
  out_.kind = MessageKind::kCall;
  out_.call = call;
  out_.target = target;
  out_.viewId = viewId;
  out_.data.assign(data.begin(), data.end());
  return Send(out_);
}

uint32_t ProtocolRoomsClient::Instantiate(std::string_view templateName) {
  if (!SendsIntoRoom()) return 0;
  out_.kind = MessageKind::kCreateCopy;
  out_.text = templateName;
  return Send(out_) ? net::CopyViewId(actor_) : 0;
}

bool ProtocolRoomsClient::WriteStream(uint32_t viewId, std::span<const uint8_t> data) {
  if (!SendsIntoRoom() || data.size() > net::kMaxStreamBytes) return false;
  out_.kind = MessageKind::kStream;
  out_.viewId = viewId;
  out_.data.assign(data.begin(), data.end());
  if (!Send(out_)) return false;
  ++stats_.framesSent;
  return true;
}

bool ProtocolRoomsClient::TakeStream(uint32_t viewId, std::vector<uint8_t>& out) {
  for (StreamSlot& s : streams_)
    if (s.viewId == viewId && s.fresh) {
      s.fresh = false;
      out.assign(s.data.begin(), s.data.end());
      return true;
    }
  return false;
}

bool ProtocolRoomsClient::NextEvent(RoomsEvent& out) {
  if (events_.empty()) return false;
  out = std::move(events_.front());
  events_.pop_front();
  return true;
}

void ProtocolRoomsClient::RefreshRoomList() {
  if (!InLobby()) return;
  out_.kind = MessageKind::kListRooms;
  if (Send(out_)) lastListRequest_ = now_;
}

void ProtocolRoomsClient::Tick(double nowSeconds) {
  now_ = nowSeconds;
  if (InLobby() && now_ - lastListRequest_ >= kListRefreshSeconds) RefreshRoomList();
}

void ProtocolRoomsClient::LinkUp() {
  out_.kind = MessageKind::kHello;
  out_.text = gameVersion_;
  Send(out_);
}

void ProtocolRoomsClient::LinkDown(bool tell) {
  welcomed_ = false;
  actor_ = 0;
  ResetRoom();
  rooms_.clear();
  if (tell) Queue(RoomsEventKind::kConnectionLost);
}

void ProtocolRoomsClient::ResetRoom() {
  inRoom_ = false;
  leaving_ = false;
  roomName_.clear();
  master_ = 0;
  open_ = true;
  actors_.clear();
  streams_.clear();
}

void ProtocolRoomsClient::EnterRoom(const net::RoomMessage& m) {
  ResetRoom();
  inRoom_ = true;
  roomName_ = m.text;
  master_ = m.master;
  open_ = m.open;
  actors_ = m.actors;
}

// The server has checked the call already; this is the second check, against
// what this device knows of the room, so a server that relays too much (an
// older one, or a forged packet) still cannot make the guest start a race or
// the host accept a name list.
bool ProtocolRoomsClient::CallFitsRoom(const net::RoomMessage& m) const {
  const net::CallRule& rule = net::RuleOf(m.call);
  const bool fromMaster = m.actor == master_;
  if (m.viewId != net::kRaceManagerView || m.target != rule.target) return false;
  if (rule.role == net::CallRole::kMaster && !fromMaster) return false;
  if (rule.role == net::CallRole::kGuest && fromMaster) return false;
  if (rule.target == net::CallTarget::kMaster && !IsMasterClient()) return false;
  if (rule.target == net::CallTarget::kOthers && m.actor == actor_) return false;
  if (rule.onlyWhileOpen && !open_) return false;
  return net::CallArgsFit(m.call, m.data);
}

void ProtocolRoomsClient::Receive(std::span<const uint8_t> packet) {
  // The server is trusted no more than a client: a packet that does not read
  // whole, or a kind a client never receives, is dropped.
  if (net::Decode(packet, in_) != net::Refusal::kNone) return;
  if (!net::IsServerKind(static_cast<uint8_t>(in_.kind))) return;
  const bool inRoomKind =
      in_.kind == MessageKind::kLeft || in_.kind == MessageKind::kPlayerJoined ||
      in_.kind == MessageKind::kPlayerLeft || in_.kind == MessageKind::kOpenChanged ||
      in_.kind == MessageKind::kCallRelayed || in_.kind == MessageKind::kCopyCreated ||
      in_.kind == MessageKind::kStreamRelayed;
  if (in_.kind != MessageKind::kWelcome && !welcomed_) return;
  if (inRoomKind && !inRoom_) return;  // late traffic of a room already left
  switch (in_.kind) {
    case MessageKind::kWelcome:
      welcomed_ = true;
      actor_ = in_.actor;
      RefreshRoomList();
      break;
    case MessageKind::kRoomList:
      rooms_ = in_.rooms;
      break;
    case MessageKind::kCreated:
      EnterRoom(in_);
      Queue(RoomsEventKind::kCreated);
      events_.back().text = roomName_;
      Queue(RoomsEventKind::kJoined);
      events_.back().text = roomName_;
      break;
    case MessageKind::kJoined:
      EnterRoom(in_);
      Queue(RoomsEventKind::kJoined);
      events_.back().text = roomName_;
      break;
    case MessageKind::kCreateRefused:
    case MessageKind::kJoinRefused:
      ++stats_.refused;
      Queue(in_.kind == MessageKind::kCreateRefused ? RoomsEventKind::kCreateRefused
                                                    : RoomsEventKind::kJoinFailed);
      events_.back().reason = in_.reason;
      break;
    case MessageKind::kRandomJoinFailed:
      Queue(RoomsEventKind::kRandomJoinFailed);
      break;
    case MessageKind::kLeft:
      ResetRoom();
      Queue(RoomsEventKind::kLeft);
      RefreshRoomList();
      break;
    case MessageKind::kPlayerJoined:
      if (std::find(actors_.begin(), actors_.end(), in_.actor) == actors_.end())
        actors_.push_back(in_.actor);
      Queue(RoomsEventKind::kOtherPlayerJoined);
      events_.back().actor = in_.actor;
      break;
    case MessageKind::kPlayerLeft:
      std::erase(actors_, in_.actor);
      std::erase_if(streams_,
                    [&](const StreamSlot& s) { return s.viewId == net::CopyViewId(in_.actor); });
      master_ = in_.master;
      Queue(RoomsEventKind::kOtherPlayerLeft);
      events_.back().actor = in_.actor;
      break;
    case MessageKind::kOpenChanged:
      open_ = in_.open;
      break;
    case MessageKind::kCallRelayed: {
      if (!CallFitsRoom(in_)) {
        ++stats_.droppedCalls;
        break;
      }
      RoomsEvent& e = events_.emplace_back();
      e.kind = RoomsEventKind::kCall;
      e.actor = in_.actor;
      e.call = in_.call;
      e.viewId = in_.viewId;
      e.data = in_.data;
      break;
    }
    case MessageKind::kCopyCreated: {
      if (in_.actor == actor_) break;
      bool known = false;
      for (const StreamSlot& s : streams_) known = known || s.viewId == in_.viewId;
      if (!known) streams_.push_back({in_.viewId, false, {}});
      RoomsEvent& e = events_.emplace_back();
      e.kind = RoomsEventKind::kCopyCreated;
      e.actor = in_.actor;
      e.viewId = in_.viewId;
      e.text = in_.text;
      break;
    }
    case MessageKind::kStreamRelayed:
      for (StreamSlot& s : streams_)
        if (s.viewId == in_.viewId) {
          s.data.swap(in_.data);  // both keep their capacity
          s.fresh = true;
          ++stats_.framesReceived;
        }
      break;
    case MessageKind::kRefused:
      ++stats_.refused;
      // A refusal means this client sent what the server will not take: a
      // fault here or a server of another mind, worth a line for whoever looks.
      LogWarning("room server refused message kind " + std::to_string(in_.refusedKind) + ": " +
                 std::string(RefusalName(in_.reason)));
      break;
    default:
      break;
  }
}

}  // namespace md
