// The race lobby: the room list (refreshed every 3 s, at most 10 rows), the
// player's race name and room name, create / random join / join a listed
// room; the room dialog (names, kick, start) and a row of the list.
//
// Names are what the player typed without surrounding blanks; the player
// name is cleaned as the server cleans it (";" and control characters out,
// at most 20 code points). A blank name turns its placeholder red for a
// second and the action stops. A room is created with the name as typed,
// while the name saved for next time is trimmed.
#pragma once

#include <string>
#include <string_view>

#include "localisation/language_listener.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"

namespace md {

class UiText;
class UiInputField;

class MessageNetwork : public Component {
  MD_COMPONENT(MessageNetwork)

 public:
  static constexpr int kMaxRows = 10;

  ObjectRef panelNetwork, panelRanking;
  ObjectRef contentFullA, loadingTextA, contentFullB, loadingTextB;
  ComponentRef<UiInputField> inputNamePlay, inputNameRoom;
  ObjectRef contentListRoom;  // holds the row template "Item"
  ObjectRef quickMessageBox;
  ComponentRef<UiText> textContentMessage;
  Color originColorPlay{1, 1, 1, 1}, originColorRoom{1, 1, 1, 1};

  static void Describe(TypeBuilder<MessageNetwork>& t);

  void CallStart();
  void UpdateListRoom();
  void ButtonCreateRoom();
  void ButtonJoinRandom();
  void ButtonJoinSelect(std::string_view name);
  void ButtonNetwork();
  void ButtonRanking();
  void ButtonCloseBox();
  // The race starts: the lobby goes without its closing sound.
  void CloseQuietly();
  void CreateRefused();
  // A join the service turned down: by name (the room filled or started) or
  // at random (no open room).
  void JoinRefused(bool random);
  void ShowQuickMessage(std::string_view text);
  void HideQuickMessage();
  void ResetColorPlay();
  void ResetColorRoom();

  // The rows the list shows now (tests and the bot read it).
  int RowCount() const;

 private:
  // The field's name, trimmed (and for players cleaned), or "" after the
  // placeholder was turned red.
  std::string CheckName(UiInputField* field, bool player);
};

// A caption of the race dialogs: the text table's row named `list`, in the
// current language and its font, put on the label's text whenever the label
// shows and whenever the language changes. The dialogs' messages to the
// player are fixed English texts, set by their logic instead.
class RaceCaption : public Component, public LanguageListener {
  MD_COMPONENT(RaceCaption)

 public:
  std::string list;       // a row of the text table, "raceCreate"
  bool bodyFont = false;  // font B (body texts) instead of A (titles, buttons)

  static void Describe(TypeBuilder<RaceCaption>& t);
  void OnEnable() override { ChangeAllLanguage(); }
  void ChangeAllLanguage() override;
};

class ButtonRoom : public Component {
  MD_COMPONENT(ButtonRoom)

 public:
  std::string nameRoom = "Room1";
  ObjectRef networkManagerBox;  // the lobby

  static void Describe(TypeBuilder<ButtonRoom>& t);
  void ClickButton();
};

class MessageRoom : public Component {
  MD_COMPONENT(MessageRoom)

 public:
  ComponentRef<UiText> textTitleMessage, nameCompetitor;
  ComponentRef<UiText> nameSelf;  // this player's race name, over the "VS"
  ObjectRef butKick, butStart;  // each with a ButtonStatus

  static void Describe(TypeBuilder<MessageRoom>& t);

  void CallStart();
  void UpdateStatus();
  void ButtonKick();
  void ButtonStart();
  void ButtonClose();
};

}  // namespace md
