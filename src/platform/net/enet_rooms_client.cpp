/*
 * Carries the room protocol's packets over one ENet connection to the server. Connect starts the
 * handshake, and Poll learns the outcome from ENet's events, passing link changes and packets to
 * the base class, which sends through Transmit. Poll has to run regularly, since ENet takes in
 * packets and notices time-outs while it is being serviced.
 */
#include "platform/net/enet_rooms_client.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

#include "platform/engine/log.h"

namespace md {
namespace {

// Runs ENet's global start-up once per process; a failure is remembered and not tried again.
bool EnetReady() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

double NowSeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

EnetRoomsClient::EnetRoomsClient(EnetRoomsOptions options) : options_(std::move(options)) {
  if (EnetReady()) host_ = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
  if (host_ == nullptr) {
    LogOnce(LogLevel::kError, "rooms-enet-host", "race rooms: cannot open a UDP socket");
    return;
  }
  host_->maximumPacketSize = net::kMaxPacketBytes;
}

EnetRoomsClient::~EnetRoomsClient() {
  Disconnect();
  if (host_ != nullptr) enet_host_destroy(host_);
}

void EnetRoomsClient::Connect(std::string_view gameVersion) {
  gameVersion_ = std::string(gameVersion);
  if (peer_ != nullptr) return;
  ENetAddress address{};
  if (host_ == nullptr || enet_address_set_host(&address, options_.host.c_str()) != 0) {
    LogOnce(LogLevel::kWarning, "rooms-enet-resolve", "race rooms: cannot reach " + options_.host);
    LinkDown(true);
    return;
  }
  address.port = options_.port;
  peer_ = enet_host_connect(host_, &address, net::kChannelCount, 0);
  if (peer_ == nullptr) {
    LinkDown(true);
    return;
  }
  // The 0 keeps ENet's default retry limit. With timeoutMs at 5000, unanswered reliable traffic
  // can end the link from 2500 ms on and does so by 5000 ms.
  enet_peer_timeout(peer_, 0, options_.timeoutMs / 2, options_.timeoutMs);
  enet_host_flush(host_);
}

void EnetRoomsClient::Disconnect() {
  if (peer_ == nullptr) return;
  // Said at once and not waited for: the server hears it as a leave.
  enet_peer_disconnect_now(peer_, 0);
  // ENet raises no disconnect event after disconnect_now, so the state is cleared here instead of
  // in Poll.
  peer_ = nullptr;
  linked_ = false;
  LinkDown(false);
}

int EnetRoomsClient::RoundTripMs() const {
  return linked_ && peer_ != nullptr ? static_cast<int>(peer_->roundTripTime) : 0;
}

void EnetRoomsClient::Poll() {
  if (host_ == nullptr) return;
  ENetEvent event;
  while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        // Set before LinkUp, whose hello goes through Transmit and would be refused while this is
        // false.
        linked_ = true;
        LinkUp();
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Receive({event.packet->data, event.packet->dataLength});
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        // Still unlinked here means the handshake never finished, rather than a working link lost.
        if (!linked_)
          LogOnce(
              LogLevel::kWarning, "rooms-enet-connect",
              "race rooms: no server at " + options_.host + ":" + std::to_string(options_.port));
        peer_ = nullptr;
        linked_ = false;
        LinkDown(true);
        break;
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  Tick(NowSeconds());
  enet_host_flush(host_);
}

bool EnetRoomsClient::Transmit(net::Channel channel, std::span<const uint8_t> bytes) {
  if (!linked_ || peer_ == nullptr) return false;
  const enet_uint32 flags = channel == net::Channel::kReliable
                                ? ENET_PACKET_FLAG_RELIABLE
                                : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (packet == nullptr) return false;
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) != 0) {
    // ENet owns the packet only once the send succeeds; after a failure it must be freed here.
    enet_packet_destroy(packet);
    return false;
  }
  return true;
}

}  // namespace md
