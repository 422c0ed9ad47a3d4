// The rooms' in-memory twin: the game's clients talk to the real room service
// through the real protocol, with no sockets. Messages take a one-way latency
// on the hub's clock (which the test moves with Advance); a client can vanish
// (as a killed process does: its traffic stops and, after the time-out, the
// service drops it and its room hears that it left); and raw bytes can be
// pushed either way to see that garbage changes nothing.
//
//   MemoryRoomHub hub;
//   auto a = hub.NewClient(), b = hub.NewClient();
//   a->Connect("v1.0"); ...; a->Poll();   // Poll moves what came due
//
// The hub outlives its clients. Everything runs on the caller's thread.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "platform/net/room_server.h"
#include "platform/net/rooms_client.h"

namespace md {

class MemoryRoomsClient;

class MemoryRoomHub final : private net::RoomSink {
 public:
  MemoryRoomHub();
  ~MemoryRoomHub() override;
  MemoryRoomHub(const MemoryRoomHub&) = delete;
  MemoryRoomHub& operator=(const MemoryRoomHub&) = delete;

  std::unique_ptr<RoomsClient> NewClient();

  void SetLatency(double oneWaySeconds) { latency_ = oneWaySeconds; }
  // How long a vanished client stays in its room (the ENet front's 5 s).
  void SetTimeout(double seconds) { timeout_ = seconds; }
  double Now() const { return now_; }
  // Moves the clock and hands the service whatever came due.
  void Advance(double seconds);

  // The client's process is gone: nothing more goes either way, and after
  // the time-out the service drops it. The client itself hears nothing.
  void Vanish(const RoomsClient& client);
  // Bytes to the service as if `client` had sent them.
  void SendRaw(const RoomsClient& client, net::Channel channel, std::span<const uint8_t> bytes);
  // Bytes to `client` as if the service had sent them.
  void DeliverRaw(const RoomsClient& client, std::span<const uint8_t> bytes);

  const net::RoomServer& Server() const { return *server_; }

 private:
  friend class MemoryRoomsClient;
  struct Packet {
    double due = 0;
    net::PeerId peer = 0;
    net::Channel channel = net::Channel::kReliable;
    std::vector<uint8_t> bytes;
  };
  struct Link {
    MemoryRoomsClient* client = nullptr;
    net::PeerId peer = 0;  // 0 while not connected
    bool vanished = false;
    double vanishedAt = 0;
    std::deque<Packet> inbox;  // to the client
  };

  void Send(net::PeerId to, net::Channel channel, std::span<const uint8_t> packet) override;
  // Delivers to the service what came due and drops timed-out clients.
  void Pump();
  Link* LinkOf(const RoomsClient& client);
  Link* LinkOfPeer(net::PeerId peer);
  void Attach(MemoryRoomsClient* client);
  void Detach(MemoryRoomsClient* client);
  net::PeerId Open(MemoryRoomsClient* client);
  void Close(MemoryRoomsClient* client);
  void ToServer(MemoryRoomsClient* client, net::Channel channel, std::span<const uint8_t> bytes);
  // The client's packets that came due, oldest first.
  bool NextFor(MemoryRoomsClient* client, std::vector<uint8_t>& out);

  std::unique_ptr<net::RoomServer> server_;
  std::vector<Link> links_;
  std::deque<Packet> toServer_;
  double latency_ = 0;
  double timeout_ = 5;
  double now_ = 0;
};

}  // namespace md
