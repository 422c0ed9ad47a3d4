// The rooms client's side of the protocol, whatever carries the bytes: it
// turns requests into messages, and the server's messages into state, events
// and streams. A backend supplies the transport (Transmit) and tells it when
// the link comes up (LinkUp, which says hello) and goes down (LinkDown).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/net/rooms_client.h"

namespace md {

class ProtocolRoomsClient : public RoomsClient {
 public:
  bool IsConnected() const override { return welcomed_; }
  bool InLobby() const override { return welcomed_ && !inRoom_; }
  bool InRoom() const override { return inRoom_; }
  bool IsMasterClient() const override { return inRoom_ && master_ == actor_; }
  uint32_t LocalActor() const override { return actor_; }

  bool JoinRandomRoom() override;
  bool CreateRoom(std::string_view name) override;
  bool JoinRoom(std::string_view name) override;
  bool LeaveRoom() override;
  const std::vector<net::RoomInfo>& RoomList() const override { return rooms_; }

  const std::string& RoomName() const override { return roomName_; }
  int PlayerCount() const override { return static_cast<int>(actors_.size()); }
  bool IsRoomOpen() const override { return inRoom_ && open_; }
  void SetRoomOpen(bool open) override;

  bool Call(uint32_t viewId, std::string_view callName, net::CallTarget target,
            std::span<const uint8_t> data) override;
  uint32_t Instantiate(std::string_view templateName) override;
  bool WriteStream(uint32_t viewId, std::span<const uint8_t> data) override;
  bool TakeStream(uint32_t viewId, std::vector<uint8_t>& out) override;

  bool NextEvent(RoomsEvent& out) override;
  RoomsStats Stats() const override { return stats_; }

  // Asks for the lobby's list now (it is also asked for on entering the
  // lobby and then every second while there).
  void RefreshRoomList();

 protected:
  // Sends one packet; false when the link cannot take it.
  virtual bool Transmit(net::Channel channel, std::span<const uint8_t> packet) = 0;
  // The link is up: says hello with the version Connect was given.
  void LinkUp();
  // The link is gone: everything resets and, when `tell`, kConnectionLost
  // is queued.
  void LinkDown(bool tell);
  // One packet from the server. A packet that does not read is dropped.
  void Receive(std::span<const uint8_t> packet);
  // Keeps the room list fresh; backends call it from Poll with their clock.
  void Tick(double nowSeconds);

  std::string gameVersion_;

 private:
  struct StreamSlot {
    uint32_t viewId = 0;
    bool fresh = false;
    std::vector<uint8_t> data;
  };
  bool Send(const net::RoomMessage& m);
  void Queue(RoomsEventKind kind);
  void EnterRoom(const net::RoomMessage& m);
  bool CallFitsRoom(const net::RoomMessage& m) const;
  bool SendsIntoRoom() const { return inRoom_ && !leaving_; }
  void ResetRoom();

  bool welcomed_ = false;
  uint32_t actor_ = 0;
  bool inRoom_ = false;
  bool leaving_ = false;  // the leave is sent, its answer not yet here
  std::string roomName_;
  uint32_t master_ = 0;
  bool open_ = true;
  std::vector<uint32_t> actors_;
  std::vector<net::RoomInfo> rooms_;
  std::vector<StreamSlot> streams_;  // the other player's copies
  std::deque<RoomsEvent> events_;
  RoomsStats stats_;
  double lastListRequest_ = -1e9;
  double now_ = 0;
  net::RoomMessage in_;
  net::RoomMessage out_;
  std::vector<uint8_t> bytes_;
};

}  // namespace md
