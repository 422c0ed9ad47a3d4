/*
 * Joins protocol clients to an in-process room server through queues of packets stamped with a due
 * time. Transmit appends to one queue shared by the clients, Pump hands due packets to the server,
 * and its answers come back through Send into the receiving link's inbox, which that client
 * empties in Poll. The clock moves only in Advance, so delivery does not depend on real time.
 */
#include "platform/net/memory_room_hub.h"

#include <algorithm>

#include "platform/net/protocol_rooms_client.h"

namespace md {

class MemoryRoomsClient final : public ProtocolRoomsClient {
 public:
  explicit MemoryRoomsClient(MemoryRoomHub& hub) : hub_(hub) { hub_.Attach(this); }
  ~MemoryRoomsClient() override { hub_.Detach(this); }

  void Connect(std::string_view gameVersion) override {
    gameVersion_ = std::string(gameVersion);
    if (linked_) return;
    // Set before LinkUp, because the hello it sends goes through Transmit, which refuses while
    // unlinked.
    linked_ = hub_.Open(this) != 0;
    if (linked_) LinkUp();
  }
  void Disconnect() override {
    if (!linked_) return;
    hub_.Close(this);
    linked_ = false;
    LinkDown(false);
  }
  int RoundTripMs() const override {
    // There and back in milliseconds, rounded: 0.05 s one way gives 100.5, cut to 100.
    return linked_ ? static_cast<int>(hub_.latency_ * 2000 + 0.5) : 0;
  }
  // Answers that come due at once (no latency) are handled in the same
  // poll, as a fast local server's would be by the next frame anyway.
  void Poll() override {
    Tick(hub_.Now());
    bool moved = true;
    // Receive can itself send, as a welcome does by asking for the room list, so another Pump
    // follows each batch. With latency the answers are due later and the loop ends.
    while (moved) {
      hub_.Pump();
      moved = false;
      while (hub_.NextFor(this, packet_)) {
        Receive(packet_);
        moved = true;
      }
    }
  }

  void DeliverRaw(std::span<const uint8_t> bytes) { Receive(bytes); }

 private:
  bool Transmit(net::Channel channel, std::span<const uint8_t> bytes) override {
    if (!linked_) return false;
    hub_.ToServer(this, channel, bytes);
    return true;
  }

  MemoryRoomHub& hub_;
  bool linked_ = false;
  std::vector<uint8_t> packet_;
};

MemoryRoomHub::MemoryRoomHub() : server_(net::NewRoomServer(*this)) {}

MemoryRoomHub::~MemoryRoomHub() = default;

std::unique_ptr<RoomsClient> MemoryRoomHub::NewClient() {
  return std::make_unique<MemoryRoomsClient>(*this);
}

void MemoryRoomHub::Attach(MemoryRoomsClient* client) {
  links_.push_back({client});
}

void MemoryRoomHub::Detach(MemoryRoomsClient* client) {
  Close(client);
  std::erase_if(links_, [&](const Link& l) { return l.client == client; });
}

// The pointer is into links_, so attaching or detaching a client can invalidate it.
MemoryRoomHub::Link* MemoryRoomHub::LinkOf(const RoomsClient& client) {
  for (Link& l : links_)
    if (l.client == &client) return &l;
  return nullptr;
}

MemoryRoomHub::Link* MemoryRoomHub::LinkOfPeer(net::PeerId peer) {
  for (Link& l : links_)
    if (l.peer == peer) return &l;
  return nullptr;
}

net::PeerId MemoryRoomHub::Open(MemoryRoomsClient* client) {
  Link* link = LinkOf(*client);
  if (link == nullptr || link->vanished) return 0;
  if (link->peer == 0) link->peer = server_->Connect();
  return link->peer;
}

void MemoryRoomHub::Close(MemoryRoomsClient* client) {
  Link* link = LinkOf(*client);
  if (link == nullptr || link->peer == 0) return;
  const net::PeerId peer = link->peer;
  // Cleared before Pump so that answers to this peer find no link and are dropped; the saved id
  // still serves the cleanup below.
  link->peer = 0;
  link->inbox.clear();
  // What it had sent before closing still arrives, then the close itself.
  Pump();
  std::erase_if(toServer_, [&](const Packet& p) { return p.peer == peer; });
  server_->Disconnect(peer);
}

void MemoryRoomHub::ToServer(MemoryRoomsClient* client, net::Channel channel,
                             std::span<const uint8_t> bytes) {
  Link* link = LinkOf(*client);
  if (link == nullptr || link->peer == 0 || link->vanished) return;
  toServer_.push_back({now_ + latency_, link->peer, channel, {bytes.begin(), bytes.end()}});
}

void MemoryRoomHub::Send(net::PeerId to, net::Channel channel, std::span<const uint8_t> bytes) {
  Link* link = LinkOfPeer(to);
  if (link == nullptr || link->vanished) return;
  link->inbox.push_back({now_ + latency_, to, channel, {bytes.begin(), bytes.end()}});
}

void MemoryRoomHub::Pump() {
  // Only the front is checked, so sending order holds even if the latency is lowered: a packet due
  // at 1.1 keeps a later one due at 1.05 waiting.
  while (!toServer_.empty() && toServer_.front().due <= now_) {
    Packet p = std::move(toServer_.front());
    toServer_.pop_front();
    server_->Receive(p.peer, p.channel, p.bytes);
  }
  for (Link& l : links_) {
    // A client that vanished at 2 s with a 5 s time-out is dropped once the clock reaches 7 s.
    if (!l.vanished || l.peer == 0 || now_ - l.vanishedAt < timeout_) continue;
    const net::PeerId peer = l.peer;
    l.peer = 0;
    server_->Disconnect(peer);
  }
}

bool MemoryRoomHub::NextFor(MemoryRoomsClient* client, std::vector<uint8_t>& out) {
  Link* link = LinkOf(*client);
  if (link == nullptr || link->vanished || link->inbox.empty() || link->inbox.front().due > now_)
    return false;
  out.swap(link->inbox.front().bytes);
  link->inbox.pop_front();
  return true;
}

void MemoryRoomHub::Advance(double seconds) {
  now_ += seconds;
  Pump();
}

void MemoryRoomHub::Vanish(const RoomsClient& client) {
  Link* link = LinkOf(client);
  if (link == nullptr || link->vanished) return;
  // The peer id stays, so the server goes on counting the client as connected until Pump times it
  // out.
  link->vanished = true;
  link->vanishedAt = now_;
  link->inbox.clear();
  std::erase_if(toServer_, [&](const Packet& p) { return p.peer == link->peer; });
}

void MemoryRoomHub::SendRaw(const RoomsClient& client, net::Channel channel,
                            std::span<const uint8_t> bytes) {
  Link* link = LinkOf(client);
  if (link == nullptr || link->peer == 0) return;
  toServer_.push_back({now_ + latency_, link->peer, channel, {bytes.begin(), bytes.end()}});
}

void MemoryRoomHub::DeliverRaw(const RoomsClient& client, std::span<const uint8_t> bytes) {
  // Skips the inbox, the latency and Poll: the client handles the bytes before this returns.
  if (Link* link = LinkOf(client)) link->client->DeliverRaw(bytes);
}

}  // namespace md
