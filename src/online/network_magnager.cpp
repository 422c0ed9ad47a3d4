/*
 * Connects the rooms client to the game: Update polls it, passes its events to Handle and then
 * lets the two streamers exchange live pictures. A race begins with a handshake: the host's
 * StartGame makes its writer and calls SendSyncServer, the guest answers with its own writer and
 * SendSyncClient, and the host then sends SendStartGame to both. The copy of the other device's
 * writer becomes a reader in OnCopyCreated. racing_ and result_ hold the race's state, ShowResult
 * decides it once, and ResetRoom clears up after the room is left or the connection lost.
 */
#include "online/network_magnager.h"

#include <algorithm>

#include "online/message_find_opponent.h"
#include "online/race_lobby.h"
#include "online/race_result.h"
#include "online/race_rules.h"
#include "online/send_view_enemy_new.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/net/race_names.h"
#include "platform/render/camera.h"
#include "platform/render/texture.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "state/main_page_control.h"
#include "state/modules.h"
#include "state/status_game.h"

namespace md {

namespace {

using CallHandler = void (NetworkMagnager::*)(const RoomsEvent&);
// Handle looks a call up by name in kCalls and ignores names that are not there, so a new remote
// method works only once it has an entry.
struct NamedCall {
  std::string_view name;
  CallHandler handler;
};
// The remote calls this manager answers, by the names the other device uses.
constexpr NamedCall kCalls[] = {
    {"AskJoinRoom", &NetworkMagnager::AskJoinRoom},
    {"SendJoinRoom", &NetworkMagnager::SendJoinRoom},
    {"SendKickPlayer", &NetworkMagnager::SendKickPlayer},
    {"SendSyncAvatar", &NetworkMagnager::SendSyncAvatar},
    {"SendNullAvatar", &NetworkMagnager::SendNullAvatar},
    {"SendSyncServer", &NetworkMagnager::SendSyncServer},
    {"SendSyncClient", &NetworkMagnager::SendSyncClient},
    {"SendStartGame", &NetworkMagnager::SendStartGame},
};

// The span points into the text and owns nothing, so it must not outlive the string it was made
// from.
std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

bool RunUnderWay(StatusGame s) {
  return s == StatusGame::start || s == StatusGame::play || s == StatusGame::flyScene ||
         s == StatusGame::bonusEffect;
}

// Gives null both when the reference resolves to no object and when the object lacks the
// component, so callers need a single test.
template <class T>
T* ComponentOn(const ObjectRef& ref) {
  GameObject* object = ref.Get();
  return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

NetworkMagnager* FindNetworkManager() {
  GameObject* manager = Modules::networkManager.Get();
  return manager ? manager->GetComponent<NetworkMagnager>() : nullptr;
}

void NetworkMagnager::Describe(TypeBuilder<NetworkMagnager>& t) {
  t.Field("messageFindBox", &NetworkMagnager::messageFindBox)
      .Field("tranSyncServer", &NetworkMagnager::tranSyncServer)
      .Field("tranSyncClient", &NetworkMagnager::tranSyncClient)
      .Field("imageShowLive", &NetworkMagnager::imageShowLive)
      .Field("cameraRender", &NetworkMagnager::cameraRender)
      .Field("messageNetworkBox", &NetworkMagnager::messageNetworkBox)
      .Field("messageRoomBox", &NetworkMagnager::messageRoomBox)
      .Field("panelView", &NetworkMagnager::panelView)
      .Field("resultBox", &NetworkMagnager::resultBox)
      .Operation("SyncAvatar", &NetworkMagnager::SyncAvatar)
      .Operation("KickPlayer", &NetworkMagnager::KickPlayer)
      .Operation("StartGame", &NetworkMagnager::StartGame)
      .Operation("CancelRoom", &NetworkMagnager::CancelRoom)
      .Operation("ResetRoom", &NetworkMagnager::ResetRoom);
}

void NetworkMagnager::OnCreate() {
  Modules::networkManager = ObjectRef(&Object());
  client_ = GetEngine().GetService<RoomsClient>();
  // The HUD's own panel and dialog win when it has them.
  if (!Modules::panelViewEnemy.Get() && panelView.Get()) Modules::panelViewEnemy = panelView;
  if (!Modules::resultOnlineBox.Get() && resultBox.Get()) Modules::resultOnlineBox = resultBox;
  if (GameObject* camera = cameraRender.Get()) camera->SetActive(false);
}

void NetworkMagnager::OnDestroy() {
  // Only its own registration is cleared, so a manager that registered later stays reachable.
  if (Modules::networkManager.Get() == &Object()) Modules::networkManager = nullptr;
}

void NetworkMagnager::Update() {
  if (!client_) return;
  // Events are handled before the streamers run, so a streamer created by an event already takes
  // part in this frame and one destroyed by an event is no longer used.
  client_->Poll();
  while (client_->NextEvent(event_)) Handle(event_);
  if (auto* write = ComponentOn<SendViewEnemyNew>(syncWrite)) write->Serialize(*client_);
  if (auto* read = ComponentOn<SendViewEnemyNew>(syncRead)) {
    read->Serialize(*client_);
    // The waiting indicator goes once the opponent's first picture is in.
    if (read->PicturesShown() > 0)
      if (RunEffectViewEnemy* panel = ComponentOn<RunEffectViewEnemy>(
              Modules::panelViewEnemy.Get() ? Modules::panelViewEnemy : panelView))
        if (GameObject* loading = panel->imageLoading.Get(); loading && loading->ActiveSelf())
          loading->SetActive(false);
  }
  // The run's end reaches the race from the shared record as well as from the
  // runner's call, so a race never outlives the run it was about.
  if (racing_ && result_ == 0) {
    // The status may still read over from the run before the race, so over counts as a crash only
    // after the race's own run was seen under way.
    if (RunUnderWay(Modules::statusGame))
      runSeen_ = true;
    else if (runSeen_ && Modules::statusGame == StatusGame::over)
      RunnerCrashed();
  }
}

void NetworkMagnager::Handle(const RoomsEvent& e) {
  switch (e.kind) {
    case RoomsEventKind::kCreated:
      OnCreatedRoom();
      break;
    case RoomsEventKind::kJoined:
      OnJoinedRoom();
      break;
    case RoomsEventKind::kLeft:
      OnLeftRoom();
      break;
    case RoomsEventKind::kOtherPlayerJoined:
      RefreshDialogs();
      break;
    case RoomsEventKind::kOtherPlayerLeft:
      OnOtherPlayerLeft();
      break;
    case RoomsEventKind::kConnectionLost:
      OnConnectionLost();
      break;
    case RoomsEventKind::kRandomJoinFailed:
      // Lobby and quick match share this event, and lobbyJoin_ tells whose join failed: the lobby
      // is told of it, while the quick match goes on to make a room.
      if (lobbyJoin_) {
        lobbyJoin_ = false;
        if (auto* lobby = ComponentOn<MessageNetwork>(messageNetworkBox)) lobby->JoinRefused(true);
      } else if (auto* find = FindOpponentDialog()) {
        find->RandomJoinFailed();
      }
      break;
    case RoomsEventKind::kCreateRefused:
      lobbyCreate_ = false;
      if (auto* lobby = ComponentOn<MessageNetwork>(messageNetworkBox)) lobby->CreateRefused();
      break;
    case RoomsEventKind::kJoinFailed:
      if (lobbyJoin_) {
        lobbyJoin_ = false;
        if (auto* lobby = ComponentOn<MessageNetwork>(messageNetworkBox)) lobby->JoinRefused(false);
      }
      break;
    case RoomsEventKind::kCall:
      for (const NamedCall& call : kCalls)
        if (call.name == e.CallName()) {
          (this->*call.handler)(e);
          break;
        }
      break;
    case RoomsEventKind::kCopyCreated:
      OnCopyCreated(e);
      break;
  }
}

MessageFindOpponent* NetworkMagnager::FindOpponentDialog() {
  if (auto* find = ComponentOn<MessageFindOpponent>(messageFindBox)) return find;
  // A scene without the authored dialog (a headless bot's) still matches.
  GameObject* box = GetEngine().CreateObject("MessageFindOpponent", &Object());
  box->SetActive(false);
  // Storing the new box makes the next call find it instead of creating another. Its isClose
  // starts false, so RandomJoinFailed goes on to create a room.
  messageFindBox = ObjectRef(box);
  return box->AddComponent<MessageFindOpponent>();
}

// The HUD's panel is preferred, then the manager's own, then one made here earlier, so a fallback
// is not created again while the first one lives.
RunEffectViewEnemy* NetworkMagnager::ResultPanel() {
  if (auto* panel = ComponentOn<RunEffectViewEnemy>(Modules::panelViewEnemy)) return panel;
  if (auto* panel = ComponentOn<RunEffectViewEnemy>(panelView)) return panel;
  if (auto* panel = ComponentOn<RunEffectViewEnemy>(fallbackPanel_)) return panel;
  // Without an authored panel the result is still counted, saved and shown.
  GameObject* panel = GetEngine().CreateObject("panelViewEnemy", &Object());
  panel->SetActive(false);
  fallbackPanel_ = ObjectRef(panel);
  return panel->AddComponent<RunEffectViewEnemy>();
}

void NetworkMagnager::OnCreatedRoom() {
  auto* find = ComponentOn<MessageFindOpponent>(messageFindBox);
  // The create request may be answered after the quick-match dialog was closed, and then the room
  // is left at once. A room the lobby asked for is exempt, because ButtonOpenLobby closes that
  // dialog and leaves isClose true.
  if (find && find->isClose && !lobbyCreate_) {
    client_->LeaveRoom();
    return;
  }
  const bool fromLobby = lobbyCreate_;
  lobbyCreate_ = false;
  Modules::listNamePlayer = {Modules::namePlayOnline};
  if (fromLobby) OpenRoomDialog();
  RefreshDialogs();
}

void NetworkMagnager::OnJoinedRoom() {
  if (lobbyJoin_) {
    lobbyJoin_ = false;
    OpenRoomDialog();
  }
  // The host has nobody to announce itself to. A guest sends its name, which AskJoinRoom on the
  // host answers with the full list.
  if (client_->IsMasterClient()) return;
  client_->Call(net::kRaceManagerView, "AskJoinRoom", net::CallTarget::kMaster,
                Bytes(Modules::namePlayOnline));
}

void NetworkMagnager::OnLeftRoom() {
  ResetRoom();
}

void NetworkMagnager::OnOtherPlayerLeft() {
  // The win must be set before the room is left: ResetRoom, run on the leave event, calls
  // ShowResult(false), which then changes nothing.
  if (racing_) ShowResult(true);
  client_->LeaveRoom();
}

void NetworkMagnager::OnConnectionLost() {
  // No answer is coming to a request the lobby made.
  lobbyCreate_ = lobbyJoin_ = false;
  // Counted as failed only when the lost connection is what decided the race.
  if (racing_ && result_ == 0) {
    // ResetRoom below still shows this race as lost, so one dropped connection raises both failed
    // and lost by one.
    ++Modules::failNow;
    ++stats_.failed;
  }
  ResetRoom();
}

// Reached from a left room, a lost connection, or a crash where LeaveRoom returned false. A race
// still undecided here is shown as lost; one already decided keeps its result, since ShowResult
// ignores a second call. The race flags are then cleared for the next room.
void NetworkMagnager::ResetRoom() {
  DestroyStreamers();
  if (GameObject* camera = cameraRender.Get()) camera->SetActive(false);
  Modules::listNamePlayer.clear();
  if (racing_) ShowResult(false);
  racing_ = false;
  runSeen_ = false;
  if (auto* find = ComponentOn<MessageFindOpponent>(messageFindBox)) find->CancelSteps();
  // Out of the room the lobby shows again, its list refreshing.
  CloseDialog(messageRoomBox.Get());
  RefreshDialogs();
}

void NetworkMagnager::ShowResult(bool gameWin) {
  // In result_, 0 means undecided, 1 won and -1 lost. The first call decides the race, and
  // SendStartGame sets it back to 0 for the next one.
  if (result_ != 0) return;
  result_ = gameWin ? 1 : -1;
  ++(gameWin ? stats_.won : stats_.lost);
  RunEffectViewEnemy* panel = ResultPanel();
  const int coinsBefore = RunEffectViewEnemy::bonusCoinsPaid;
  panel->StartView(gameWin);
  // bonusCoinsPaid is a running total, so only its growth belongs to this race: 30 before and 50
  // after adds 20.
  stats_.bonusCoins += RunEffectViewEnemy::bonusCoinsPaid - coinsBefore;
}

// ---- Operations ----------------------------------------------------------------

void NetworkMagnager::SyncAvatar() {
  if (!client_) return;
  const Sprite* mine = Modules::fbMyAvatar.get();
  if (mine && mine->texture && !mine->texture->Pixels().Empty()) {
    std::string error;
    if (codec_.Encode(mine->texture->Pixels(), JpegCodec::kDefaultQuality, &avatarBytes_, &error)) {
      client_->Call(net::kRaceManagerView, "SendSyncAvatar", net::CallTarget::kOthers,
                    avatarBytes_);
      return;
    }
  }
  // Reached with no avatar, an empty picture or a failed encode, so that the other device clears
  // any avatar it still holds.
  client_->Call(net::kRaceManagerView, "SendNullAvatar", net::CallTarget::kOthers);
}

void NetworkMagnager::KickPlayer() {
  // Entry 0 is the host and entry 1 the guest, so a list shorter than two has nobody to kick.
  if (!client_ || !client_->IsMasterClient() || Modules::listNamePlayer.size() < 2) return;
  client_->Call(net::kRaceManagerView, "SendKickPlayer", net::CallTarget::kOthers,
                Bytes(Modules::listNamePlayer[1]));
}

void NetworkMagnager::StartGame() {
  if (!client_ || !client_->IsMasterClient() || !client_->InRoom()) return;
  // A race needs someone to race: a room of one only starts waiting again.
  if (client_->PlayerCount() < 2) return;
  client_->SetRoomOpen(false);
  // The view is created before the call goes out, because SendSyncServer on the guest looks for
  // the copy that OnCopyCreated makes from it. A view of 0 ends the start here.
  const uint32_t view = client_->Instantiate(net::kHostStreamerTemplate);
  if (view == 0) return;
  SendViewEnemyNew* writer = MakeStreamer(tranSyncServer, net::kHostStreamerTemplate, true, view);
  syncWrite = ObjectRef(&writer->Object());
  client_->Call(net::kRaceManagerView, "SendSyncServer", net::CallTarget::kOthers);
}

// Undoes only what SendStartGame held back: a player who was not in the tutorial when the race
// began is not put into it.
void NetworkMagnager::GiveBackTutorial() {
  if (!tutorialHeld_) return;
  tutorialHeld_ = false;
  Modules::gameGuide = "YES";
}

void NetworkMagnager::CancelRoom() {
  if (client_ && client_->InRoom()) client_->LeaveRoom();
}

// ---- RaceSession -----------------------------------------------------------------

void NetworkMagnager::RunnerCrashed() {
  if (!racing_) return;
  // The loss is this device's before the other's leave can arrive.
  ShowResult(false);
  // The cleanup normally follows from the leave event; when LeaveRoom returns false it is done
  // here directly.
  if (!client_->LeaveRoom()) ResetRoom();
}

void NetworkMagnager::RunnerLeftWorld() {
  // Leaving the world ends the race as a crash does: the other device hears of
  // it at once instead of racing on alone and later losing.
  RunnerCrashed();
}

void NetworkMagnager::RaceRunStarted() {
  RunEffectViewEnemy* panel = ResultPanel();
  panel->Object().SetActive(true);
  panel->ResetView();
  if (GameObject* rival = Modules::panelHighScoreNow.Get()) rival->SetActive(false);
}

// ---- Remote calls ------------------------------------------------------------------

void NetworkMagnager::AskJoinRoom(const RoomsEvent& e) {
  const std::string name = net::CleanPlayerName(e.DataText());
  if (name.empty()) return;
  // The guest's name only ever fills entry 1: it cannot push the host out.
  if (Modules::listNamePlayer.empty()) Modules::listNamePlayer.push_back(Modules::namePlayOnline);
  // The resize drops extra entries and makes room for the guest: a list holding just the host
  // becomes two entries, sent as "host;guest".
  Modules::listNamePlayer.resize(2);
  Modules::listNamePlayer[1] = name;
  const std::string list = ImportDataArray(Modules::listNamePlayer, ";");
  client_->Call(net::kRaceManagerView, "SendJoinRoom", net::CallTarget::kOthers, Bytes(list));
  RefreshDialogs();
}

void NetworkMagnager::SendJoinRoom(const RoomsEvent& e) {
  // The list is checked as a whole before it is stored: a third name or a single unclean one
  // leaves the current list untouched.
  std::vector<std::string> names = ExportDataArray(e.DataText(), ";");
  if (names.size() > 2) return;
  for (const std::string& name : names)
    if (!net::IsCleanPlayerName(name)) return;
  Modules::listNamePlayer = std::move(names);
  RefreshDialogs();
}

void NetworkMagnager::SendKickPlayer(const RoomsEvent& e) {
  if (e.DataText() == Modules::namePlayOnline) client_->LeaveRoom();
}

void NetworkMagnager::SendSyncAvatar(const RoomsEvent& e) {
  // Cleared first, so an avatar that is too big, undecodable or unusable leaves null, and the
  // default picture shows instead of an earlier opponent's.
  Modules::fbEnemyAvatar = nullptr;
  std::string error;
  if (PictureFits(e.data, kMaxAvatarBytes, kAvatarSide, kAvatarSide) &&
      codec_.Decode(e.data.data(), e.data.size(), kAvatarSide, kAvatarSide, &receiveImage_, &error,
                    4)) {
    auto sprite = std::make_shared<Sprite>();
    TextureRef texture = Texture::FromImage(receiveImage_, true, false);
    if (MakeSprite(texture, 0, 0, receiveImage_.width, receiveImage_.height, sprite.get(), &error))
      Modules::fbEnemyAvatar = std::move(sprite);
  } else {
    ++stats_.avatarsDropped;  // the default picture shows instead
  }
  if (auto* find = ComponentOn<MessageFindOpponent>(messageFindBox)) find->RefreshEnemyAvatar();
}

void NetworkMagnager::SendNullAvatar(const RoomsEvent&) {
  Modules::fbEnemyAvatar = nullptr;
  if (auto* find = ComponentOn<MessageFindOpponent>(messageFindBox)) find->RefreshEnemyAvatar();
}

// The guest's half of the handshake. The host's copy is given the live image to draw into and
// started as a reader; then the guest creates its own writer, and it calls the host back only when
// it got a view other than 0.
void NetworkMagnager::SendSyncServer(const RoomsEvent&) {
  if (auto* host = FindStreamer(std::string(net::kHostStreamerTemplate) + "(Clone)")) {
    host->myImage = imageShowLive;
    host->isWriting = false;
    host->CallStart();
  }
  const uint32_t view = client_->Instantiate(net::kGuestStreamerTemplate);
  if (view == 0) return;
  SendViewEnemyNew* writer = MakeStreamer(tranSyncClient, net::kGuestStreamerTemplate, true, view);
  syncWrite = ObjectRef(&writer->Object());
  client_->Call(net::kRaceManagerView, "SendSyncClient", net::CallTarget::kMaster);
}

// The host's half: the reader for the guest's pictures is started, and the start call goes to all,
// the host included, so both devices enter the race through the same handler.
void NetworkMagnager::SendSyncClient(const RoomsEvent&) {
  if (auto* guest = FindStreamer(std::string(net::kGuestStreamerTemplate) + "(Clone)")) {
    guest->myImage = imageShowLive;
    guest->isWriting = false;
    guest->CallStart();
  }
  client_->Call(net::kRaceManagerView, "SendStartGame", net::CallTarget::kAll);
}

void NetworkMagnager::SendStartGame(const RoomsEvent&) {
  if (GameObject* camera = cameraRender.Get()) camera->SetActive(true);
  Modules::startViewOnline = true;
  racing_ = true;
  runSeen_ = false;
  result_ = 0;
  ++stats_.rooms;
  if (auto* find = ComponentOn<MessageFindOpponent>(messageFindBox)) find->CancelSteps();
  if (auto* lobby = ComponentOn<MessageNetwork>(messageNetworkBox)) lobby->CloseQuietly();
  if (GameObject* room = messageRoomBox.Get()) room->SetActive(false);
  // The panel shows from the first frame of the race, so any end of it —
  // however early — has a result to show.
  RaceRunStarted();
  // A race is never run in the tutorial: its lessons hold the runner to one
  // move at a time and lay a road without barriers, while the other device
  // runs free. The held-back tutorial is not saved as done; it comes back
  // for the next run alone. It goes before the reset, which lays the road.
  if (Modules::gameGuide == "YES") {
    Modules::gameGuide = "NO";
    tutorialHeld_ = true;
  }
  if (MainPageControl* page = FindMainPage()) {
    Modules::autoTapPlay = true;
    page->ResetGame();
  }
  // The reset starts every run without a live view; this run is a race's.
  Modules::startViewOnline = true;
}

// ---- Streamers ---------------------------------------------------------------------

void NetworkMagnager::OnCopyCreated(const RoomsEvent& e) {
  const bool host = e.text == net::kHostStreamerTemplate;
  if (!host && e.text != net::kGuestStreamerTemplate) return;
  // A new copy replaces the earlier reader, as syncRead can track just one. The new reader is
  // started later, by SendSyncServer or SendSyncClient.
  if (GameObject* old = syncRead.Get()) GetEngine().Destroy(old);
  SendViewEnemyNew* reader =
      MakeStreamer(host ? tranSyncServer : tranSyncClient, e.text, false, e.viewId);
  syncRead = ObjectRef(&reader->Object());
}

// Copies the authored template, or builds a bare object when there is none. A writer gets the
// camera and starts at once; a reader is left unstarted until the handshake gives it its image.
SendViewEnemyNew* NetworkMagnager::MakeStreamer(const ObjectRef& source, std::string_view name,
                                                bool writing, uint32_t viewId) {
  GameObject* object = nullptr;
  if (GameObject* authored = source.Get())
    object = GetEngine().Instantiate(*authored, &Object());
  else
    object = GetEngine().CreateObject("", &Object());
  // FindStreamer is asked for this exact name, so the suffix must stay the same here and in the
  // handshake calls.
  object->SetName(std::string(name) + "(Clone)");
  object->SetActive(true);  // the templates wait inactive under the manager
  auto* streamer = object->GetComponent<SendViewEnemyNew>();
  if (!streamer) streamer = object->AddComponent<SendViewEnemyNew>();
  streamer->viewId = viewId;
  streamer->isWriting = writing;
  if (writing) {
    streamer->myRender = cameraRender;
    streamer->CallStart();
  }
  return streamer;
}

SendViewEnemyNew* NetworkMagnager::FindStreamer(std::string_view name) {
  // The tracked streamers are tried first; the search through the engine runs only when neither
  // has the name.
  for (const ObjectRef* ref : {&syncRead, &syncWrite})
    if (GameObject* object = ref->Get(); object && object->Name() == name)
      return object->GetComponent<SendViewEnemyNew>();
  GameObject* object = GetEngine().Find(name);
  return object ? object->GetComponent<SendViewEnemyNew>() : nullptr;
}

void NetworkMagnager::DestroyStreamers() {
  // Clearing the references along with the objects keeps Update from serializing a streamer of the
  // room just left.
  for (ObjectRef* ref : {&syncWrite, &syncRead}) {
    if (GameObject* object = ref->Get()) GetEngine().Destroy(object);
    *ref = nullptr;
  }
}

void NetworkMagnager::OpenRoomDialog() {
  GameObject* box = messageRoomBox.Get();
  auto* room = box ? box->GetComponent<MessageRoom>() : nullptr;
  if (!room) return;
  OpenDialog(box);
  room->CallStart();
}

void NetworkMagnager::RefreshDialogs() {
  if (auto* room = ComponentOn<MessageRoom>(messageRoomBox)) room->UpdateStatus();
}

}  // namespace md
