// rooms_relay: the room server under a race load. N rooms (2N players) stream
// 1.5 KiB pictures at 10 Hz each way through the ENet front for S seconds,
// while a few pairs of plain ENet hosts send the same pictures straight to
// each other on the same loopback, polled by the same threads, as the
// baseline. What the server adds is the through-server latency minus the
// baseline's, percentile by percentile.
//
// Targets: added p99 under 2 ms, at least 99.9 % of the pictures delivered.
// Reported besides: p50s, the server thread's CPU share and the refusals.
// Exit 0 when the targets are met, 1 when not, 2 for bad options.
//
// It runs on loopback only, with at most 1,000 rooms for at most 60 s: it is
// a load on the machine it runs on and must not become one on anyone else's.
#include <enet/enet.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include "platform/engine/cli_parse.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/log.h"
#include "platform/net/enet_rooms_client.h"
#include "server/rooms/enet_front.h"

namespace {

using Clock = std::chrono::steady_clock;
using md::RoomsClient;
using md::RoomsEvent;
using md::RoomsEventKind;

constexpr size_t kPictureBytes = 1536;
constexpr auto kPictureEvery = std::chrono::milliseconds(100);
constexpr int kMaxRooms = 1000;
constexpr int kMaxSeconds = 60;

int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// A picture carries its send time in its first bytes.
void Stamp(std::vector<uint8_t>& picture) {
  const int64_t now = NowNs();
  std::memcpy(picture.data(), &now, sizeof now);
}

double AgeMicros(const uint8_t* picture) {
  int64_t sent = 0;
  std::memcpy(&sent, picture, sizeof sent);
  return static_cast<double>(NowNs() - sent) / 1000.0;
}

struct Player {
  std::unique_ptr<RoomsClient> client;
  uint32_t ownView = 0;
  uint32_t otherView = 0;
  Clock::time_point nextSend;
};

// Two plain ENet hosts, one connected to the other, sending both ways.
struct DirectPair {
  ENetHost* a = nullptr;
  ENetHost* b = nullptr;
  ENetPeer* aToB = nullptr;
  ENetPeer* bToA = nullptr;
  Clock::time_point nextSend;
  int64_t sent = 0;
  int64_t received = 0;
};

struct Slice {
  std::vector<Player*> players;
  std::vector<DirectPair*> pairs;
  int64_t sent = 0;
  std::vector<float> relayedMicros;
  std::vector<float> directMicros;
};

void PollAll(std::vector<Player>& players, std::vector<std::vector<RoomsEvent>>* events) {
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].client->Poll();
    RoomsEvent e;
    while (players[i].client->NextEvent(e))
      if (events != nullptr) (*events)[i].push_back(e);
  }
}

bool PollUntil(std::vector<Player>& players, const std::function<bool()>& done, double seconds,
               std::vector<std::vector<RoomsEvent>>* events = nullptr) {
  const auto end = Clock::now() + std::chrono::duration<double>(seconds);
  while (Clock::now() < end) {
    PollAll(players, events);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

void ServiceDirect(ENetHost* host, DirectPair& pair, Slice& slice, bool measure) {
  ENetEvent e;
  while (enet_host_service(host, &e, 0) > 0) {
    if (e.type == ENET_EVENT_TYPE_CONNECT && host == pair.b) pair.bToA = e.peer;
    if (e.type != ENET_EVENT_TYPE_RECEIVE) continue;
    if (e.packet->dataLength == kPictureBytes) {
      ++pair.received;
      if (measure) slice.directMicros.push_back(static_cast<float>(AgeMicros(e.packet->data)));
    }
    enet_packet_destroy(e.packet);
  }
}

void SendDirect(ENetPeer* peer, std::vector<uint8_t>& picture) {
  Stamp(picture);
  enet_peer_send(
      peer, 1,
      enet_packet_create(picture.data(), picture.size(), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT));
}

// One client thread: sends what is due, then polls everyone it owns.
void RunSlice(Slice& slice, Clock::time_point sendUntil, Clock::time_point pollUntil) {
  std::vector<uint8_t> picture(kPictureBytes, 0x5A);
  std::vector<uint8_t> got;
  while (true) {
    const auto now = Clock::now();
    if (now >= pollUntil) break;
    const bool sending = now < sendUntil;
    bool idle = true;
    for (Player* p : slice.players) {
      if (sending && now >= p->nextSend) {
        Stamp(picture);
        if (p->client->WriteStream(p->ownView, picture)) ++slice.sent;
        p->nextSend += kPictureEvery;
        idle = false;
      }
      p->client->Poll();
      if (p->client->TakeStream(p->otherView, got) && got.size() == kPictureBytes) {
        slice.relayedMicros.push_back(static_cast<float>(AgeMicros(got.data())));
        idle = false;
      }
    }
    // A direct pair takes in what came before it sends: a loopback datagram
    // is in the other socket at once, and reading it in the same round would
    // leave the round of polls out of the baseline while every relayed
    // picture waits for its receiver's next poll. So both wait for a round,
    // and a thread that loses its core delays both alike.
    for (DirectPair* d : slice.pairs) {
      ServiceDirect(d->a, *d, slice, true);
      ServiceDirect(d->b, *d, slice, true);
      if (sending && now >= d->nextSend) {
        SendDirect(d->aToB, picture);
        SendDirect(d->bToA, picture);
        d->sent += 2;
        d->nextSend += kPictureEvery;
      }
      enet_host_flush(d->a);
      enet_host_flush(d->b);
    }
    if (idle) std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
}

double Percentile(std::vector<float>& v, double p) {
  if (v.empty()) return 0;
  const size_t i = std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(i), v.end());
  return v[i];
}

bool IsLoopback(const std::string& address) {
  ENetAddress a{};
  if (enet_address_set_host(&a, address.c_str()) != 0) return false;
  return (ntohl(a.host) >> 24) == 127;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app("The room server under a race load (loopback only).", "rooms_relay");
  int rooms = kMaxRooms;
  int seconds = 30;
  // Each client thread polls its players in turn, so a picture waits up to
  // one round of polls; enough threads keep that round short (the server
  // keeps a core of its own).
  int threads = static_cast<int>(
      std::clamp(std::thread::hardware_concurrency(), 3u, 10u) - 2);
  int directPairs = 50;
  std::string address = "127.0.0.1";
  app.add_option("--rooms", rooms, "rooms of two streaming players")
      ->capture_default_str()
      ->check(CLI::Range(1, kMaxRooms));
  app.add_option("--seconds", seconds, "how long the pictures stream")
      ->capture_default_str()
      ->check(CLI::Range(1, kMaxSeconds));
  app.add_option("--threads", threads, "client threads")
      ->capture_default_str()
      ->check(CLI::Range(1, 16));
  app.add_option("--direct-pairs", directPairs, "baseline pairs sending without the server")
      ->capture_default_str()
      ->check(CLI::Range(1, 200));
  app.add_option("--address", address, "the loopback address to serve on")->capture_default_str();
  if (md::CommandLineOutcome parsed = md::ParseWithOneLineErrors(app, argc, argv, "rooms_relay");
      parsed.exitCode >= 0) {
    std::fputs((parsed.message + (parsed.exitCode ? "\n" : "")).c_str(), parsed.exitCode ? stderr : stdout);
    return parsed.exitCode;
  }
  md::SetLogLevel(md::LogLevel::kError);
  if (enet_initialize() != 0 || !IsLoopback(address)) {
    std::fprintf(stderr, "rooms_relay: %s is not a loopback address\n", address.c_str());
    return 2;
  }

  md::rooms::EnetFrontOptions options;
  options.host = address;
  options.port = 0;
  options.maxPeers = static_cast<size_t>(rooms) * 2 + 16;
  std::string error;
  auto front = md::rooms::EnetFront::Open(options, &error);
  if (!front) {
    std::fprintf(stderr, "rooms_relay: %s\n", error.c_str());
    return 1;
  }
  std::atomic<bool> stop{false};
  std::atomic<int> phase{0};  // 1: measuring, 2: measured
  double cpuAtStart = 0, cpuAtEnd = 0;
  std::thread server([&] {
    int seen = 0;
    while (!stop.load()) {
      const int now = phase.load();
      if (now != seen) {
        (now == 1 ? cpuAtStart : cpuAtEnd) = ThreadCpuSeconds();
        seen = now;
      }
      front->Serve(2);
    }
  });

  // Every player connects, the hosts make rooms, the guests join them by
  // name and both make their streamer copies, as a race does.
  std::vector<Player> players(static_cast<size_t>(rooms) * 2);
  std::vector<std::vector<RoomsEvent>> events(players.size());
  for (Player& p : players) {
    md::EnetRoomsOptions o;
    o.host = address;
    o.port = front->Port();
    p.client = std::make_unique<md::EnetRoomsClient>(o);
    p.client->Connect("bench");
  }
  auto all = [&](auto pred) {
    return [&, pred] {
      return std::all_of(players.begin(), players.end(), [&](const Player& p) { return pred(p); });
    };
  };
  bool ready = PollUntil(players, all([](const Player& p) { return p.client->InLobby(); }), 30);
  for (size_t r = 0; ready && r < static_cast<size_t>(rooms); ++r)
    players[2 * r].client->CreateRoom("bench " + std::to_string(r));
  ready = ready && PollUntil(
                       players,
                       [&] {
                         for (size_t r = 0; r < static_cast<size_t>(rooms); ++r)
                           if (!players[2 * r].client->InRoom()) return false;
                         return true;
                       },
                       30);
  for (size_t r = 0; ready && r < static_cast<size_t>(rooms); ++r)
    players[2 * r + 1].client->JoinRoom(players[2 * r].client->RoomName());
  ready = ready &&
          PollUntil(players, all([](const Player& p) { return p.client->PlayerCount() == 2; }), 30);
  for (size_t r = 0; ready && r < static_cast<size_t>(rooms); ++r) {
    Player& host = players[2 * r];
    Player& guest = players[2 * r + 1];
    host.client->SetRoomOpen(false);
    host.ownView = host.client->Instantiate(md::net::kHostStreamerTemplate);
    guest.ownView = guest.client->Instantiate(md::net::kGuestStreamerTemplate);
    host.otherView = guest.ownView;
    guest.otherView = host.ownView;
  }
  ready = ready && PollUntil(
                       players,
                       [&] {
                         for (const auto& seen : events)
                           if (std::none_of(seen.begin(), seen.end(), [](const RoomsEvent& e) {
                                 return e.kind == RoomsEventKind::kCopyCreated;
                               }))
                             return false;
                         return true;
                       },
                       30, &events);
  if (!ready) {
    std::fprintf(stderr, "rooms_relay: the rooms did not form within 30 s\n");
    stop = true;
    server.join();
    return 1;
  }

  std::vector<DirectPair> pairs(static_cast<size_t>(directPairs));
  for (DirectPair& d : pairs) {
    ENetAddress bind{};
    enet_address_set_host(&bind, address.c_str());
    bind.port = 0;
    d.b = enet_host_create(&bind, 1, 2, 0, 0);
    d.a = enet_host_create(nullptr, 1, 2, 0, 0);
    ENetAddress to{};
    enet_socket_get_address(d.b->socket, &to);
    to.host = bind.host;
    d.aToB = enet_host_connect(d.a, &to, 2, 0);
  }
  Slice dummy;
  const auto pairDeadline = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < pairDeadline &&
         std::any_of(pairs.begin(), pairs.end(), [](const DirectPair& d) {
           return d.bToA == nullptr || d.aToB->state != ENET_PEER_STATE_CONNECTED;
         })) {
    for (DirectPair& d : pairs) {
      ServiceDirect(d.a, d, dummy, false);
      ServiceDirect(d.b, d, dummy, false);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Sends are spread over the 100 ms so that the load is steady.
  const auto start = Clock::now() + std::chrono::milliseconds(200);
  std::vector<Slice> slices(static_cast<size_t>(threads));
  for (size_t i = 0; i < players.size(); ++i) {
    players[i].nextSend = start + kPictureEvery * static_cast<int64_t>(i) / players.size();
    slices[(i / 2) % slices.size()].players.push_back(&players[i]);
  }
  for (size_t i = 0; i < pairs.size(); ++i) {
    pairs[i].nextSend = start + kPictureEvery * static_cast<int64_t>(i) / pairs.size();
    slices[i % slices.size()].pairs.push_back(&pairs[i]);
  }
  for (Slice& s : slices) {
    s.relayedMicros.reserve(static_cast<size_t>(seconds) * 10 * s.players.size() + 1024);
    s.directMicros.reserve(static_cast<size_t>(seconds) * 20 * s.pairs.size() + 1024);
  }
  const auto sendUntil = start + std::chrono::seconds(seconds);
  const auto pollUntil = sendUntil + std::chrono::milliseconds(500);  // stragglers
  std::vector<std::thread> workers;
  phase = 1;
  const auto wallStart = Clock::now();
  for (Slice& s : slices)
    workers.emplace_back([&s, sendUntil, pollUntil] {
      // The clients poll without rest and outnumber the server's one thread:
      // they yield to it, so that what is measured is the server's work and
      // not its wait for a core taken by its own load.
      setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
      RunSlice(s, sendUntil, pollUntil);
    });
  for (std::thread& t : workers) t.join();
  phase = 2;
  const double wall = std::chrono::duration<double>(Clock::now() - wallStart).count();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  stop = true;
  server.join();

  int64_t sent = 0, received = 0, directSent = 0, directReceived = 0;
  std::vector<float> relayed, direct;
  for (Slice& s : slices) {
    sent += s.sent;
    relayed.insert(relayed.end(), s.relayedMicros.begin(), s.relayedMicros.end());
    direct.insert(direct.end(), s.directMicros.begin(), s.directMicros.end());
  }
  for (const Player& p : players) received += p.client->Stats().framesReceived;
  for (const DirectPair& d : pairs) {
    directSent += d.sent;
    directReceived += d.received;
  }
  const double delivered =
      sent > 0 ? 100.0 * static_cast<double>(received) / static_cast<double>(sent) : 0;
  const double r50 = Percentile(relayed, 0.50) / 1000, r99 = Percentile(relayed, 0.99) / 1000;
  const double d50 = Percentile(direct, 0.50) / 1000, d99 = Percentile(direct, 0.99) / 1000;
  const double cpu = 100.0 * (cpuAtEnd - cpuAtStart) / wall;
  const auto& stats = front->Service().Stats();
  std::printf(
      "{\"rooms\": %d, \"seconds\": %d, \"picturesSent\": %lld, \"picturesDelivered\": %lld, "
      "\"deliveredPercent\": %.3f, \"relayedP50Ms\": %.3f, \"relayedP99Ms\": %.3f, "
      "\"directP50Ms\": %.3f, \"directP99Ms\": %.3f, \"addedP50Ms\": %.3f, \"addedP99Ms\": %.3f, "
      "\"directDeliveredPercent\": %.3f, \"serverCpuPercent\": %.1f, \"refused\": %llu}\n",
      rooms, seconds, static_cast<long long>(sent), static_cast<long long>(received), delivered,
      r50, r99, d50, d99, r50 - d50, r99 - d99,
      directSent > 0 ? 100.0 * static_cast<double>(directReceived) / static_cast<double>(directSent)
                     : 0,
      cpu, static_cast<unsigned long long>(stats.refused));
  for (DirectPair& d : pairs) {
    enet_host_destroy(d.a);
    enet_host_destroy(d.b);
  }
  const bool met = r99 - d99 < 2.0 && delivered >= 99.9;
  std::fprintf(stderr, "rooms_relay: %s (added p99 < 2 ms, delivered >= 99.9 %%)\n",
               met ? "targets met" : "targets missed");
  return met ? 0 : 1;
}
