/*
 * Takes a run from a stopped clock back to a running one through three components.
 * MessagePauseGame sets the time scale to 0 when shown. Resuming closes it and starts
 * MessageTimeCount, which clones a number template; the clone's UpdateCountTime steps down on
 * animation events and sets the scale back to 1 at the end. If the countdown object or the
 * template is missing, the clock is restarted directly. Going home restarts it too, banks the run
 * and resets the main page.
 */
#include "flow/pause_dialogs.h"

#include <string>

#include "localisation/lang_text.h"
#include "platform/engine/engine.h"
#include "platform/input/input.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_text.h"
#include "state/main_page_control.h"
#include "state/modules.h"

namespace md {

namespace {
void SetTimeScale(Component& c, float scale) {
  c.GetEngine().GetClock().SetTimeScale(scale);
}
}  // namespace

// ---- MessagePauseGame ----------------------------------------------------------

void MessagePauseGame::Describe(TypeBuilder<MessagePauseGame>& t) {
  t.Field("countTimeResume", &MessagePauseGame::countTimeResume)
      .Field("effectCount", &MessagePauseGame::effectCount)
      .Field("butShareVideo", &MessagePauseGame::butShareVideo)
      .Field("butSetting", &MessagePauseGame::butSetting)
      .Field("textSetting", &MessagePauseGame::textSetting)
      .Field("textGoHome", &MessagePauseGame::textGoHome)
      .Field("textButUpVideo", &MessagePauseGame::textButUpVideo)
      .Field("textResume", &MessagePauseGame::textResume)
      .Operation("ShowMessageBox", &MessagePauseGame::ShowMessageBox)
      .Operation("ButtonCloseClick", &MessagePauseGame::ButtonCloseClick)
      .Operation("ButtonHomeClick", &MessagePauseGame::ButtonHomeClick)
      .Operation("UpdateLanguages", &MessagePauseGame::UpdateLanguages);
}

// Arms the buttons again whenever the dialog becomes active, since answered_ is still true from
// the pause before.
void MessagePauseGame::OnEnable() {
  answered_ = false;
}

void MessagePauseGame::ShowMessageBox() {
  answered_ = false;
  // Sharing a recording and the settings have no page yet: their buttons stay
  // out of sight rather than doing nothing.
  if (GameObject* share = butShareVideo.Get()) share->SetActive(false);
  if (GameObject* settings = butSetting.Get()) settings->SetActive(false);
  // Called without comparing languages, so the labels are filled at each showing and not only
  // after a change of language.
  UpdateLanguages();
  SetTimeScale(*this, 0);
}

void MessagePauseGame::Update() {
  // language_ starts at -1, which is no language index, so the first Update fills the labels even
  // before ShowMessageBox has run.
  if (language_ != Modules::indexLanguage) UpdateLanguages();
  // The back key resumes, as the resume button does.
  if (const auto* input = GetEngine().GetService<Input>();
      input && input->GetKeyDown(InputKey::kBack))
    ButtonCloseClick();
}

void MessagePauseGame::UpdateLanguages() {
  language_ = Modules::indexLanguage;
  SetLangText(textSetting.Get(), AllLanguages::playSetting);
  SetLangText(textGoHome.Get(), AllLanguages::playGoHome);
  SetLangText(textButUpVideo.Get(), AllLanguages::menuUpVideo);
  SetLangText(textResume.Get(), AllLanguages::menuPlay);
}

void MessagePauseGame::ButtonCloseClick() {
  // One answer per pause: a second click, or the back key while the dialog is still closing, ends
  // here. The hierarchy test also turns away a call that arrives while the dialog is hidden.
  if (answered_ || !Object().ActiveInHierarchy()) return;
  answered_ = true;
  CloseDialog(&Object());
  // The countdown sits beside the pause dialog (it outlives its closing);
  // a scene that does not name it has it under the same parent.
  if (!countTimeResume)
    if (GameObject* parent = Object().Parent())
      if (auto* timer = parent->GetComponentInChildren<MessageTimeCount>())
        countTimeResume = ObjectRef(&timer->Object());
  if (GameObject* count = countTimeResume.Get()) {
    // Activated before StartCount, because the number is created as a child of this object and
    // hooks do not run under a hidden one.
    count->SetActive(true);
    if (auto* timer = count->GetComponent<MessageTimeCount>()) {
      // The pause dialog's template replaces the countdown's own, even when effectCount is null;
      // StartCount then finds no template and lets the run go on at once.
      timer->effectTimeShow = effectCount;
      timer->StartCount();
    }
  } else {
    // No countdown in this scene: the run goes on at once.
    SetTimeScale(*this, 1);
  }
  Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessagePauseGame::ButtonHomeClick() {
  if (answered_ || !Object().ActiveInHierarchy()) return;
  answered_ = true;
  Modules::CheckShowAds();
  // No countdown follows on this path, so the scale goes back to 1 here, before the page is reset.
  SetTimeScale(*this, 1);
  Modules::UpdateIndexRunTerrain();
  // No result page follows, so the run's best score and coins are banked here.
  if (Modules::totalScore < Modules::scorePlayer) {
    // With a best of 500, a run of 620 stores 620; a run of 500 or less leaves the stored best
    // alone.
    Modules::totalScore = Modules::scorePlayer;
    Modules::SaveScore();
  }
  // Coins are added, not compared, so this may happen only once per run; answered_ keeps a second
  // click from adding them again.
  Modules::totalCoin += Modules::coinPlayer;
  Modules::SaveCoin();
  Object().SetActive(false);
  Modules::autoTapPlay = false;
  if (MainPageControl* page = FindMainPage()) page->ResetGame();
}

// ---- MessageTimeCount ------------------------------------------------------------

void MessageTimeCount::Describe(TypeBuilder<MessageTimeCount>& t) {
  t.Field("effectTimeShow", &MessageTimeCount::effectTimeShow)
      .Field("pointShow", &MessageTimeCount::pointShow)
      .Field("numberBegin", &MessageTimeCount::numberBegin)
      .Field("textStartIn", &MessageTimeCount::textStartIn)
      .Operation("StartCount", &MessageTimeCount::StartCount);
}

void MessageTimeCount::Update() {
  if (language_ != Modules::indexLanguage) {
    language_ = Modules::indexLanguage;
    SetLangText(textStartIn.Get(), AllLanguages::playStartIn);
  }
}

void MessageTimeCount::StartCount() {
  language_ = Modules::indexLanguage;
  SetLangText(textStartIn.Get(), AllLanguages::playStartIn);
  // A countdown restarted before the last one ended replaces its number.
  if (GameObject* old = number_.Get()) GetEngine().Destroy(old);
  GameObject* source = effectTimeShow.Get();
  if (!source) {
    // Without a number there is no animation event to end the countdown, so its ending is done
    // here: clock on, dialog hidden.
    SetTimeScale(*this, 1);
    Object().SetActive(false);
    return;
  }
  GameObject* number = GetEngine().Instantiate(*source, &Object());
  // The clone takes its place from pointShow and has its rotation cleared, whatever pose the
  // template was authored with.
  number->GetTransform().SetLocalPosition(pointShow);
  number->GetTransform().SetLocalEulerAngles({0, 0, 0});
  number_ = ObjectRef(number);
  // Passes this object as the parent, so that the number can hide the whole countdown when it
  // reaches 0.
  if (auto* count = number->GetComponent<UpdateCountTime>()) count->Begin(&Object(), numberBegin);
}

// ---- UpdateCountTime ----------------------------------------------------------------

void UpdateCountTime::Describe(TypeBuilder<UpdateCountTime>& t) {
  t.Field("parentMe", &UpdateCountTime::parentMe)
      .Field("timeBegin", &UpdateCountTime::timeBegin)
      .Field("myText", &UpdateCountTime::myText)
      .Operation("UpdateValueCount", &UpdateCountTime::UpdateValueCount);
}

void UpdateCountTime::Start() {
  // Begin may have drawn the number already; Show only prints timeBegin, so drawing it again
  // changes nothing. A number that never got Begin shows its authored value.
  Show();
}

void UpdateCountTime::Begin(GameObject* parent, int from) {
  parentMe = ObjectRef(parent);
  timeBegin = from;
  done_ = false;
  Show();
}

void UpdateCountTime::OnAnimationEvent(std::string_view name) {
  if (name == "UpdateValueCount") UpdateValueCount();
}

void UpdateCountTime::Show() {
  // A set myText wins over this object. Where the holder has no UiText nothing is drawn, but the
  // count still goes on.
  GameObject* holder = myText.Get() ? myText.Get() : &Object();
  if (auto* text = holder->GetComponent<UiText>()) text->SetText(std::to_string(timeBegin));
}

// Lowers first, then draws. From 3 the events show 2, then 1, and the third reaches 0 and ends the
// count, so numberBegin is the number of animation cycles waited. A start of 0 or less ends on the
// first event.
void UpdateCountTime::UpdateValueCount() {
  if (done_) return;
  --timeBegin;
  Show();
  if (timeBegin > 0) return;
  // 0 is shown for one frame at most: the run takes over at once.
  done_ = true;
  SetTimeScale(*this, 1);
  if (GameObject* parent = parentMe.Get()) parent->SetActive(false);
  // Comes last, after the parent has been hidden; done_ turns away any event that still reaches
  // this object.
  GetEngine().Destroy(&Object());
}

}  // namespace md
