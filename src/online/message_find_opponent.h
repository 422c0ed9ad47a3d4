// The quick-match dialog: connects, joins a random open room or makes one and
// waits, then counts 3-2-1-0 once two players are in; at 0 the host starts
// the race. Both devices count on their own from the moment each sees two
// players, so the host's count decides the start.
//
// Its timed steps (the room check each second, the countdown) go when the
// dialog closes or the room is left, so a count left running can never start
// a race in a later room.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/handle.h"

namespace md {

class UiPicture;
class UiText;

class MessageFindOpponent : public Component {
  MD_COMPONENT(MessageFindOpponent)

 public:
  ComponentRef<UiPicture> myAvatar, enemyAvatar;
  ObjectRef iconLoading;
  ComponentRef<UiText> numLoading;
  bool randomRoom = false;
  int countTime = 3;
  bool isClose = false;

  static void Describe(TypeBuilder<MessageFindOpponent>& t);

  void CallStart();
  void CheckRoom();
  void CountDown();
  void ButtonCloseBox();
  // Rooms by name instead: this dialog closes (leaving any room it made) and
  // the lobby opens on the same connection.
  void ButtonOpenLobby();
  // The service found no open room: make one and wait in it as the host.
  void RandomJoinFailed();
  void RefreshEnemyAvatar();
  // The room was left: the dialog's steps stop and it hides.
  void CancelSteps();
};

}  // namespace md
