/*
 * Runs the offer dialog for either kind of record through the pointers RecordSlots supplies.
 * StartShowMessage shows the running record or starts FetchOffer, whose reply must pass
 * IsAcceptable before it is stored and shown; AcceptOffer then copies the offer into the running
 * slot, saves and resets. The button's text and the visibility of the no-content text are read
 * back to decide what a click does, so changing either one changes behaviour as well as looks.
 */
#include "flow/record_offer_dialog.h"

#include <algorithm>

#include "localisation/lang_text.h"
#include "online/score_wait.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/text_display.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {

namespace {

void Show(const ObjectRef& ref, bool shown) {
  if (GameObject* o = ref.Get()) o->SetActive(shown);
}

// Reads the object's own flag, so the answer stays right while the dialog around it is hidden.
bool Shown(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o && o->ActiveSelf();
}

}  // namespace

void SetLabel(GameObject* object, std::string text) {
  if (auto* display = object ? object->GetComponent<TextDisplay>() : nullptr)
    display->SetText(std::move(text));
}

void RecordOfferDialog::Describe(TypeBuilder<RecordOfferDialog>& t) {
  using D = RecordOfferDialog;
  t.Field("messageBox", &D::messageBox)
      .Field("parentContent", &D::parentContent)
      .Field("imageButApplyCancel", &D::imageButApplyCancel)
      .Field("colorApply", &D::colorApply)
      .Field("colorCancel", &D::colorCancel)
      .Field("requestTime", &D::requestTime)
      .Field("maxTime", &D::maxTime)
      .Field("textTitle", &D::textTitle)
      .Field("textInfo", &D::textInfo)
      .Field("textNote", &D::textNote)
      .Field("textNoContent", &D::textNoContent)
      .Field("textApplyCancel", &D::textApplyCancel)
      .Field("startShowOnStart", &D::startShowOnStart)
      .Operation("ButtonApplyCancelClick", &D::ButtonApplyCancelClick)
      .Operation("ButtonCloseClick", &D::ButtonCloseClick)
      .Operation("UpdateLanguage", &D::UpdateLanguage);
}

void RecordOfferDialog::Start() {
  if (startShowOnStart) StartShowMessage(true);
}

void RecordOfferDialog::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  // The dialog starts from its empty state and stays there until a running record or a reply fills
  // it.
  HandleFailLoad();
  const Slots s = RecordSlots();
  if (s.use->empty() || !IsAcceptable(*s.use)) {
    // A saved record that fails the rules is no running record.
    if (!s.use->empty()) {
      s.use->clear();
      // Saved as well as cleared, so the refused record does not linger in the stored data.
      s.save();
    }
    StartRoutine(FetchOffer());
    return;
  }
  *s.autoGet = false;
  Show(textNoContent, false);
  Show(parentContent, true);
  SetValueContent(*s.use);
  SetButton(true);
  s.reset();
}

void RecordOfferDialog::UpdateLanguage() {
  const Captions c = Texts();
  SetLangText(textTitle.Get(), *c.title, LangFont::kA);
  SetLangText(textNoContent.Get(), *c.noContent, LangFont::kA);
  SetLangText(textInfo.Get(), *c.info, LangFont::kB);
  SetLangText(textNote.Get(), *c.note, LangFont::kB);
  // Only the text follows the record here; the colour is the button state's.
  SetLangText(textApplyCancel.Get(),
              RecordSlots().use->empty() ? AllLanguages::menuApply : AllLanguages::menuCancel,
              LangFont::kA);
}

void RecordOfferDialog::HandleFailLoad() {
  SetButton(false);
  Show(textNoContent, true);
}

void RecordOfferDialog::SetButton(bool cancel) {
  showsCancel_ = cancel;
  if (GameObject* image = imageButApplyCancel.Get())
    if (auto* picture = image->GetComponent<UiPicture>())
      picture->color = cancel ? colorCancel : colorApply;
  SetLangText(textApplyCancel.Get(), cancel ? AllLanguages::menuCancel : AllLanguages::menuApply,
              LangFont::kA);
}

// The button's text says what it does: a cancel in any language cancels.
bool RecordOfferDialog::ButtonSaysCancel() const {
  GameObject* label = textApplyCancel.Get();
  auto* display = label ? label->GetComponent<TextDisplay>() : nullptr;
  // With no label to read, the state last set by SetButton decides.
  if (!display) return showsCancel_;
  // Compares with the entries of every language, so a label still written in the previous one is
  // recognised after a switch.
  const std::vector<std::string>& cancels = AllLanguages::menuCancel.Entries();
  return std::find(cancels.begin(), cancels.end(), display->GetText()) != cancels.end();
}

// One button, three outcomes: a cancel drops the running record and fetches again, a shown offer
// is accepted, and with nothing on offer the dialog saves and closes.
void RecordOfferDialog::ButtonApplyCancelClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  const Slots s = RecordSlots();
  if (ButtonSaysCancel()) {
    SetButton(false);
    s.use->clear();
    // Saved before the fetch starts, so the cancellation holds even if no reply comes.
    s.save();
    // The shown record stays until the new reply replaces it or the fetch
    // fails into the no-content text.
    StartRoutine(FetchOffer());
  } else if (!Shown(textNoContent)) {
    AcceptOffer();
  } else {
    s.save();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    CloseDialog(messageBox.Get());
  }
}

void RecordOfferDialog::ButtonCloseClick() {
  RecordSlots().save();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  CloseDialog(messageBox.Get());
}

Routine RecordOfferDialog::FetchOffer() {
  HttpRequestRef request = SendRequest();
  if (!request) {
    HandleFailLoad();
    co_return;
  }
  // Raised only around the wait, so Fetching() is already false while the reply is being judged.
  fetching_ = true;
  co_await WaitForScoreReply(request, requestTime, maxTime);
  fetching_ = false;
  const std::string reply = request->Text();
  const Slots s = RecordSlots();
  // A reply equal to the last completed record is refused while newDay is false; once newDay is
  // true the same text may be offered again. The slots are pointers, so both values are read as
  // they stand after the wait.
  const bool seenToday = !*s.newDay && reply == *s.old;
  if (!IsAcceptable(reply) || seenToday) {
    HandleFailLoad();
    co_return;
  }
  *s.offer = reply;
  Show(textNoContent, false);
  Show(parentContent, true);
  SetValueContent(reply);
  SetButton(false);
  // Runs after the offer is stored and shown, since AcceptOffer copies from that slot. It also
  // clears the flag, so one automatic accept uses it up.
  if (*s.autoGet) AcceptOffer();
}

void RecordOfferDialog::AcceptOffer() {
  const Slots s = RecordSlots();
  SetButton(true);
  *s.use = *s.offer;
  // save and reset take no arguments and work on shared state, so the offer must already be in the
  // running slot.
  s.save();
  s.reset();
  *s.autoGet = false;
  ++*s.accepted;
}

}  // namespace md
