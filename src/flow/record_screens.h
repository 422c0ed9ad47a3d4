// The game's own screens around a filmed run: the clip viewer that plays the
// last clip back frame by frame, the sharing screen that says where the clip
// is (with its metadata beside it) and copies that path, and the menu's
// record bar that starts, pauses, resumes and stops filming, offers the last
// clip and the rate dialog.
//
// The bar shows its recording buttons only while the recorder can film (it
// becomes ready once a frame is drawn, so never without drawing), and shows
// nothing while a dialog is up or a page other than the menu or the run is.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "localisation/language_listener.h"
#include "platform/engine/component.h"
#include "platform/recording/avi_reader.h"
#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace md {

class UiPicture;
class UiText;

// PlayRecord's viewer: a dialog with the clip's picture, a progress bar and
// replay and close buttons. Frames are decoded one at a time as they come
// due, at the clip's own rate on unscaled time.
class RecordPlayer : public Component {
  MD_COMPONENT(RecordPlayer)

 public:
  ComponentRef<UiPicture> picture, progress;  // progress: a horizontal fill
  ComponentRef<UiText> textTitle, textButtonReplay, textButtonClose;

  static void Describe(TypeBuilder<RecordPlayer>& t);
  // Opens the dialog on `path` from its first frame; false (and nothing
  // shown) when the clip cannot be read.
  bool Show(const std::string& path);
  void ButtonReplayClick();
  void ButtonCloseClick();
  void Update() override;

  int FramesShown() const { return shown_; }
  bool Playing() const { return playing_; }

 private:
  // The open clip and its picture: made on first use, never copied (a copy
  // of the template is a viewer with nothing open).
  struct Playback {
    AviReader reader;
    Image frame;
    TextureRef texture;
  };
  struct PlaybackSlot {
    PlaybackSlot() = default;
    PlaybackSlot(const PlaybackSlot&) {}
    PlaybackSlot& operator=(const PlaybackSlot&) { return *this; }
    std::unique_ptr<Playback> state;
  };
  Playback& State();
  bool ShowFrame(int i);
  void SetTexts();

  PlaybackSlot playback_;
  int next_ = 0;     // the frame that comes due next
  int shown_ = 0;    // frames put on screen since the clip was opened
  double elapsed_ = 0;
  bool playing_ = false;
};

// ShareRecord's screen: the clip's name, where it is on disk, "Copy path",
// and the close that completes the hand-over.
class RecordShare : public Component {
  MD_COMPONENT(RecordShare)

 public:
  ComponentRef<UiText> textTitle, textNote, textPath, textButtonCopy, textButtonClose;

  static void Describe(TypeBuilder<RecordShare>& t);
  void Show(const std::string& path);
  void ButtonCopyPathClick();
  void ButtonCloseClick();

  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The record bar, and the owner of the rate dialog and the two screens
// above: it hands the rate dialog to the main page when the page has none
// of its own.
class RecordMenu : public Component, public LanguageListener {
  MD_COMPONENT(RecordMenu)

 public:
  ObjectRef rateBox, playerBox, shareBox;
  ObjectRef buttonRecord, buttonStop, buttonPlay, buttonShare, buttonRate;
  ObjectRef imgRecordIcon;  // a picture: coloured while filming
  ComponentRef<UiText> textRecord, textStop, textPlay, textShare, textRate;

  // The bar of the current scene (set while it exists).
  static inline RecordMenu* Instance = nullptr;

  static void Describe(TypeBuilder<RecordMenu>& t);
  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;
  void ChangeAllLanguage() override;

  void ButtonRecordClick();
  void ButtonStopClick();
  void ButtonPlayClick();
  void ButtonShareClick();
  void ButtonRateClick();

  RecordPlayer* Player() const;
  RecordShare* Share() const;

 private:
  void Publish(class PageMainGame& page);
  int labelledStatus_ = -1;  // the record state the record label shows
  bool published_ = false;
};

}  // namespace md
