/*
 * Stands between the game and the platform's screen recorder, and runs the rate dialog. Each
 * recording call looks the service up afresh and returns false when recording is not enabled, the
 * service is absent or the platform refuses. Readiness and finished uploads come back through two
 * callbacks, set on creation and cleared on destruction, which change the flags kept here. Playing
 * and sharing ask the platform first, then open the record menu's viewer or sharing screen on the
 * last clip's path.
 */
#include "flow/recorder.h"

#include "flow/record_screens.h"

#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "localisation/message_setting.h"
#include "platform/device/device.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/recording/screen_recorder.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_text.h"
#include "state/modules.h"

namespace md {

ScreenRecorder* Recorder::Platform() const { return GetEngine().GetService<ScreenRecorder>(); }

void Recorder::OnCreate() {
  Instance = this;
  if (ScreenRecorder* platform = Platform()) {
    // The present state is read as well as subscribed to: a platform that became ready before this
    // component existed might not report it again, and isEnable would stay false.
    isEnable = platform->IsReady();
    platform->onReady = [this](bool ready) { isEnable = ready; };
    platform->onUploadCompleted = [this](const std::string&) { isAvailableVideo = false; };
  }
}

void Recorder::OnDestroy() {
  if (ScreenRecorder* platform = Platform()) {
    // Both callbacks capture this component, so they must be removed before it goes, or a later
    // report would write through a dangling pointer.
    platform->onReady = nullptr;
    platform->onUploadCompleted = nullptr;
  }
  // Another recorder may have taken Instance over by now, so only the one still registered clears
  // it.
  if (Instance == this) Instance = nullptr;
}

bool Recorder::StartRecord() {
  ScreenRecorder* platform = Platform();
  if (!isEnable || !platform || !platform->StartRecord()) return false;
  // Raised only after the platform accepts the start, so a refused start leaves the flag as it
  // was.
  isAvailableVideo = true;
  return true;
}

bool Recorder::StopRecord() {
  ScreenRecorder* platform = Platform();
  return isEnable && platform && platform->StopRecord();
}

bool Recorder::PauseRecord() {
  ScreenRecorder* platform = Platform();
  return isEnable && platform && platform->PauseRecord();
}

bool Recorder::ResumeRecord() {
  ScreenRecorder* platform = Platform();
  return isEnable && platform && platform->ResumeRecord();
}

bool Recorder::TakeThumbnail() {
  ScreenRecorder* platform = Platform();
  return isEnable && platform && platform->TakeThumbnail();
}

// The platform says whether there is a clip; the game's own viewer plays it.
bool Recorder::PlayRecord() {
  ScreenRecorder* platform = Platform();
  if (!isEnable || !platform || !platform->PlayRecord()) return false;
  // With a viewer, the result says whether the clip could be opened. Without a menu or viewer it
  // stays true, because the platform has already agreed to play.
  if (RecordMenu* menu = RecordMenu::Instance)
    if (RecordPlayer* player = menu->Player()) return player->Show(platform->LastClipPath());
  return true;
}

bool Recorder::ShareRecord() {
  ScreenRecorder* platform = Platform();
  if (!isEnable || !platform ||
      !platform->ShareRecord(AllLanguages::notifiTitle[Modules::indexLanguage],
                             Modules::totalScore))
    return false;
  // The screen is optional here: the result is true once the platform has accepted the share,
  // whether or not a screen opens.
  if (RecordMenu* menu = RecordMenu::Instance)
    if (RecordShare* share = menu->Share()) share->Show(platform->LastClipPath());
  return true;
}

void MessageRate::Describe(TypeBuilder<MessageRate>& t) {
  t.Field("textTitle", &MessageRate::textTitle)
      .Field("textNote", &MessageRate::textNote)
      .Field("textButton", &MessageRate::textButton)
      .Operation("StartShowMessage", &MessageRate::StartShowMessage)
      .Operation("ButtonRateClick", &MessageRate::ButtonRateClick)
      .Operation("ButtonCloseClick", &MessageRate::ButtonCloseClick);
}

void MessageRate::StartShowMessage() {
  const int i = Modules::indexLanguage;
  if (UiText* t = textTitle.Get()) SetLangText(t, AllLanguages::menuRate[i]);
  if (UiText* t = textNote.Get()) SetLangText(t, AllLanguages::menuNoteRate[i], LangFont::kB);
  if (UiText* t = textButton.Get()) SetLangText(t, AllLanguages::menuButtonRate[i]);
}

void MessageRate::ButtonRateClick() {
  // The store page is reached through the server's redirect, never an
  // address of the game's own making.
  if (!Modules::linkChange.empty())
    if (Device* device = GetEngine().GetService<Device>())
      device->OpenUrl(Modules::linkChange + Modules::linkStoreGame);
  Modules::clickRate = 1;
  Modules::SaveRateGame();
  CloseDialog(&Object());
  PlayButtonSound();
}

void MessageRate::ButtonCloseClick() {
  CloseDialog(&Object());
  PlayButtonSound();
}

}  // namespace md
