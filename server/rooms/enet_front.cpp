#include "server/rooms/enet_front.h"

#include <enet/enet.h>

#include <chrono>
#include <mutex>

namespace md::rooms {
namespace {

// A waiting peer may hold this much undelivered data (fragments of packets
// not yet whole), which bounds what one client can make the server buffer.
constexpr size_t kMaxWaitingBytes = 1024 * 1024;
// Events handled per pass before the answers are flushed.
constexpr int kEventsPerPass = 4096;
// One socket carries every peer's traffic; a burst must not overflow it
// while a pass is busy or the thread waits for a core: 1,000 races stream
// about 30 MB/s each way, so 4 MiB rides out some 130 ms (the system caps
// what it grants, to net.core.rmem_max and wmem_max).
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;

bool EnetReady() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

}  // namespace

EnetFront::EnetFront(EnetFrontOptions options) : options_(std::move(options)), service_(*this) {}

std::unique_ptr<EnetFront> EnetFront::Open(const EnetFrontOptions& options, std::string* error) {
  if (!EnetReady()) {
    *error = "ENet could not start";
    return nullptr;
  }
  if (options.maxPeers < 1 || options.maxPeers > kMaxEnetPeers) {
    *error = "peers must be 1 to " + std::to_string(kMaxEnetPeers);
    return nullptr;
  }
  ENetAddress address{};
  if (enet_address_set_host(&address, options.host.c_str()) != 0) {
    *error = "cannot resolve " + options.host;
    return nullptr;
  }
  address.port = options.port;
  std::unique_ptr<EnetFront> front(new EnetFront(options));
  front->host_ = enet_host_create(&address, options.maxPeers, net::kChannelCount, 0, 0);
  if (front->host_ == nullptr) {
    *error = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return nullptr;
  }
  front->host_->maximumPacketSize = net::kMaxPacketBytes;
  front->host_->maximumWaitingData = kMaxWaitingBytes;
  enet_socket_set_option(front->host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
  enet_socket_set_option(front->host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
  ENetAddress bound{};
  front->port_ =
      enet_socket_get_address(front->host_->socket, &bound) == 0 ? bound.port : options.port;
  return front;
}

EnetFront::~EnetFront() {
  if (host_ == nullptr) return;
  for (auto& [id, peer] : peers_) enet_peer_disconnect_now(peer, 0);
  enet_host_flush(host_);
  enet_host_destroy(host_);
}

void EnetFront::Serve(uint32_t waitMs) {
  ENetEvent event;
  int got = enet_host_service(host_, &event, waitMs);
  for (int handled = 0; got > 0 && handled < kEventsPerPass; ++handled) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        const net::PeerId id = service_.Connect();
        peers_[id] = event.peer;
        awaitingHello_[id] = std::chrono::steady_clock::now();
        event.peer->data = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        enet_peer_timeout(event.peer, 0, options_.peerTimeoutMs / 2, options_.peerTimeoutMs);
        // ENet's throttle drops unreliable packets when the round trip rises
        // above its recent mean; pictures are few and small, and a busy
        // moment on the server is no reason to drop them.
        enet_peer_throttle_configure(event.peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, 0, 0);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        ++stats_.packetsIn;
        const auto id = static_cast<net::PeerId>(reinterpret_cast<uintptr_t>(event.peer->data));
        ENetPacket* packet = event.packet;
        if (packet->dataLength > net::kMaxPacketBytes) ++stats_.oversize;
        if (id != 0)
          service_.Receive(id, static_cast<net::Channel>(event.channelID),
                           {packet->data, packet->dataLength});
        enet_packet_destroy(packet);
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        const auto id = static_cast<net::PeerId>(reinterpret_cast<uintptr_t>(event.peer->data));
        event.peer->data = nullptr;
        if (id != 0) {
          peers_.erase(id);
          awaitingHello_.erase(id);
          service_.Disconnect(id);
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
    got = enet_host_check_events(host_, &event);
    if (got == 0) got = enet_host_service(host_, &event, 0);
  }
  CloseSilentPeers();
  enet_host_flush(host_);
}

void EnetFront::CloseSilentPeers() {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point now = Clock::now();
  if (awaitingHello_.empty() || now - lastSilentCheck_ < std::chrono::milliseconds(100)) return;
  lastSilentCheck_ = now;
  const auto deadline = std::chrono::milliseconds(options_.helloDeadlineMs);
  for (auto it = awaitingHello_.begin(); it != awaitingHello_.end();) {
    const net::PeerId id = it->first;
    if (service_.SaidHello(id)) {
      it = awaitingHello_.erase(it);
    } else if (now - it->second >= deadline) {
      it = awaitingHello_.erase(it);
      ++stats_.silentClosed;
      // The service forgets it now; ENet's own disconnect event then finds
      // no id on the peer and does nothing more.
      if (auto peer = peers_.find(id); peer != peers_.end()) {
        peer->second->data = nullptr;
        enet_peer_disconnect(peer->second, 0);
        peers_.erase(peer);
      }
      service_.Disconnect(id);
    } else {
      ++it;
    }
  }
}

void EnetFront::RunUntil(const std::atomic<bool>& stop) {
  while (!stop.load(std::memory_order_relaxed)) Serve(50);
}

void EnetFront::Drain(double maxSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(maxSeconds);
  while (service_.RoomCount() > 0 && std::chrono::steady_clock::now() < end) Serve(20);
}

void EnetFront::Send(net::PeerId to, net::Channel channel, std::span<const uint8_t> bytes) {
  auto it = peers_.find(to);
  if (it == peers_.end()) return;
  // Streams may be larger than one datagram; their fragments stay unreliable
  // so that a lost piece drops the picture instead of stalling the channel.
  const enet_uint32 flags = channel == net::Channel::kReliable
                                ? ENET_PACKET_FLAG_RELIABLE
                                : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags);
  if (packet == nullptr ||
      enet_peer_send(it->second, static_cast<enet_uint8>(channel), packet) != 0) {
    ++stats_.sendFailures;
    if (packet != nullptr) enet_packet_destroy(packet);
    return;
  }
  ++stats_.packetsOut;
}

}  // namespace md::rooms
