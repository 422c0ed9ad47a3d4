// What the missions dialog and the daily-challenge dialog share: each shows
// the record the score server offers today, lets the player accept it or
// cancel the one running, and keeps the shared record's fields of its kind
// (the running record, the offer, the one completed last, the new-day flag
// and the launch's automatic accept).
//
// States: none ("No missions" shown) -> offered (Apply) -> running (Cancel)
// -> completed (the runner's last token; the same record is refused until a
// new day) -> offered again by the next fetch that brings a different record
// or a new day.
//
// The fetch is never cancelled: a reply that comes after the dialog has been
// closed still fills it and, during the launch's automatic accept, starts
// the mission.
#pragma once

#include <string>
#include <string_view>

#include "localisation/all_languages.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/http/http_client.h"

namespace md {

class RecordOfferDialog : public Component {
 public:
  ObjectRef messageBox;           // the dialog itself (closed with "TriClose")
  ObjectRef parentContent;        // the group that shows a record
  ObjectRef imageButApplyCancel;  // picture behind the apply/cancel button
  Color colorApply = Color::FromBytes(76, 175, 80, 255);
  Color colorCancel = Color::FromBytes(229, 57, 53, 255);
  float requestTime = 0.1f;  // seconds between checks of the request
  float maxTime = 10;        // seconds of checking before simply waiting
  // Labels (objects carrying a text); textNoContent also tells that nothing
  // is offered.
  ObjectRef textTitle, textInfo, textNote, textNoContent, textApplyCancel;
  // Until the main page resets the menu itself, the dialog does its launch's
  // refresh when it starts.
  bool startShowOnStart = false;

  static void Describe(TypeBuilder<RecordOfferDialog>& t);

  void Start() override;

  // The menu's refresh (the main page's reset, on every return to it).
  void StartShowMessage(bool updateLanguages);
  void UpdateLanguage();
  void ButtonApplyCancelClick();
  void ButtonCloseClick();
  // Nothing to offer: the apply state and the no-content text.
  void HandleFailLoad();
  // True while the button cancels a running record.
  bool ShowsCancel() const { return showsCancel_; }
  // True while a fetch is out.
  bool Fetching() const { return fetching_; }

 protected:
  // The shared record's fields of this dialog's kind.
  struct Slots {
    std::string* use;
    std::string* offer;
    std::string* old;
    bool* newDay;
    bool* autoGet;
    void (*save)();
    void (*reset)();
    int* accepted;  // the report's count of accepted records
  };
  struct Captions {
    const LangList* title;
    const LangList* info;
    const LangList* note;
    const LangList* noContent;
  };

  virtual Slots RecordSlots() const = 0;
  virtual Captions Texts() const = 0;
  // The score server's request for today's record; null when there is no
  // client to send it.
  virtual HttpRequestRef SendRequest() = 0;
  // The field count and the record rules (checked before anything is shown).
  virtual bool IsAcceptable(std::string_view reply) const = 0;
  virtual void SetValueContent(const std::string& record) = 0;

  // The fetch and its reply (GetValueMissions / GetValueChallenge).
  Routine FetchOffer();
  // Takes the offer (GetNewMissions / GetNewChallenge).
  void AcceptOffer();

 private:
  void SetButton(bool cancel);
  bool ButtonSaysCancel() const;
  bool showsCancel_ = false;
  bool fetching_ = false;
};

// The text on the first label of `object`; empty without one.
void SetLabel(GameObject* object, std::string text);

}  // namespace md
