// The rooms client over ENet, polled once per frame on the game's thread.
// The connection has the server's limits: 64 KiB packets, and a server that
// stops answering for the time-out reads as a lost connection.
#pragma once

#include <cstdint>
#include <string>

#include "platform/net/protocol_rooms_client.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace md {

struct EnetRoomsOptions {
  std::string host = "127.0.0.1";
  uint16_t port = 8471;
  uint32_t timeoutMs = 5000;  // for connecting, and for a server gone silent
};

class EnetRoomsClient final : public ProtocolRoomsClient {
 public:
  explicit EnetRoomsClient(EnetRoomsOptions options);
  ~EnetRoomsClient() override;
  EnetRoomsClient(const EnetRoomsClient&) = delete;
  EnetRoomsClient& operator=(const EnetRoomsClient&) = delete;

  void Connect(std::string_view gameVersion) override;
  void Disconnect() override;
  int RoundTripMs() const override;
  void Poll() override;

 private:
  bool Transmit(net::Channel channel, std::span<const uint8_t> packet) override;

  EnetRoomsOptions options_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;  // set while connecting or connected
  bool linked_ = false;
};

}  // namespace md
