/*
 * Drives the race lobby and the room dialog on top of the rooms client, which is fetched through
 * the scene's race manager on each use. An action in the lobby first checks and saves the typed
 * names, then sends its request; a request turned down on the spot becomes a one-second message,
 * and one that went out is noted on the manager. The room list is rebuilt on a repeating timer by
 * copying a template row, and a tapped row hands its room name back to the lobby. The room dialog
 * keeps no state of its own: it redraws from Modules::listNamePlayer and the client's role in the
 * room. CallStart has to run when either dialog opens, as it fills the texts and, in the lobby,
 * starts the timer.
 */
#include "online/race_lobby.h"

#include <map>
#include <vector>

#include "localisation/lang_text.h"
#include "localisation/message_setting.h"
#include "online/board_loader.h"
#include "online/network_magnager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/race_names.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {

namespace {

constexpr Color kRefusedColor{1, 0, 0, 1};

// Null when the scene has no race manager or the manager holds no client; the callers below test
// for both with one check.
RoomsClient* Client() {
  NetworkMagnager* manager = FindNetworkManager();
  return manager ? manager->Client() : nullptr;
}

// Returns a view into the caller's characters, not a copy, so the text must outlive the result;
// CheckName copies it into a string at once. Inner blanks stay: "  Room 1 " gives "Room 1", and a
// text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Accepts a null field and returns null when there is no placeholder or it has no graphic, so
// callers can pass Get() straight in and test only the result.
UiGraphic* Placeholder(UiInputField* field) {
  GameObject* holder = field ? field->placeholder.Get() : nullptr;
  return holder ? holder->GetComponent<UiGraphic>() : nullptr;
}

// The ButtonStatus and the button's interactable flag are set separately, and either component may
// be absent. Both have to change together, or the button's status and its response to taps would
// disagree.
void SetButton(const ObjectRef& ref, bool enabled) {
  GameObject* button = ref.Get();
  if (!button) return;
  if (auto* status = button->GetComponent<ButtonStatus>())
    enabled ? status->Enable() : status->Disable();
  if (auto* b = button->GetComponent<UiButton>()) b->interactable = enabled;
}

// The map is built on the first call and kept for the rest of the run. It stores pointers to the
// lists that ForEachList hands out, so those lists must stay where they are. If a name came twice,
// emplace would keep the first. std::less<> lets find take the string_view without building a
// string.
const LangList* ListNamed(std::string_view name) {
  static const std::map<std::string, const LangList*, std::less<>> lists = [] {
    std::map<std::string, const LangList*, std::less<>> out;
    AllLanguages::ForEachList([&](std::string_view n, const LangList& l) { out.emplace(n, &l); });
    return out;
  }();
  auto it = lists.find(name);
  return it == lists.end() ? nullptr : it->second;
}

}  // namespace

// ---- RaceCaption -------------------------------------------------------------------

void RaceCaption::Describe(TypeBuilder<RaceCaption>& t) {
  t.Field("list", &RaceCaption::list).Field("bodyFont", &RaceCaption::bodyFont);
}

void RaceCaption::ChangeAllLanguage() {
  // An unknown name keeps the authored text: the asset check names it.
  if (const LangList* texts = ListNamed(list))
    SetLangText(&Object(), *texts, bodyFont ? LangFont::kB : LangFont::kA);
}

// ---- MessageNetwork --------------------------------------------------------------

void MessageNetwork::Describe(TypeBuilder<MessageNetwork>& t) {
  // UpdateListRoom, HideQuickMessage, ResetColorPlay and ResetColorRoom are also the strings the
  // timed calls below use, so keep the two spellings in step. ButtonJoinSelect is not listed: it
  // needs a room name and is reached through ButtonRoom.
  t.Field("panelNetwork", &MessageNetwork::panelNetwork)
      .Field("panelRanking", &MessageNetwork::panelRanking)
      .Field("contentFullA", &MessageNetwork::contentFullA)
      .Field("loadingTextA", &MessageNetwork::loadingTextA)
      .Field("contentFullB", &MessageNetwork::contentFullB)
      .Field("loadingTextB", &MessageNetwork::loadingTextB)
      .Field("inputNamePlay", &MessageNetwork::inputNamePlay)
      .Field("inputNameRoom", &MessageNetwork::inputNameRoom)
      .Field("contentListRoom", &MessageNetwork::contentListRoom)
      .Field("quickMessageBox", &MessageNetwork::quickMessageBox)
      .Field("textContentMessage", &MessageNetwork::textContentMessage)
      .Operation("CallStart", &MessageNetwork::CallStart)
      .Operation("UpdateListRoom", &MessageNetwork::UpdateListRoom)
      .Operation("ButtonCreateRoom", &MessageNetwork::ButtonCreateRoom)
      .Operation("ButtonJoinRandom", &MessageNetwork::ButtonJoinRandom)
      .Operation("ButtonNetwork", &MessageNetwork::ButtonNetwork)
      .Operation("ButtonRanking", &MessageNetwork::ButtonRanking)
      .Operation("ButtonCloseBox", &MessageNetwork::ButtonCloseBox)
      .Operation("HideQuickMessage", &MessageNetwork::HideQuickMessage)
      .Operation("ResetColorPlay", &MessageNetwork::ResetColorPlay)
      .Operation("ResetColorRoom", &MessageNetwork::ResetColorRoom);
}

// Puts the lobby in its waiting state: saved names in the fields, list hidden, loading text shown.
// UpdateListRoom ends that state on its first pass with a connected client.
void MessageNetwork::CallStart() {
  if (UiInputField* play = inputNamePlay.Get()) play->text = Modules::namePlayOnline;
  if (UiInputField* room = inputNameRoom.Get()) room->text = Modules::nameRoomOnline;
  if (UiGraphic* p = Placeholder(inputNamePlay.Get())) originColorPlay = p->color;
  if (UiGraphic* p = Placeholder(inputNameRoom.Get())) originColorRoom = p->color;
  if (GameObject* list = contentFullA.Get()) list->SetActive(false);
  if (GameObject* loading = loadingTextA.Get()) loading->SetActive(true);
  // Cancelled first so that opening the lobby again does not leave two refresh timers running. The
  // direct call fills the list at once when the client is already connected, instead of after the
  // first 3 seconds.
  CancelCall("UpdateListRoom");
  UpdateListRoom();
  CallRepeating("UpdateListRoom", 3, 3);
}

// Does nothing until the client is connected; the loading text stays up and the timer simply tries
// again.
void MessageNetwork::UpdateListRoom() {
  RoomsClient* client = Client();
  if (!client || !client->IsConnected()) return;
  // Happens once per opening: after the swap the loading text is inactive, so later refreshes pass
  // over this block.
  if (GameObject* loading = loadingTextA.Get(); loading && loading->ActiveSelf()) {
    loading->SetActive(false);
    if (GameObject* list = contentFullA.Get()) list->SetActive(true);
  }
  // Inside a room the rows are left as they stand; the swap above has still been made, so the
  // loading text does not linger.
  if (client->InRoom()) return;
  GameObject* list = contentListRoom.Get();
  if (!list) return;
  GameObject* item = nullptr;
  // Old rows are collected first, so that Destroy is not called while Children() is being walked.
  // The first child named "Item" is the template and survives; everything else under the list
  // goes, even a second "Item".
  std::vector<GameObject*> old;
  for (GameObject* child : list->Children()) {
    if (child->Name() == "Item" && !item)
      item = child;
    else
      old.push_back(child);
  }
  for (GameObject* row : old) GetEngine().Destroy(row);
  if (!item) return;
  // The template is active while it is copied so that the rows start out active, and it is hidden
  // again after the loop so that it does not show as a room.
  item->SetActive(true);
  int rows = 0;
  for (const net::RoomInfo& room : client->RoomList()) {
    // Rooms are taken in the client's order: with 12 in the list the first 10 get a row and the
    // last two are left out.
    if (rows == kMaxRows) break;
    GameObject* row = GetEngine().Instantiate(*item, list);
    // RowCount counts by this name, and it keeps a copy from being taken for the template on the
    // next refresh.
    row->SetName("Row");
    // A room with one player waiting and space for two reads "1/2". A row without this label is
    // still made, only without the count.
    if (GameObject* member = Modules::GetChildObject(row, "Member"))
      if (auto* text = member->GetComponent<UiText>())
        text->SetText(std::to_string(room.players) + "/" + std::to_string(room.maxPlayers));
    if (GameObject* name = Modules::GetChildObject(row, "Name"))
      if (auto* text = name->GetComponent<UiText>()) text->SetText(room.name);
    // The row keeps its own copy of the room's name and a reference to this lobby, so a tap does
    // not depend on the client's list still holding the room.
    if (auto* button = row->GetComponent<ButtonRoom>()) {
      button->nameRoom = room.name;
      button->networkManagerBox = ObjectRef(&Object());
    }
    ++rows;
  }
  item->SetActive(false);
}

// Rows marked for destruction are skipped, because after a refresh they can still be among the
// children; without the test, 4 old rows and 3 new ones could count as 7.
int MessageNetwork::RowCount() const {
  int rows = 0;
  if (GameObject* list = contentListRoom.Get())
    for (GameObject* child : list->Children())
      rows += child->Name() == "Row" && !child->IsDestroying();
  return rows;
}

// An empty result means the action must stop. A missing field gives it silently; a field with
// nothing usable in it also turns its placeholder red and books the matching reset one second
// later. A player name is judged after cleaning, so ";;" is refused although the field is not
// blank.
std::string MessageNetwork::CheckName(UiInputField* field, bool player) {
  if (!field) return {};
  std::string name = player ? net::CleanPlayerName(field->text) : std::string(Trim(field->text));
  if (!name.empty()) return name;
  if (UiGraphic* p = Placeholder(field)) p->color = kRefusedColor;
  CallLater(player ? "ResetColorPlay" : "ResetColorRoom", 1, true);
  return {};
}

// The player's name is checked and saved before the room's name is looked at, so a good player
// name is kept even when the room name is refused or there is no client.
void MessageNetwork::ButtonCreateRoom() {
  const std::string player = CheckName(inputNamePlay.Get(), true);
  if (player.empty()) return;
  Modules::namePlayOnline = player;
  Modules::SaveNetworkNamePlay();
  // A non-empty result also proves that the field exists, which is why the field is used without a
  // null test when the room is created.
  const std::string room = CheckName(inputNameRoom.Get(), false);
  if (room.empty()) return;
  Modules::nameRoomOnline = room;
  Modules::SaveNetworkNameRoom();
  RoomsClient* client = Client();
  if (!client) return;
  // The room is named as typed; only the saved name is trimmed.
  if (!client->CreateRoom(inputNameRoom.Get()->text))
    CreateRefused();
  else if (NetworkMagnager* manager = FindNetworkManager())
    manager->NoteLobbyCreate();
}

void MessageNetwork::CreateRefused() {
  ShowQuickMessage("Room name already exists, please enter another name!");
}

// The messages come when the service has answered, not when the request goes
// out: a join that succeeds opens the room dialog over the lobby instead.
void MessageNetwork::JoinRefused(bool random) {
  ShowQuickMessage(random ? "No room is found at this time, please create a new room!"
                          : "The race was started in this room, please choose another room!");
}

// Needs no room name. The join is noted only after the request has gone out; a false return is
// answered right here, and a note left behind then would be applied to some later room.
void MessageNetwork::ButtonJoinRandom() {
  const std::string player = CheckName(inputNamePlay.Get(), true);
  if (player.empty()) return;
  Modules::namePlayOnline = player;
  Modules::SaveNetworkNamePlay();
  RoomsClient* client = Client();
  if (!client) return;
  if (!client->JoinRandomRoom())
    JoinRefused(true);
  else if (NetworkMagnager* manager = FindNetworkManager())
    manager->NoteLobbyJoin();
}

// The name is the one the row was given when the list was last rebuilt, so the room may have
// filled, started or gone since then; a refusal is therefore an ordinary outcome.
void MessageNetwork::ButtonJoinSelect(std::string_view name) {
  const std::string player = CheckName(inputNamePlay.Get(), true);
  if (player.empty()) return;
  Modules::namePlayOnline = player;
  Modules::SaveNetworkNamePlay();
  RoomsClient* client = Client();
  if (!client) return;
  if (!client->JoinRoom(name))
    JoinRefused(false);
  else if (NetworkMagnager* manager = FindNetworkManager())
    manager->NoteLobbyJoin();
}

// The pending hide is cancelled first so that each message gets its full second: one shown 0.8 s
// after another would otherwise vanish after 0.2 s.
void MessageNetwork::ShowQuickMessage(std::string_view text) {
  CancelCall("HideQuickMessage");
  if (UiText* message = textContentMessage.Get()) message->SetText(std::string(text));
  if (GameObject* box = quickMessageBox.Get()) box->SetActive(true);
  CallLater("HideQuickMessage", 1, true);
}

void MessageNetwork::HideQuickMessage() {
  if (GameObject* box = quickMessageBox.Get()) box->SetActive(false);
}

void MessageNetwork::ResetColorPlay() {
  if (UiGraphic* p = Placeholder(inputNamePlay.Get())) p->color = originColorPlay;
}

void MessageNetwork::ResetColorRoom() {
  if (UiGraphic* p = Placeholder(inputNameRoom.Get())) p->color = originColorRoom;
}

void MessageNetwork::ButtonNetwork() {
  if (GameObject* p = panelNetwork.Get()) p->SetActive(true);
  if (GameObject* p = panelRanking.Get()) p->SetActive(false);
  PlayButtonSound();
}

void MessageNetwork::ButtonRanking() {
  if (GameObject* p = panelRanking.Get()) p->SetActive(true);
  if (GameObject* p = panelNetwork.Get()) p->SetActive(false);
  // The race board brings its own waiting text and fetch; without one the
  // tab keeps its loading text.
  GameObject* board = contentFullB.Get();
  auto* rows = board ? board->GetComponentInChildren<LoadImageBoard>() : nullptr;
  // Exactly one of the two shows: the board when it has a LoadImageBoard below it, else the
  // loading text, also when there is no board object.
  if (board) board->SetActive(rows != nullptr);
  if (GameObject* loading = loadingTextB.Get()) loading->SetActive(rows == nullptr);
  // Runs at every opening of the tab, after the board has been made active.
  if (rows) rows->Fetch();
  PlayButtonSound();
}

// Stops the list refresh, which CallStart begins again at the next opening. The message's own
// timer is cancelled too, so the message is hidden by hand; otherwise it would still be up when
// the lobby returns.
void MessageNetwork::ButtonCloseBox() {
  CancelAllCalls();
  HideQuickMessage();
  CloseDialog(&Object());
  PlayButtonSound();
}

// The same clean-up as ButtonCloseBox, but the object is switched off directly instead of going
// through CloseDialog.
void MessageNetwork::CloseQuietly() {
  CancelAllCalls();
  HideQuickMessage();
  Object().SetActive(false);
}

// ---- ButtonRoom --------------------------------------------------------------------

void ButtonRoom::Describe(TypeBuilder<ButtonRoom>& t) {
  t.Field("nameRoom", &ButtonRoom::nameRoom)
      .Field("networkManagerBox", &ButtonRoom::networkManagerBox)
      .Operation("ClickButton", &ButtonRoom::ClickButton);
}

// A tap does nothing when the lobby the row was made for no longer exists or has no
// MessageNetwork.
void ButtonRoom::ClickButton() {
  GameObject* box = networkManagerBox.Get();
  if (auto* lobby = box ? box->GetComponent<MessageNetwork>() : nullptr)
    lobby->ButtonJoinSelect(nameRoom);
}

// ---- MessageRoom -------------------------------------------------------------------

void MessageRoom::Describe(TypeBuilder<MessageRoom>& t) {
  t.Field("textTitleMessage", &MessageRoom::textTitleMessage)
      .Field("nameCompetitor", &MessageRoom::nameCompetitor)
      .Field("nameSelf", &MessageRoom::nameSelf)
      .Field("butKick", &MessageRoom::butKick)
      .Field("butStart", &MessageRoom::butStart)
      .Operation("CallStart", &MessageRoom::CallStart)
      .Operation("UpdateStatus", &MessageRoom::UpdateStatus)
      .Operation("ButtonKick", &MessageRoom::ButtonKick)
      .Operation("ButtonStart", &MessageRoom::ButtonStart)
      .Operation("ButtonClose", &MessageRoom::ButtonClose);
}

// Draws the room with one player in it, which is both the opening state and what UpdateStatus
// falls back to when the other player goes. With nobody to kick or race, both buttons are off.
void MessageRoom::CallStart() {
  RoomsClient* client = Client();
  const std::string room = client ? client->RoomName() : std::string();
  if (UiText* title = textTitleMessage.Get()) title->SetText(room + " (1/2)");
  if (UiText* competitor = nameCompetitor.Get()) competitor->SetText("COMPETITOR");
  if (UiText* self = nameSelf.Get()) self->SetText(Modules::namePlayOnline);
  SetButton(butKick, false);
  SetButton(butStart, false);
}

// Run again whenever the names change. It does not touch this player's own name, which stays as
// CallStart wrote it.
void MessageRoom::UpdateStatus() {
  const std::vector<std::string>& names = Modules::listNamePlayer;
  if (names.size() < 2) {
    CallStart();
    return;
  }
  RoomsClient* client = Client();
  const bool host = client && client->IsMasterClient();
  if (UiText* title = textTitleMessage.Get())
    title->SetText((client ? client->RoomName() : std::string()) + " (2/2)");
  // Entry 0 is the host and entry 1 the guest, and each side shows the other: with the names
  // "Host" and "Guest", the host's device shows "Guest" and the guest's shows "Host".
  if (UiText* competitor = nameCompetitor.Get()) competitor->SetText(names[host ? 1 : 0]);
  // Only the host may kick or start. Without a client, host is false and both buttons are off.
  SetButton(butKick, host);
  SetButton(butStart, host);
}

void MessageRoom::ButtonKick() {
  if (NetworkMagnager* manager = FindNetworkManager()) manager->KickPlayer();
  PlayButtonSound();
}

void MessageRoom::ButtonStart() {
  if (NetworkMagnager* manager = FindNetworkManager()) manager->StartGame();
}

// Only asks to leave the room and does not hide the dialog itself; outside a room just the sound
// plays.
void MessageRoom::ButtonClose() {
  if (RoomsClient* client = Client(); client && client->InRoom()) client->LeaveRoom();
  PlayButtonSound();
}

}  // namespace md
