// The room server on real ENet sockets (loopback, a port the system picks),
// with the game's own ENet client.
#include "server/rooms/enet_front.h"

#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/log.h"
#include "platform/net/enet_rooms_client.h"
#include "server/rooms/listen_address.h"

namespace md::rooms {
namespace {

using Clock = std::chrono::steady_clock;
constexpr uint32_t kTestTimeoutMs = 1000;

// The server on its own thread, as the game embeds it.
constexpr uint32_t kTestHelloDeadlineMs = 300;

struct ServerThread {
  ServerThread() {
    EnetFrontOptions options;
    options.port = 0;
    options.peerTimeoutMs = kTestTimeoutMs;
    options.helloDeadlineMs = kTestHelloDeadlineMs;
    std::string error;
    front = EnetFront::Open(options, &error);
    EXPECT_TRUE(front) << error;
    if (front) thread = std::thread([this] { front->RunUntil(stop); });
  }
  ~ServerThread() { Stop(); }
  void Stop() {
    stop = true;
    if (thread.joinable()) thread.join();
  }
  std::unique_ptr<EnetFront> front;
  std::atomic<bool> stop{false};
  std::thread thread;
};

std::unique_ptr<RoomsClient> NewClient(uint16_t port) {
  EnetRoomsOptions o;
  o.port = port;
  o.timeoutMs = kTestTimeoutMs;
  return std::make_unique<EnetRoomsClient>(o);
}

// Polls the clients until `done` or `seconds` pass; the events each saw are
// appended to `seen` in order.
bool PollUntil(std::vector<RoomsClient*> clients, std::vector<std::vector<RoomsEvent>>* seen,
               const std::function<bool()>& done, double seconds = 3) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    for (size_t i = 0; i < clients.size(); ++i) {
      clients[i]->Poll();
      RoomsEvent e;
      while (clients[i]->NextEvent(e))
        if (seen != nullptr) (*seen)[i].push_back(e);
    }
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool Has(const std::vector<RoomsEvent>& events, RoomsEventKind kind) {
  for (const RoomsEvent& e : events)
    if (e.kind == kind) return true;
  return false;
}

std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Host in R1, guest joined, both polled.
void MeetInRoom(RoomsClient& host, RoomsClient& guest, std::vector<std::vector<RoomsEvent>>& seen) {
  host.Connect("v1.0");
  guest.Connect("v1.0");
  ASSERT_TRUE(PollUntil({&host, &guest}, &seen, [&] { return host.InLobby() && guest.InLobby(); }));
  ASSERT_TRUE(host.CreateRoom("R1"));
  ASSERT_TRUE(PollUntil({&host, &guest}, &seen, [&] { return host.InRoom(); }));
  ASSERT_TRUE(guest.JoinRoom("R1"));
  ASSERT_TRUE(PollUntil({&host, &guest}, &seen, [&] { return host.PlayerCount() == 2; }));
}

class EnetFrontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLogLevel(LogLevel::kError);
    ASSERT_TRUE(server.front);
  }
  ServerThread server;
  std::vector<std::vector<RoomsEvent>> seen{2};
};

TEST_F(EnetFrontTest, CallsArriveInOrderWithTheSendersIdAndPicturesStream) {
  auto host = NewClient(server.front->Port());
  auto guest = NewClient(server.front->Port());
  MeetInRoom(*host, *guest, seen);
  seen[0].clear();

  const std::string names[] = {"Bob", "Bob2", "Bob3", "Bob4", "Bob5"};
  for (const std::string& n : names)
    ASSERT_TRUE(
        guest->Call(net::kRaceManagerView, "AskJoinRoom", net::CallTarget::kMaster, Bytes(n)));
  ASSERT_TRUE(PollUntil({host.get(), guest.get()}, &seen, [&] { return seen[0].size() >= 5; }));
  ASSERT_EQ(seen[0].size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(seen[0][i].CallName(), "AskJoinRoom");
    EXPECT_EQ(seen[0][i].actor, guest->LocalActor());
    EXPECT_EQ(seen[0][i].DataText(), names[i]);
  }

  // A picture a little over one datagram, as a 60x80 JPEG is.
  const uint32_t view = host->Instantiate(net::kHostStreamerTemplate);
  ASSERT_TRUE(PollUntil({host.get(), guest.get()}, &seen,
                        [&] { return Has(seen[1], RoomsEventKind::kCopyCreated); }));
  const std::vector<uint8_t> picture(1536, 0xAB);
  std::vector<uint8_t> got;
  ASSERT_TRUE(PollUntil({host.get(), guest.get()}, nullptr, [&] {
    host->WriteStream(view, picture);
    return guest->TakeStream(view, got);
  }));
  EXPECT_EQ(got, picture);
  // On loopback the round trip is known and small from the first replies
  // on, so pictures are captured from the start of a race.
  EXPECT_LT(host->RoundTripMs(), 100) << host->RoundTripMs();
  EXPECT_LT(guest->RoundTripMs(), 100) << guest->RoundTripMs();
  EXPECT_EQ(host->Stats().refused + guest->Stats().refused, 0);
}

TEST_F(EnetFrontTest, GarbageAndAHugePacketLeaveItServing) {
  // Datagrams that are no ENet at all.
  int sock = ::socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(server.front->Port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (int i = 0; i < 50; ++i) {
    uint8_t junk[512];
    for (size_t j = 0; j < sizeof junk; ++j) junk[j] = static_cast<uint8_t>(j * 31 + i * 7);
    ::sendto(sock, junk, sizeof junk - static_cast<size_t>(i), 0, reinterpret_cast<sockaddr*>(&to),
             sizeof to);
  }
  ::close(sock);

  // An ENet peer that sends garbage messages and then a 1 MiB packet.
  ENetHost* raw = enet_host_create(nullptr, 1, net::kChannelCount, 0, 0);
  ASSERT_NE(raw, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = server.front->Port();
  ENetPeer* peer = enet_host_connect(raw, &address, net::kChannelCount, 0);
  ENetEvent event;
  bool connected = false;
  for (int i = 0; i < 300 && !connected; ++i)
    connected = enet_host_service(raw, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
  ASSERT_TRUE(connected);
  const uint8_t garbage[] = {net::kProtocolVersion, 200, 9, 9, 9};
  enet_peer_send(peer, 0, enet_packet_create(garbage, sizeof garbage, ENET_PACKET_FLAG_RELIABLE));
  std::vector<uint8_t> huge(1024 * 1024, 0x42);
  enet_peer_send(
      peer, 1, enet_packet_create(huge.data(), huge.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT));
  bool refusedHeard = false;
  for (int i = 0; i < 200 && !refusedHeard; ++i) {
    if (enet_host_service(raw, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      net::RoomMessage m;
      refusedHeard =
          net::Decode({event.packet->data, event.packet->dataLength}, m) == net::Refusal::kNone &&
          m.kind == net::MessageKind::kRefused && m.reason == net::Refusal::kUnknownKind;
      enet_packet_destroy(event.packet);
    }
  }
  EXPECT_TRUE(refusedHeard);

  // Two ordinary players still meet and talk.
  auto host = NewClient(server.front->Port());
  auto guest = NewClient(server.front->Port());
  MeetInRoom(*host, *guest, seen);
  ASSERT_TRUE(guest->Call(net::kRaceManagerView, "SendNullAvatar", net::CallTarget::kOthers));
  EXPECT_TRUE(PollUntil({host.get(), guest.get()}, &seen,
                        [&] { return Has(seen[0], RoomsEventKind::kCall); }));
  // The raw peer never said hello: the server closes it once its deadline
  // passes.
  bool closed = false;
  for (int i = 0; i < 300 && !closed; ++i) {
    if (enet_host_service(raw, &event, 5) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    closed = event.type == ENET_EVENT_TYPE_DISCONNECT;
  }
  EXPECT_TRUE(closed);
  enet_host_destroy(raw);

  server.Stop();
  EXPECT_GE(
      server.front->Service().Stats().refusedBy[static_cast<size_t>(net::Refusal::kUnknownKind)],
      1u);
  EXPECT_EQ(server.front->Stats().silentClosed, 1u);
}

TEST_F(EnetFrontTest, AClientThatStopsAnsweringLeavesWithinTheTimeOut) {
  auto host = NewClient(server.front->Port());
  auto guest = NewClient(server.front->Port());
  MeetInRoom(*host, *guest, seen);
  // The guest is never polled again, as a frozen or killed process.
  const auto silentFrom = Clock::now();
  ASSERT_TRUE(PollUntil(
      {host.get()}, &seen, [&] { return Has(seen[0], RoomsEventKind::kOtherPlayerLeft); }, 8));
  const double after = std::chrono::duration<double>(Clock::now() - silentFrom).count();
  // ENet pings an idle peer twice a second; the time-out runs from the first
  // unanswered one. The margin is for a loaded machine (two cores running
  // the whole suite): still far below ENet's own default of many seconds,
  // so it shows the configured time-out is the one applied.
  EXPECT_LT(after, kTestTimeoutMs / 1000.0 + 3.0);
  EXPECT_EQ(host->PlayerCount(), 1);
  EXPECT_TRUE(host->IsMasterClient());
}

TEST_F(EnetFrontTest, AClientHearsTheServerGoAndAnAddressWithNoServer) {
  auto host = NewClient(server.front->Port());
  host->Connect("v1.0");
  ASSERT_TRUE(PollUntil({host.get()}, &seen, [&] { return host->InLobby(); }));
  ASSERT_TRUE(host->CreateRoom("R1"));
  ASSERT_TRUE(PollUntil({host.get()}, &seen, [&] { return host->InRoom(); }));
  const uint16_t port = server.front->Port();
  server.Stop();
  server.front.reset();  // says goodbye to its peers
  ASSERT_TRUE(PollUntil({host.get()}, &seen,
                        [&] { return Has(seen[0], RoomsEventKind::kConnectionLost); }));
  EXPECT_FALSE(host->IsConnected());
  EXPECT_FALSE(host->InRoom());
  EXPECT_FALSE(host->CreateRoom("R2"));

  // Nothing listens there now: the attempt ends as a lost connection.
  seen[0].clear();
  auto late = NewClient(port);
  late->Connect("v1.0");
  const auto from = Clock::now();
  ASSERT_TRUE(PollUntil(
      {late.get()}, &seen, [&] { return Has(seen[0], RoomsEventKind::kConnectionLost); }, 8));
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - from).count(),
            kTestTimeoutMs / 1000.0 + 3.0);
}

TEST(EnetFront, AnAddressInUseIsReportedAndTheDefaultsKeepTheLimits) {
  EnetFrontOptions options;
  options.port = 0;
  std::string error;
  auto first = EnetFront::Open(options, &error);
  ASSERT_TRUE(first) << error;
  options.port = first->Port();
  EXPECT_FALSE(EnetFront::Open(options, &error));
  EXPECT_NE(error.find(std::to_string(first->Port())), std::string::npos) << error;
  EXPECT_LE(EnetFrontOptions{}.peerTimeoutMs, 5000u);
  EXPECT_EQ(EnetFrontOptions{}.port, 8471);
}

TEST(ListenAddress, HostAndPortAreParsedOrRefused) {
  struct Case {
    const char* text;
    bool ok;
    const char* host;
    uint16_t port;
  };
  const Case cases[] = {
      {"127.0.0.1:18481", true, "127.0.0.1", 18481},
      {"localhost:0", true, "localhost", 0},
      {"0.0.0.0:65535", true, "0.0.0.0", 65535},
      {"127.0.0.1:65536", false, "", 0},
      {"127.0.0.1", false, "", 0},
      {":8471", false, "", 0},
      {"127.0.0.1:", false, "", 0},
      {"127.0.0.1:84x1", false, "", 0},
      {"a b:1", false, "", 0},
  };
  for (const Case& c : cases) {
    std::string host;
    uint16_t port = 1;
    EXPECT_EQ(ParseListenAddress(c.text, &host, &port), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(host, c.host) << c.text;
      EXPECT_EQ(port, c.port) << c.text;
    }
  }
}

}  // namespace
}  // namespace md::rooms
