/*
 * Drives quick matching through delayed calls on one component. CallStart resets the state and
 * enters CheckRoom, which schedules itself again each second until two players share a room and
 * then hands over to CountDown. A failed random join comes back through RandomJoinFailed, which
 * asks for a new room that the same polling then notices. Closing the dialog cancels the pending
 * calls and sets isClose, so that answers arriving later can be told apart.
 */
#include "online/message_find_opponent.h"

#include <string>

#include "localisation/message_setting.h"
#include "online/network_magnager.h"
#include "online/race_lobby.h"
#include "platform/engine/game_object.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {

void MessageFindOpponent::Describe(TypeBuilder<MessageFindOpponent>& t) {
  t.Field("myAvatar", &MessageFindOpponent::myAvatar)
      .Field("enemyAvatar", &MessageFindOpponent::enemyAvatar)
      .Field("iconLoading", &MessageFindOpponent::iconLoading)
      .Field("numLoading", &MessageFindOpponent::numLoading)
      .Operation("CallStart", &MessageFindOpponent::CallStart)
      .Operation("CheckRoom", &MessageFindOpponent::CheckRoom)
      .Operation("CountDown", &MessageFindOpponent::CountDown)
      .Operation("ButtonCloseBox", &MessageFindOpponent::ButtonCloseBox)
      .Operation("ButtonOpenLobby", &MessageFindOpponent::ButtonOpenLobby);
}

void MessageFindOpponent::CallStart() {
  NetworkMagnager* manager = FindNetworkManager();
  RoomsClient* client = manager ? manager->Client() : nullptr;
  // Our client keeps no cached region to forget: every connect goes to the
  // one configured server.
  if (client && !client->IsConnected()) client->Connect(NetworkMagnager::kGameVersion);
  Modules::fbEnemyAvatar = nullptr;
  if (UiPicture* mine = myAvatar.Get())
    mine->SetSprite(Modules::fbMyAvatar ? Modules::fbMyAvatar : Modules::iconAvatarNull);
  RefreshEnemyAvatar();
  if (GameObject* loading = iconLoading.Get()) loading->SetActive(true);
  if (UiText* number = numLoading.Get()) number->Object().SetActive(false);
  randomRoom = false;
  isClose = false;
  countTime = 3;
  // Calls left from an earlier opening go first, otherwise two chains of CheckRoom would run side
  // by side.
  CancelAllCalls();
  CheckRoom();
}

void MessageFindOpponent::CheckRoom() {
  NetworkMagnager* manager = FindNetworkManager();
  RoomsClient* client = manager ? manager->Client() : nullptr;
  if (client && client->InRoom()) {
    if (client->PlayerCount() >= 2) {
      manager->SyncAvatar();
      if (GameObject* loading = iconLoading.Get()) loading->SetActive(false);
      if (UiText* number = numLoading.Get()) {
        number->Object().SetActive(true);
        number->SetText(std::to_string(countTime));
      }
      CallLater("CountDown", 1);
      return;
    }
  } else if (client && client->InLobby() && !randomRoom) {
    // A false result leaves randomRoom clear, so the next check tries again; after a true one no
    // second random join is asked for until CallStart.
    randomRoom = client->JoinRandomRoom();
  }
  CallLater("CheckRoom", 1);
}

void MessageFindOpponent::RandomJoinFailed() {
  // The answer can come after the player closed the dialog; creating a room then would make them
  // host of one they no longer wait in.
  if (isClose) return;
  NetworkMagnager* manager = FindNetworkManager();
  if (RoomsClient* client = manager ? manager->Client() : nullptr) client->CreateRoom("");
}

// CheckRoom has already shown 3, so the steps here show 2, 1 and 0 a second apart, and the start
// comes about three seconds after the second player was noticed.
void MessageFindOpponent::CountDown() {
  --countTime;
  if (UiText* number = numLoading.Get()) number->SetText(std::to_string(countTime));
  if (countTime > 0) {
    CallLater("CountDown", 1);
    return;
  }
  CancelAllCalls();
  NetworkMagnager* manager = FindNetworkManager();
  RoomsClient* client = manager ? manager->Client() : nullptr;
  // The guest waits for the host's call; StartGame closes the room itself.
  if (client && client->IsMasterClient()) manager->StartGame();
}

void MessageFindOpponent::ButtonCloseBox() {
  CancelAllCalls();
  CloseDialog(&Object());
  NetworkMagnager* manager = FindNetworkManager();
  if (RoomsClient* client = manager ? manager->Client() : nullptr; client && client->InRoom())
    client->LeaveRoom();
  PlayButtonSound();
  isClose = true;
}

void MessageFindOpponent::ButtonOpenLobby() {
  // Closing comes first, so this dialog is gone even when no lobby component is found to open.
  ButtonCloseBox();
  NetworkMagnager* manager = FindNetworkManager();
  GameObject* box = manager ? manager->messageNetworkBox.Get() : nullptr;
  auto* lobby = box ? box->GetComponent<MessageNetwork>() : nullptr;
  if (!lobby) return;
  OpenDialog(box);
  lobby->CallStart();
}

void MessageFindOpponent::RefreshEnemyAvatar() {
  if (UiPicture* enemy = enemyAvatar.Get())
    enemy->SetSprite(Modules::fbEnemyAvatar ? Modules::fbEnemyAvatar : Modules::iconAvatarNull);
}

void MessageFindOpponent::CancelSteps() {
  CancelAllCalls();
  Object().SetActive(false);
}

}  // namespace md
