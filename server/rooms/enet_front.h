// The room service on ENet (UDP): one host, two channels (reliable ordered for
// events, copies and calls; unreliable sequenced for streams), packets capped
// at 64 KiB and a peer that stops answering dropped within the time-out (5 s
// at most), which its room hears as "other player left".
//
// One thread serves it: the server's main loop, or the game's own thread
// when it embeds the server.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "server/rooms/room_service.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace md::rooms {

inline constexpr uint16_t kDefaultRoomsPort = 8471;
// ENet numbers peers in 12 bits.
inline constexpr size_t kMaxEnetPeers = 4095;

struct EnetFrontOptions {
  std::string host = "127.0.0.1";
  uint16_t port = kDefaultRoomsPort;  // 0 picks a free port
  size_t maxPeers = 4000;
  // A peer whose reliable traffic goes unanswered this long is dropped.
  uint32_t peerTimeoutMs = 5000;
  // A connection that has not said hello by then is closed, so that silent
  // connections cannot hold the places.
  uint32_t helloDeadlineMs = 10000;
};

struct EnetFrontStats {
  uint64_t packetsIn = 0;
  uint64_t packetsOut = 0;
  uint64_t oversize = 0;  // refused by size before decoding
  uint64_t sendFailures = 0;
  uint64_t silentClosed = 0;  // closed for saying no hello in time
};

class EnetFront final : private net::RoomSink {
 public:
  // Binds the address; nullptr with `error` set when it cannot.
  static std::unique_ptr<EnetFront> Open(const EnetFrontOptions& options, std::string* error);
  ~EnetFront() override;
  EnetFront(const EnetFront&) = delete;
  EnetFront& operator=(const EnetFront&) = delete;

  uint16_t Port() const { return port_; }
  // Handles whatever arrived, waiting up to `waitMs` for the first event, and
  // sends the answers.
  void Serve(uint32_t waitMs);
  void RunUntil(const std::atomic<bool>& stop);
  // Serves until no room is left or `maxSeconds` pass, so that a shutdown
  // lets the races under way end.
  void Drain(double maxSeconds);

  const RoomService& Service() const { return service_; }
  const EnetFrontStats& Stats() const { return stats_; }

 private:
  explicit EnetFront(EnetFrontOptions options);
  void Send(net::PeerId to, net::Channel channel, std::span<const uint8_t> packet) override;
  void CloseSilentPeers();

  EnetFrontOptions options_;
  ENetHost* host_ = nullptr;
  uint16_t port_ = 0;
  RoomService service_;
  std::unordered_map<net::PeerId, ENetPeer*> peers_;
  // Connections that have not said hello yet, with when they came.
  std::unordered_map<net::PeerId, std::chrono::steady_clock::time_point> awaitingHello_;
  std::chrono::steady_clock::time_point lastSilentCheck_{};
  EnetFrontStats stats_;
};

}  // namespace md::rooms
