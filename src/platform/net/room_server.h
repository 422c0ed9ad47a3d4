// The room server as the platform sees it: packets in from numbered peers and
// packets out through a sink. The room server's library implements it (its
// `RoomService`); the platform owns the interface so that the in-memory hub
// can carry the game's clients to the real service without including server
// code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/net/rooms_protocol.h"

namespace md::net {

using PeerId = uint32_t;  // 0 is never a peer; a peer's id is its actor id

class RoomSink {
 public:
  virtual ~RoomSink() = default;
  virtual void Send(PeerId to, Channel channel, std::span<const uint8_t> packet) = 0;
};

class RoomServer {
 public:
  virtual ~RoomServer() = default;
  // A new connection; its id is the actor id its calls are relayed with.
  virtual PeerId Connect() = 0;
  // The connection is gone (left, timed out): its room hears that it left.
  virtual void Disconnect(PeerId peer) = 0;
  virtual void Receive(PeerId peer, Channel channel, std::span<const uint8_t> packet) = 0;
  virtual size_t PeerCount() const = 0;
  virtual size_t RoomCount() const = 0;
  // Messages refused since start, all reasons together.
  virtual uint64_t RefusedCount() const = 0;
};

// The room server's service (defined by the room server's library, which
// whoever makes one links).
std::unique_ptr<RoomServer> NewRoomServer(RoomSink& sink);

}  // namespace md::net
