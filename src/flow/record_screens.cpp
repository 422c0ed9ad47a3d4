/*
 * Runs the screens around a recorded clip. RecordPlayer decodes an AVI file picture by picture
 * into a texture, RecordShare shows the file's path and copies it to the clipboard, and RecordMenu
 * works out on each Update which buttons fit the page, the recorder and the game status. Clicks on
 * the bar go on to the page or the recorder. The viewer keeps its reader open after the last
 * picture, so a replay needs no new Show; closing the viewer closes the reader.
 */
#include "flow/record_screens.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "flow/page_main_game.h"
#include "flow/recorder.h"
#include "localisation/all_languages.h"
#include "localisation/lang_text.h"
#include "localisation/message_setting.h"
#include "platform/device/clipboard.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/recording/screen_recorder.h"
#include "platform/ui/ui_dialog.h"
#include "platform/ui/ui_picture.h"
#include "platform/ui/ui_text.h"
#include "state/main_page_control.h"
#include "state/modules.h"

namespace md {
namespace {

// Null when there is no main page or it is of another type, so callers test the result.
PageMainGame* Page() { return dynamic_cast<PageMainGame*>(FindMainPage()); }

// Asks for the state in the hierarchy: a box under a hidden parent does not count as shown.
bool Shown(const ObjectRef& ref) {
  GameObject* o = ref.Get();
  return o && o->ActiveInHierarchy();
}

void Show(const ObjectRef& ref, bool shown) {
  // RecordMenu::Update comes through here each frame, so SetActive is called only when the state
  // really changes.
  if (GameObject* o = ref.Get(); o && o->ActiveSelf() != shown) o->SetActive(shown);
}

void Label(const ComponentRef<UiText>& ref, const LangList& list, LangFont font = LangFont::kA) {
  if (UiText* text = ref.Get()) SetLangText(text, list[Modules::indexLanguage], font);
}

}  // namespace

// ---- The clip viewer ---------------------------------------------------------------------

void RecordPlayer::Describe(TypeBuilder<RecordPlayer>& t) {
  t.Field("picture", &RecordPlayer::picture)
      .Field("progress", &RecordPlayer::progress)
      .Field("textTitle", &RecordPlayer::textTitle)
      .Field("textButtonReplay", &RecordPlayer::textButtonReplay)
      .Field("textButtonClose", &RecordPlayer::textButtonClose)
      .Operation("ButtonReplayClick", &RecordPlayer::ButtonReplayClick)
      .Operation("ButtonCloseClick", &RecordPlayer::ButtonCloseClick);
}

void RecordPlayer::SetTexts() {
  Label(textTitle, AllLanguages::recordTitle);
  Label(textButtonReplay, AllLanguages::recordReplay);
  Label(textButtonClose, AllLanguages::recordClose);
}

// Allocated on first use, so callers may take the reference without a null test.
RecordPlayer::Playback& RecordPlayer::State() {
  if (!playback_.state) playback_.state = std::make_unique<Playback>();
  return *playback_.state;
}

// Returns false, with the dialog not opened, when the file cannot be read or holds no frames.
bool RecordPlayer::Show(const std::string& path) {
  std::string error;
  AviReader& reader = State().reader;
  if (!reader.Open(path, &error) || reader.Frames() == 0) {
    // A file that opens but has no frames leaves error empty, so the message is made from the path
    // instead.
    LogOnce(LogLevel::kWarning, "record-player",
            "clip viewer: " + (error.empty() ? path + ": the clip has no frames" : error));
    reader.Close();
    return false;
  }
  SetTexts();
  next_ = 0;
  shown_ = 0;
  elapsed_ = 0;
  // If the first picture cannot be decoded the dialog still opens, but playing_ is false and
  // Update leaves the clip alone.
  playing_ = ShowFrame(0);
  OpenDialog(&Object());
  return true;
}

// Decodes picture i, draws it and moves next_ past it. On failure next_ keeps its value, and the
// callers stop playback on the false result.
bool RecordPlayer::ShowFrame(int i) {
  std::string error;
  Playback& p = State();
  Image& frame = p.frame;
  TextureRef& texture = p.texture;
  if (!p.reader.DecodeFrame(i, &frame, &error)) {
    LogOnce(LogLevel::kWarning, "record-player-frame", "clip viewer: " + error);
    return false;
  }
  // The texture is kept while the size stays the same and only its pixels are replaced. The first
  // picture, or one of another size, needs a new texture and a new sprite over it.
  if (!texture || texture->Width() != frame.width || texture->Height() != frame.height) {
    texture = Texture::FromImage(frame, true, false);
    auto sprite = std::make_shared<Sprite>();
    if (!MakeSprite(texture, 0, 0, frame.width, frame.height, sprite.get(), &error)) return false;
    if (UiPicture* shown = picture.Get()) shown->SetSprite(std::move(sprite));
  } else {
    texture->SetPixels(frame);
  }
  // Counts the picture now on show, so the bar ends full: in a clip of 50, picture 0 gives 0.02
  // and picture 49 gives 1.
  if (UiPicture* bar = progress.Get())
    bar->fillAmount = static_cast<float>(i + 1) / static_cast<float>(p.reader.Frames());
  next_ = i + 1;
  ++shown_;
  return true;
}

void RecordPlayer::Update() {
  if (!playing_) return;
  const AviReader& reader = State().reader;
  // Unscaled, so the clip plays on while the game's time scale is 0. The small addend below keeps
  // a product that lands a hair under a whole number from being floored to the picture before.
  elapsed_ += GetEngine().GetClock().UnscaledDeltaTime();
  // A slow frame skips pictures rather than slowing the clip down.
  const int due = static_cast<int>(std::floor(elapsed_ * reader.Fps() + 1e-6));
  // Indices end at Frames() - 1, so this test must come before ShowFrame: in a clip of 50, a due
  // of 50 means the time is up and there is no such picture.
  if (due >= reader.Frames()) {
    playing_ = false;  // stays on the last picture until replayed or closed
    return;
  }
  // At 30 pictures a second, 0.5 s makes picture 15 due. If next_ is 12, pictures 12 to 14 are
  // passed over; if next_ is already 16, the shown picture stays and nothing is decoded.
  if (due >= next_ && !ShowFrame(due)) playing_ = false;
}

void RecordPlayer::ButtonReplayClick() {
  // The reader is still open after the clip has run out, so replay works then; once the viewer is
  // closed a click does nothing.
  if (!State().reader.IsOpen()) return;
  PlayButtonSound();
  elapsed_ = 0;
  // ShowFrame(0) also sets next_ back to 1, which matches the elapsed time just cleared.
  playing_ = ShowFrame(0);
}

void RecordPlayer::ButtonCloseClick() {
  // Stopped before the reader closes, so Update does not go on decoding from a closed file.
  playing_ = false;
  State().reader.Close();
  CloseDialog(&Object());
  PlayButtonSound();
}

// ---- The sharing screen --------------------------------------------------------------------

void RecordShare::Describe(TypeBuilder<RecordShare>& t) {
  t.Field("textTitle", &RecordShare::textTitle)
      .Field("textNote", &RecordShare::textNote)
      .Field("textPath", &RecordShare::textPath)
      .Field("textButtonCopy", &RecordShare::textButtonCopy)
      .Field("textButtonClose", &RecordShare::textButtonClose)
      .Operation("ButtonCopyPathClick", &RecordShare::ButtonCopyPathClick)
      .Operation("ButtonCloseClick", &RecordShare::ButtonCloseClick);
}

void RecordShare::Show(const std::string& path) {
  // Whole, so it can be pasted anywhere (the data folder may be relative).
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(path, ec);
  // Under "/game", "./clips/a.avi" becomes "/game/clips/a.avi". If the absolute form cannot be
  // made, the path is kept as it was given.
  path_ = ec ? path : whole.lexically_normal().string();
  Label(textTitle, AllLanguages::menuUpVideo);
  Label(textNote, AllLanguages::recordSavedAt, LangFont::kB);
  // A path is the file system's text, not the player's language: the Latin
  // face of the chain draws it in every language.
  if (UiText* text = textPath.Get()) SetLangText(text, path, LangFont::kB);
  Label(textButtonCopy, AllLanguages::recordCopyPath);
  Label(textButtonClose, AllLanguages::recordClose);
  OpenDialog(&Object());
}

void RecordShare::ButtonCopyPathClick() {
  PlayButtonSound();
  Clipboard* clipboard = GetEngine().GetService<Clipboard>();
  // The note changes to "copied" only after the clipboard has taken the text; otherwise it goes on
  // telling where the clip was saved.
  if (!clipboard || path_.empty() || !clipboard->SetText(path_)) return;
  Label(textNote, AllLanguages::recordCopied, LangFont::kB);
}

void RecordShare::ButtonCloseClick() {
  CloseDialog(&Object());
  PlayButtonSound();
  // Whatever the player did with the file, the hand-over is over.
  if (auto* platform = GetEngine().GetService<ScreenRecorder>()) platform->ShareClosed();
}

// ---- The record bar --------------------------------------------------------------------------

void RecordMenu::Describe(TypeBuilder<RecordMenu>& t) {
  t.Field("rateBox", &RecordMenu::rateBox)
      .Field("playerBox", &RecordMenu::playerBox)
      .Field("shareBox", &RecordMenu::shareBox)
      .Field("buttonRecord", &RecordMenu::buttonRecord)
      .Field("buttonStop", &RecordMenu::buttonStop)
      .Field("buttonPlay", &RecordMenu::buttonPlay)
      .Field("buttonShare", &RecordMenu::buttonShare)
      .Field("buttonRate", &RecordMenu::buttonRate)
      .Field("imgRecordIcon", &RecordMenu::imgRecordIcon)
      .Field("textRecord", &RecordMenu::textRecord)
      .Field("textStop", &RecordMenu::textStop)
      .Field("textPlay", &RecordMenu::textPlay)
      .Field("textShare", &RecordMenu::textShare)
      .Field("textRate", &RecordMenu::textRate)
      .Operation("ButtonRecordClick", &RecordMenu::ButtonRecordClick)
      .Operation("ButtonStopClick", &RecordMenu::ButtonStopClick)
      .Operation("ButtonPlayClick", &RecordMenu::ButtonPlayClick)
      .Operation("ButtonShareClick", &RecordMenu::ButtonShareClick)
      .Operation("ButtonRateClick", &RecordMenu::ButtonRateClick);
}

void RecordMenu::OnCreate() { Instance = this; }

void RecordMenu::OnDestroy() {
  // Another bar may have taken Instance since, so only this bar's own entry is cleared.
  if (Instance == this) Instance = nullptr;
}

void RecordMenu::Start() { ChangeAllLanguage(); }

// The page may come into the scene after the bar: handed over once it is there.
void RecordMenu::Publish(PageMainGame& page) {
  // Makes the hand-over a single one: Update does not call this again for the life of the bar.
  published_ = true;
  // Only references the page lacks are filled in, so those set on the page itself win.
  if (!page.rateBox.Get()) page.rateBox = rateBox;
  if (!page.imgRecordIcon.Get()) page.imgRecordIcon = imgRecordIcon;
}

void RecordMenu::ChangeAllLanguage() {
  // Forgets the status the record label was written for, so the next Update writes it again in the
  // new language. That label depends on the status and is therefore not set here.
  labelledStatus_ = -1;
  Label(textStop, AllLanguages::recordStop);
  Label(textPlay, AllLanguages::recordPlayClip);
  Label(textShare, AllLanguages::menuUpVideo);
  Label(textRate, AllLanguages::menuButtonRate);
}

RecordPlayer* RecordMenu::Player() const {
  GameObject* box = playerBox.Get();
  return box ? box->GetComponent<RecordPlayer>() : nullptr;
}

RecordShare* RecordMenu::Share() const {
  GameObject* box = shareBox.Get();
  return box ? box->GetComponent<RecordShare>() : nullptr;
}

void RecordMenu::Update() {
  PageMainGame* page = Page();
  if (page && !published_) Publish(*page);
  const Recorder* recorder = Recorder::Instance;
  const bool ready = recorder && recorder->isEnable;
  // Either of the bar's own screens, once open, takes the menu buttons away, since menu below
  // requires that neither is shown.
  const bool ownScreen = Shown(playerBox) || Shown(shareBox);
  const bool menu = page && Modules::statusGame == StatusGame::menu &&
                    Shown(page->containUIMenu) && Shown(page->containMainGame) &&
                    page->CheckNoMessageShow() && !ownScreen;
  const bool play = page && Modules::statusGame == StatusGame::play && !Modules::startViewOnline &&
                    page->CheckNoMessageShow();
  // Without a page the status counts as 0, the same as no recording in progress.
  const int status = page ? page->statusRecord : 0;
  const auto* platform = GetEngine().GetService<ScreenRecorder>();
  // An earlier clip does not count while the status is other than 0, so play and share stay hidden
  // until the recording has ended.
  const bool clip = ready && status == 0 && platform && !platform->LastClipPath().empty();
  Show(buttonRecord, ready && (menu || play));
  // Unlike the record button, stop also needs a recording under way. At status 1 both show, and
  // the record button is labelled as pause.
  Show(buttonStop, ready && status != 0 && (menu || play));
  Show(buttonPlay, menu && clip);
  Show(buttonShare, menu && clip);
  Show(buttonRate, menu);
  // The label is written only when the status changes, not on each frame.
  if (status != labelledStatus_) {
    labelledStatus_ = status;
    Label(textRecord, status == 1 ? AllLanguages::recordPause : AllLanguages::recordStart);
  }
}

void RecordMenu::ButtonRecordClick() {
  if (PageMainGame* page = Page()) page->ButtonRecord();
}

void RecordMenu::ButtonStopClick() {
  if (PageMainGame* page = Page()) page->ButtonStopRecord();
}

void RecordMenu::ButtonPlayClick() {
  if (Recorder* recorder = Recorder::Instance) recorder->PlayRecord();
}

void RecordMenu::ButtonShareClick() {
  if (PageMainGame* page = Page()) page->ButtonUploadVideo(buttonShare.Get());
}

void RecordMenu::ButtonRateClick() {
  if (PageMainGame* page = Page()) page->ButtonRateClick();
}

}  // namespace md
