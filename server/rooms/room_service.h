// The race room service: the lobby, the rooms and the relaying of calls,
// copies and streams, with no sockets of its own. A front (ENet for the
// server, the in-memory hub for tests) feeds it packets and carries what it
// sends.
//
// What it keeps:
//   - a lobby per game version: rooms of two, listed oldest first (at most
//     50 in a list), named by their creator or given a unique made-up name;
//     names are unique within the lobby;
//   - per room: its master (the creator, or the one who stays), its members,
//     its open flag and at most one copy per member.
//
// What it checks, before anything is relayed (a failed check is a refusal,
// counted and answered with its reason):
//   - the packet: version, kind, field caps, nothing truncated or left over,
//     and the channel (streams on the stream channel, the rest on the
//     reliable one);
//   - the state: a hello first and once, create or join only from the lobby,
//     the rest only in a room; joins only into open rooms with a free place;
//   - calls: made on the race manager; each call has one sender role and one
//     target (AskJoinRoom and SendSyncClient: guest to master; SendJoinRoom,
//     SendKickPlayer, SendSyncServer: master to others; SendStartGame: master
//     to all; the avatars: either to others); names are clean player names,
//     a name list holds one or two; the handshake needs two players; a kick
//     only while the room is open (once the race has closed it, a kick would
//     hand the host a win);
//   - copies: PreSyncServer by the master and PreSyncClient by the guest, one
//     each; streams only on a copy the sender owns.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/net/room_server.h"
#include "platform/net/rooms_protocol.h"

namespace md::rooms {

using net::PeerId;

struct RoomServiceStats {
  uint64_t received = 0;
  uint64_t callsRelayed = 0;
  uint64_t streamsRelayed = 0;
  uint64_t refused = 0;
  std::array<uint64_t, net::kRefusalCount> refusedBy{};
};

class RoomService final : public net::RoomServer {
 public:
  explicit RoomService(net::RoomSink& sink) : sink_(sink) {}

  PeerId Connect() override;
  void Disconnect(PeerId peer) override;
  void Receive(PeerId peer, net::Channel channel, std::span<const uint8_t> packet) override;
  size_t PeerCount() const override { return peers_.size(); }
  size_t RoomCount() const override { return rooms_.size(); }
  uint64_t RefusedCount() const override { return stats_.refused; }

  const RoomServiceStats& Stats() const { return stats_; }
  bool SaidHello(PeerId peer) const {
    auto it = peers_.find(peer);
    return it != peers_.end() && it->second.hello;
  }

 private:
  using RoomId = uint64_t;
  struct Copy {
    PeerId owner = 0;
    uint32_t viewId = 0;
    std::string templateName;
  };
  struct Room {
    std::string name;
    std::string version;
    PeerId master = 0;
    std::vector<PeerId> members;
    bool open = true;
    std::vector<Copy> copies;
  };
  struct Peer {
    bool hello = false;
    std::string version;
    RoomId room = 0;
  };
  struct Lobby {
    std::set<RoomId> rooms;    // ids grow, so this is creation order
    std::set<RoomId> waiting;  // open rooms with one player, for random joins
    std::unordered_map<std::string, RoomId> byName;
  };

  net::Refusal Handle(PeerId id, Peer& peer, net::Channel channel);
  net::Refusal HandleCreate(PeerId id, Peer& peer);
  net::Refusal HandleJoin(PeerId id, Peer& peer);
  net::Refusal HandleCall(PeerId id, Room& room);
  net::Refusal HandleCopy(PeerId id, Room& room);
  net::Refusal HandleStream(PeerId id, Room& room);
  void Refuse(PeerId id, uint8_t kind, net::Refusal why);
  void JoinInto(PeerId id, Peer& peer, RoomId roomId, net::MessageKind reply);
  void RemoveFromRoom(PeerId id, Peer& peer);
  void UpdateWaiting(RoomId id, const Room& room);
  std::string MakeRoomName(const Lobby& lobby);
  void SendTo(PeerId to, const net::RoomMessage& m);
  void SendToRoom(const Room& room, PeerId except, const net::RoomMessage& m);

  net::RoomSink& sink_;
  std::unordered_map<PeerId, Peer> peers_;
  std::unordered_map<RoomId, Room> rooms_;
  std::map<std::string, Lobby, std::less<>> lobbies_;
  PeerId nextPeer_ = 1;
  RoomId nextRoom_ = 1;
  uint64_t nextName_ = 1;
  RoomServiceStats stats_;
  // Scratch reused by every packet, so that relaying allocates nothing once
  // the buffers have grown.
  net::RoomMessage in_;
  net::RoomMessage out_;
  std::vector<uint8_t> bytes_;
};

}  // namespace md::rooms
