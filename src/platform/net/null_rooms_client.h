// The rooms client for `--race-server off`: it never connects, so the quick
// match keeps waiting and the lobby keeps its loading text, as with a server
// out of reach.
#pragma once

#include "platform/net/rooms_client.h"

namespace md {

class NullRoomsClient final : public RoomsClient {
 public:
  void Connect(std::string_view) override {}
  void Disconnect() override {}
  bool IsConnected() const override { return false; }
  bool InLobby() const override { return false; }
  bool InRoom() const override { return false; }
  bool IsMasterClient() const override { return false; }
  uint32_t LocalActor() const override { return 0; }
  bool JoinRandomRoom() override { return false; }
  bool CreateRoom(std::string_view) override { return false; }
  bool JoinRoom(std::string_view) override { return false; }
  bool LeaveRoom() override { return false; }
  const std::vector<net::RoomInfo>& RoomList() const override { return rooms_; }
  const std::string& RoomName() const override { return name_; }
  int PlayerCount() const override { return 0; }
  bool IsRoomOpen() const override { return false; }
  void SetRoomOpen(bool) override {}
  bool Call(uint32_t, std::string_view, net::CallTarget, std::span<const uint8_t>) override {
    return false;
  }
  uint32_t Instantiate(std::string_view) override { return 0; }
  bool WriteStream(uint32_t, std::span<const uint8_t>) override { return false; }
  bool TakeStream(uint32_t, std::vector<uint8_t>&) override { return false; }
  int RoundTripMs() const override { return 0; }
  void Poll() override {}
  bool NextEvent(RoomsEvent&) override { return false; }
  RoomsStats Stats() const override { return {}; }

 private:
  std::vector<net::RoomInfo> rooms_;
  std::string name_;
};

}  // namespace md
