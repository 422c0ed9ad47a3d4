// One device's race manager over the in-memory rooms, and a second client the
// test drives by hand as the other device: the shared record is one per
// process, so the other side is played by its messages, which is also what
// the manager sees of it.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "online/message_find_opponent.h"
#include "online/network_magnager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/memory_room_hub.h"
#include "state/modules.h"
#include "state/status_game.h"
#include "tests/support/save_fixture.h"

namespace md::test {

inline std::span<const uint8_t> Bytes(std::string_view s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A rooms client that can lose its server on demand (the in-memory hub has
// no link to cut): the inner client goes quiet and this one says so.
class LosingClient final : public RoomsClient {
 public:
  explicit LosingClient(std::unique_ptr<RoomsClient> inner) : inner_(std::move(inner)) {}
  void Lose() {
    inner_->Disconnect();
    lost_ = true;
  }
  void Connect(std::string_view v) override { inner_->Connect(v); }
  void Disconnect() override { inner_->Disconnect(); }
  bool IsConnected() const override { return inner_->IsConnected(); }
  bool InLobby() const override { return inner_->InLobby(); }
  bool InRoom() const override { return inner_->InRoom(); }
  bool IsMasterClient() const override { return inner_->IsMasterClient(); }
  uint32_t LocalActor() const override { return inner_->LocalActor(); }
  bool JoinRandomRoom() override { return inner_->JoinRandomRoom(); }
  bool CreateRoom(std::string_view n) override { return inner_->CreateRoom(n); }
  bool JoinRoom(std::string_view n) override { return inner_->JoinRoom(n); }
  bool LeaveRoom() override { return inner_->LeaveRoom(); }
  const std::vector<net::RoomInfo>& RoomList() const override { return inner_->RoomList(); }
  const std::string& RoomName() const override { return inner_->RoomName(); }
  int PlayerCount() const override { return inner_->PlayerCount(); }
  bool IsRoomOpen() const override { return inner_->IsRoomOpen(); }
  void SetRoomOpen(bool open) override { inner_->SetRoomOpen(open); }
  bool Call(uint32_t v, std::string_view c, net::CallTarget t,
            std::span<const uint8_t> d) override {
    return inner_->Call(v, c, t, d);
  }
  uint32_t Instantiate(std::string_view t) override { return inner_->Instantiate(t); }
  bool WriteStream(uint32_t v, std::span<const uint8_t> d) override {
    return inner_->WriteStream(v, d);
  }
  bool TakeStream(uint32_t v, std::vector<uint8_t>& out) override {
    return inner_->TakeStream(v, out);
  }
  int RoundTripMs() const override { return inner_->RoundTripMs(); }
  void Poll() override { inner_->Poll(); }
  bool NextEvent(RoomsEvent& out) override {
    if (lost_) {
      lost_ = false;
      out = {};
      out.kind = RoomsEventKind::kConnectionLost;
      return true;
    }
    return inner_->NextEvent(out);
  }
  RoomsStats Stats() const override { return inner_->Stats(); }

 private:
  std::unique_ptr<RoomsClient> inner_;
  bool lost_ = false;
};

struct RaceFixture : SaveFixture {
  RaceFixture() {
    ResetRaceRecord();
    Modules::namePlayOnline = "Ann";
    engine.SetService<RoomsClient>(device.get());
    managerObject = engine.CreateObject("NetworkManager");
    manager = managerObject->AddComponent<NetworkMagnager>();
    peer->Connect("v1.0");
  }
  ~RaceFixture() override {
    engine.Destroy(managerObject);
    engine.RunFrame(100);
    ResetRaceRecord();
  }
  static void ResetRaceRecord() {
    Modules::listNamePlayer.clear();
    Modules::startViewOnline = false;
    Modules::winNow = Modules::loseNow = Modules::failNow = 0;
    Modules::statusGame = StatusGame::menu;
    Modules::fbEnemyAvatar = nullptr;
    Modules::networkManager = nullptr;
    Modules::panelViewEnemy = nullptr;
    Modules::scorePlayer = 0;
    Modules::coinPlayer = 0;
  }

  // Frames of 1/60 s; the hub's clock moves with them and the peer's events
  // are kept for the test to read.
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5); i < n; ++i) {
      hub.Advance(1.0 / 60);
      engine.RunFrame(100);
      peer->Poll();
      RoomsEvent e;
      while (peer->NextEvent(e)) peerEvents.push_back(e);
    }
  }
  // The peer's next event of `kind` (dropping those before it), or null.
  const RoomsEvent* PeerGot(RoomsEventKind kind, std::string_view call = {}) {
    while (!peerEvents.empty()) {
      RoomsEvent& e = peerEvents.front();
      if (e.kind == kind && (call.empty() || e.CallName() == call)) {
        last = e;
        peerEvents.pop_front();
        return &last;
      }
      peerEvents.pop_front();
    }
    return nullptr;
  }
  bool PeerCall(std::string_view name, net::CallTarget target, std::string_view arg = {}) {
    return peer->Call(net::kRaceManagerView, name, target, Bytes(arg));
  }

  // The peer as the host of a room the device joins through the quick match.
  void PeerHostsAndDeviceJoins() {
    Run(0.1);
    ASSERT_TRUE(peer->CreateRoom("Peer room"));
    Run(0.1);
    manager->FindOpponentDialog()->CallStart();
    Run(1.5);  // connected, then the next room check joins at random
    ASSERT_TRUE(device->InRoom());
    const RoomsEvent* ask = PeerGot(RoomsEventKind::kCall, "AskJoinRoom");
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->DataText(), "Ann");
    ASSERT_TRUE(PeerCall("SendJoinRoom", net::CallTarget::kOthers, "Pat;Ann"));
  }
  // The peer's side of the host's handshake, through to the start.
  void PeerStartsRace() {
    ASSERT_NE(peer->Instantiate(net::kHostStreamerTemplate), 0u);
    ASSERT_TRUE(PeerCall("SendSyncServer", net::CallTarget::kOthers));
    Run(0.1);
    ASSERT_NE(PeerGot(RoomsEventKind::kCall, "SendSyncClient"), nullptr);
    ASSERT_TRUE(PeerCall("SendStartGame", net::CallTarget::kAll));
    Run(0.1);
    ASSERT_TRUE(manager->RaceOn());
  }
  // A race under way with the peer as host.
  void Racing() {
    PeerHostsAndDeviceJoins();
    Run(4);
    PeerStartsRace();
    Modules::statusGame = StatusGame::play;
    Run(0.1);
  }

  MemoryRoomHub hub;
  std::unique_ptr<LosingClient> device = std::make_unique<LosingClient>(hub.NewClient());
  std::unique_ptr<RoomsClient> peer = hub.NewClient();
  GameObject* managerObject = nullptr;
  NetworkMagnager* manager = nullptr;
  std::deque<RoomsEvent> peerEvents;
  RoomsEvent last;
};

}  // namespace md::test
