#include "app/race_bot.h"

#include <algorithm>

#include "online/message_find_opponent.h"
#include "online/network_magnager.h"
#include "online/race_lobby.h"
#include "online/race_result.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input_field.h"
#include "state/modules.h"
#include "state/status_game.h"

namespace md {

namespace {

// A pause after each result and before asking again, as a player's would be.
constexpr double kPauseSeconds = 2;
// A room asked for and not reached by then was refused: ask again.
constexpr double kAskAgainSeconds = 3;
constexpr double kListLookSeconds = 1;

// A player asks for a race from the menu or while running; not in the moment
// between a crash and the next run.
bool ReadyToAsk() {
  return Modules::statusGame != StatusGame::over && Modules::statusGame != StatusGame::flyScene &&
         Modules::statusGame != StatusGame::bonusEffect;
}

}  // namespace

RaceBot::RaceBot(const std::string& mode) {
  constexpr std::string_view kRoom = "room:";
  if (mode.compare(0, kRoom.size(), kRoom) == 0) {
    quick_ = false;
    room_ = mode.substr(kRoom.size());
    return;
  }
  if (size_t colon = mode.find(':'); colon != std::string::npos)
    races_ = std::max(1, std::stoi(mode.substr(colon + 1)));
}

NetworkMagnager* RaceBot::Manager(Engine& engine) {
  if (NetworkMagnager* manager = FindNetworkManager()) return manager;
  // A game scene without an authored race manager still races: the bot's
  // runs need no panel to look at.
  if (!Modules::mainCharacter.Get()) return nullptr;
  GameObject* object = engine.CreateObject("NetworkManager");
  return object->AddComponent<NetworkMagnager>();
}

void RaceBot::BeforeFrame(Engine& engine) {
  if (finished_) return;
  NetworkMagnager* manager = Manager(engine);
  if (!manager || !manager->Client()) return;
  RoomsClient& client = *manager->Client();
  if (client.InRoom() && client.IsConnected()) {
    rttSum_ += client.RoundTripMs();
    ++rttSamples_;
  }
  const double now = engine.GetClock().UnscaledTime();
  switch (step_) {
    case Step::kWaitRun:
      if (!ReadyToAsk() || now < waitUntil_) return;
      if (quick_) {
        manager->FindOpponentDialog()->CallStart();
      } else {
        client.Connect(NetworkMagnager::kGameVersion);
        asked_ = false;
      }
      step_ = Step::kMatching;
      return;
    case Step::kMatching:
      if (!quick_) Room(*manager, now);
      if (manager->Racing()) step_ = Step::kRacing;
      return;
    case Step::kRacing:
      if (manager->RaceResult() == 0) return;
      step_ = Step::kResult;
      waitUntil_ = now + 1;
      return;
    case Step::kResult:
      if (now < waitUntil_ || Modules::startViewOnline) return;
      PressOkay(*manager);
      ++done_;
      LogInfo("race bot: race " + std::to_string(done_) + " " +
              (manager->RaceResult() > 0 ? "won" : "lost"));
      if (done_ >= (quick_ ? races_ : 1)) {
        finished_ = true;
        return;
      }
      step_ = Step::kPause;
      waitUntil_ = now + kPauseSeconds;
      return;
    case Step::kPause:
      if (now >= waitUntil_ && !client.InRoom()) step_ = Step::kWaitRun;
      return;
  }
}

void RaceBot::Room(NetworkMagnager& manager, double now) {
  RoomsClient& client = *manager.Client();
  if (!client.InRoom()) {
    // Two bots that start together may both find the room unlisted and both
    // make it: the second is refused the name, and asks again once its list
    // shows the first one's room.
    if (asked_ && now - askedAt_ > kAskAgainSeconds) asked_ = false;
    if (!client.InLobby()) {
      lobbySince_ = -1;
      return;
    }
    // The list comes a round trip after the lobby is entered: the bot looks
    // at it before choosing, as a player would, so the second bot joins.
    if (lobbySince_ < 0) lobbySince_ = now;
    if (asked_ || now - lobbySince_ < kListLookSeconds) return;
    askedAt_ = now;
    const auto& rooms = client.RoomList();
    const bool listed = std::any_of(rooms.begin(), rooms.end(),
                                    [&](const net::RoomInfo& r) { return r.name == room_; });
    // Through the lobby where the scene has one, as a player's taps go.
    GameObject* box = manager.messageNetworkBox.Get();
    if (auto* lobby = box ? box->GetComponent<MessageNetwork>() : nullptr) {
      if (!box->ActiveSelf()) {
        OpenDialog(box);
        lobby->CallStart();
      }
      if (UiInputField* field = lobby->inputNameRoom.Get()) field->text = room_;
      if (listed)
        lobby->ButtonJoinSelect(room_);
      else
        lobby->ButtonCreateRoom();
      asked_ = true;
    } else if (listed) {
      asked_ = client.JoinRoom(room_);
    } else {
      manager.NoteLobbyCreate();
      asked_ = client.CreateRoom(room_);
    }
    return;
  }
  // The host starts once both names are in, as the room dialog's start would.
  if (client.IsMasterClient() && client.PlayerCount() == 2 && Modules::listNamePlayer.size() == 2 &&
      !manager.syncWrite.Get()) {
    GameObject* box = manager.messageRoomBox.Get();
    auto* room = box && box->ActiveInHierarchy() ? box->GetComponent<MessageRoom>() : nullptr;
    room ? room->ButtonStart() : manager.StartGame();
  }
}

void RaceBot::PressOkay(NetworkMagnager& manager) {
  GameObject* box = Modules::resultOnlineBox.Get();
  if (auto* result = box ? box->GetComponent<MessageResultOnline>() : nullptr) {
    result->ButtonOkayClick();
    return;
  }
  // No result dialog in this scene: its steps, without the dialog.
  manager.GiveBackTutorial();
  Modules::CheckShowAds();
  Modules::UpdateIndexRunTerrain();
  Modules::autoTapPlay = false;
}

RaceBotReport RaceBot::Report(const Engine&) const {
  RaceBotReport r;
  if (NetworkMagnager* manager = FindNetworkManager()) {
    const RaceStats& s = manager->Stats();
    r.rooms = s.rooms;
    r.won = s.won;
    r.lost = s.lost;
    r.failed = s.failed;
    if (const RoomsClient* client = manager->Client()) {
      const RoomsStats st = client->Stats();
      r.refused = st.refused;
      r.framesSent = st.framesSent;
      r.framesReceived = st.framesReceived;
    }
  }
  r.rttMs = rttSamples_ ? rttSum_ / static_cast<double>(rttSamples_) : 0;
  return r;
}

}  // namespace md
