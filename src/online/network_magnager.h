// The race manager: one in the scene, registered in Modules::networkManager.
// It owns the conversation with the other device: every frame it polls the
// rooms client, answers its notifications, runs the remote calls it receives
// by their names (all made on network identity 1, this object's), and drives
// the two picture streamers.
//
// A race on one device goes: in a room → two players (names exchanged) →
// handshake (the host's streamer, then the guest's, then the start) → racing
// → one result → the room left → idle. Leaving the room at any point runs
// ResetRoom, which also closes the quick-match dialog and cancels its steps.
//
// The rooms client checks each received call's role, target and argument
// against the room as this device knows it; here the names themselves are
// checked: a list of more than two names is refused, a name is cleaned as
// the server cleans it, and a guest's name only ever sets entry 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/net/rooms_client.h"
#include "platform/render/image.h"
#include "platform/render/jpeg_codec.h"
#include "state/race_session.h"

namespace md {

class UiPicture;
class SendViewEnemyNew;
class MessageFindOpponent;
class RunEffectViewEnemy;

// What the race did this run of the program, for the run report.
struct RaceStats {
  int rooms = 0;  // rooms this device raced in
  int won = 0, lost = 0, failed = 0;
  int bonusCoins = 0;  // paid by win bonuses
  int64_t avatarsDropped = 0;
};

class NetworkMagnager : public Component, public RaceSession {
  MD_COMPONENT(NetworkMagnager)

 public:
  static constexpr std::string_view kGameVersion = "v1.0";

  ObjectRef messageFindBox;
  ObjectRef tranSyncServer, tranSyncClient;  // the streamers' templates
  ComponentRef<UiPicture> imageShowLive;
  ObjectRef cameraRender;
  ObjectRef messageNetworkBox;  // the lobby, told when a create is refused
  ObjectRef messageRoomBox;     // the room dialog, refreshed when the names change
  ObjectRef syncWrite, syncRead;
  // The opponent panel this manager brings, used when the HUD has none of
  // its own (Modules::panelViewEnemy).
  ObjectRef panelView;
  ObjectRef resultBox;  // likewise the result dialog (Modules::resultOnlineBox)

  NetworkMagnager() = default;
  // A copy of the authored manager takes its fields; its conversation starts fresh.
  NetworkMagnager(const NetworkMagnager& o)
      : Component(o),
        messageFindBox(o.messageFindBox),
        tranSyncServer(o.tranSyncServer),
        tranSyncClient(o.tranSyncClient),
        imageShowLive(o.imageShowLive),
        cameraRender(o.cameraRender),
        messageNetworkBox(o.messageNetworkBox),
        messageRoomBox(o.messageRoomBox),
        panelView(o.panelView),
        resultBox(o.resultBox) {}

  static void Describe(TypeBuilder<NetworkMagnager>& t);

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;

  // Operations (bound to buttons and called by the dialogs).
  void SyncAvatar();
  void KickPlayer();
  void StartGame();
  void CancelRoom();
  void ResetRoom();

  // RaceSession.
  bool RaceOn() const override { return racing_ && Modules::startViewOnline; }
  void RunnerCrashed() override;
  void RunnerLeftWorld() override;
  void RaceRunStarted() override;
  int RaceResult() const override { return result_; }

  RoomsClient* Client() const { return client_; }
  // The quick-match dialog and the opponent panel; a scene without them (a
  // headless bot's) gets plain ones under this object.
  MessageFindOpponent* FindOpponentDialog();
  RunEffectViewEnemy* ResultPanel();
  // The lobby's own create: the quick match's close does not apply to it.
  void NoteLobbyCreate() { lobbyCreate_ = true; }
  // A join asked from the lobby: its refusal is the lobby's to show, and the
  // room it reaches opens the room dialog.
  void NoteLobbyJoin() { lobbyJoin_ = true; }
  const RaceStats& Stats() const { return stats_; }
  // True from the start call until the room is left.
  bool Racing() const { return racing_; }
  // The race's run is over and the menu comes back (OKAY): a tutorial held
  // back for the race is the player's again, for the next run alone.
  void GiveBackTutorial();

  // The remote calls, run by name when they arrive.
  void AskJoinRoom(const RoomsEvent& e);
  void SendJoinRoom(const RoomsEvent& e);
  void SendKickPlayer(const RoomsEvent& e);
  void SendSyncAvatar(const RoomsEvent& e);
  void SendNullAvatar(const RoomsEvent& e);
  void SendSyncServer(const RoomsEvent& e);
  void SendSyncClient(const RoomsEvent& e);
  void SendStartGame(const RoomsEvent& e);

 private:
  void Handle(const RoomsEvent& e);
  void OnCreatedRoom();
  void OnJoinedRoom();
  void OnLeftRoom();
  void OnOtherPlayerLeft();
  void OnConnectionLost();
  // A copy of the other device's streamer, made here when its copy is announced.
  void OnCopyCreated(const RoomsEvent& e);
  SendViewEnemyNew* MakeStreamer(const ObjectRef& source, std::string_view name, bool writing,
                                 uint32_t viewId);
  SendViewEnemyNew* FindStreamer(std::string_view name);
  void ShowResult(bool gameWin);
  void RefreshDialogs();
  // The room dialog over the lobby, for a room the lobby asked for.
  void OpenRoomDialog();
  void DestroyStreamers();

  RoomsClient* client_ = nullptr;
  RaceStats stats_;
  RoomsEvent event_;
  bool racing_ = false;
  bool runSeen_ = false;  // the race's run has been under way
  bool lobbyCreate_ = false;
  bool lobbyJoin_ = false;
  bool tutorialHeld_ = false;  // the race's run skipped an unfinished tutorial
  int result_ = 0;
  ObjectRef fallbackPanel_;
  JpegCodec codec_;
  Image receiveImage_;
  std::vector<uint8_t> avatarBytes_;
};

// The race manager of the scene, or null.
NetworkMagnager* FindNetworkManager();

}  // namespace md
