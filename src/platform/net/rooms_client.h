// What the game asks of the race rooms: connect with a game version, the
// lobby and its room list, rooms of at most two (create, join random, join by
// name, leave, open flag), remote calls to the other player, the master or
// all (with the sender's id), network copies of named templates, per-object
// streams, the round-trip time and the notifications.
//
// Everything arrives on the caller's thread: Poll once per frame moves the
// traffic, then NextEvent hands out the notifications and calls in the order
// they arrived (a copy is always announced before a call sent after it).
// Streams are not events: the newest picture per copy waits in TakeStream,
// and a newer one replaces an unread one.
//
// Backends: ENet to a room server, the in-memory hub over the real service
// (tests), and a null client for when the race is off.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/rooms_protocol.h"

namespace md {

enum class RoomsEventKind : uint8_t {
  kCreated,            // this device created a room (it is the master); kJoined follows
  kJoined,             // this device is in a room
  kLeft,               // this device left its room
  kOtherPlayerJoined,  // actor: who came
  kOtherPlayerLeft,    // actor: who went (left, crashed or timed out)
  kConnectionLost,     // the server is gone, or could not be reached
  kRandomJoinFailed,   // no open room was waiting
  kCreateRefused,      // reason: a taken or bad name, or already in a room
  kJoinFailed,         // reason: no such room, closed, full
  kCall,               // actor: the sender; call, viewId, data: the argument
  kCopyCreated,        // actor: the owner; viewId; text: the template name
};

struct RoomsEvent {
  RoomsEventKind kind = RoomsEventKind::kJoined;
  uint32_t actor = 0;
  net::RoomCall call = net::RoomCall::kAskJoinRoom;
  uint32_t viewId = 0;
  net::Refusal reason = net::Refusal::kNone;
  std::string text;
  std::vector<uint8_t> data;
  // kCall: the call as the game names it ("SendStartGame").
  std::string_view CallName() const { return net::RoomCallName(call); }
  std::string_view DataText() const {
    return {reinterpret_cast<const char*>(data.data()), data.size()};
  }
};

struct RoomsStats {
  int64_t framesSent = 0;      // stream values written
  int64_t framesReceived = 0;  // stream values received
  int64_t refused = 0;         // the server's refusals of this client's messages
  int64_t droppedCalls = 0;    // calls received that break their rule (role, target, argument)
};

class RoomsClient {
 public:
  virtual ~RoomsClient() = default;

  // Connects (if not already connected or connecting) and enters the lobby of
  // `gameVersion`. A failure shows as kConnectionLost.
  virtual void Connect(std::string_view gameVersion) = 0;
  virtual void Disconnect() = 0;
  virtual bool IsConnected() const = 0;  // the server has welcomed this client
  virtual bool InLobby() const = 0;      // connected and in no room
  virtual bool InRoom() const = 0;
  virtual bool IsMasterClient() const = 0;
  virtual uint32_t LocalActor() const = 0;  // 0 until connected

  // Each returns whether the request went out (connected, in the lobby).
  virtual bool JoinRandomRoom() = 0;
  // An empty name lets the server make one up.
  virtual bool CreateRoom(std::string_view name) = 0;
  virtual bool JoinRoom(std::string_view name) = 0;
  virtual bool LeaveRoom() = 0;
  // The lobby's rooms, oldest first, at most 50; refreshed while in the lobby.
  virtual const std::vector<net::RoomInfo>& RoomList() const = 0;

  virtual const std::string& RoomName() const = 0;  // empty outside a room
  virtual int PlayerCount() const = 0;
  virtual bool IsRoomOpen() const = 0;
  virtual void SetRoomOpen(bool open) = 0;  // the master's

  // A remote call by its name on a network identity (the race manager's is
  // net::kRaceManagerView). False when not in a room, the name is no call or
  // the argument is too large; the server checks the rest.
  virtual bool Call(uint32_t viewId, std::string_view callName, net::CallTarget target,
                    std::span<const uint8_t> data = {}) = 0;
  // Copies a named template over the network; the view id of this device's
  // copy, 0 when not in a room.
  virtual uint32_t Instantiate(std::string_view templateName) = 0;
  // Sends one value on this device's copy; false when it cannot go.
  virtual bool WriteStream(uint32_t viewId, std::span<const uint8_t> data) = 0;
  // The newest value received on a copy since the last take.
  virtual bool TakeStream(uint32_t viewId, std::vector<uint8_t>& out) = 0;
  virtual int RoundTripMs() const = 0;

  virtual void Poll() = 0;
  virtual bool NextEvent(RoomsEvent& out) = 0;
  virtual RoomsStats Stats() const = 0;
};

}  // namespace md
