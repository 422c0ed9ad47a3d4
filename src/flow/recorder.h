// The game's side of filming a run: the rules of when the screen recorder
// may be called (never before it reports itself ready) and what a shared
// clip says about itself. The main page starts, pauses, resumes and stops it
// around a run; the platform's ScreenRecorder does the filming.
#pragma once

#include "platform/engine/component.h"

namespace md {

class ScreenRecorder;

class Recorder : public Component {
  MD_COMPONENT(Recorder)

 public:
  // The recorder of the current scene (set when it is created, cleared when
  // it goes).
  static inline Recorder* Instance = nullptr;

  bool isEnable = false;          // state: the platform can record
  bool isAvailableVideo = false;  // state: a clip was started and not yet uploaded

  static void Describe(TypeBuilder<Recorder>& t) {
    t.Operation("StartRecord", &Recorder::StartRecordOp)
        .Operation("StopRecord", &Recorder::StopRecordOp)
        .Operation("PlayRecord", &Recorder::PlayRecordOp)
        .Operation("ShareRecord", &Recorder::ShareRecordOp);
  }

  void OnCreate() override;
  void OnDestroy() override;

  bool StartRecord();
  bool StopRecord();
  bool PauseRecord();
  bool ResumeRecord();
  bool TakeThumbnail();
  bool PlayRecord();
  bool ShareRecord();

 private:
  void StartRecordOp() { StartRecord(); }
  void StopRecordOp() { StopRecord(); }
  void PlayRecordOp() { PlayRecord(); }
  void ShareRecordOp() { ShareRecord(); }
  ScreenRecorder* Platform() const;
};

// The rate dialog: its texts, and the button that opens the store page
// through the server's redirect and remembers that the player went.
class MessageRate : public Component {
  MD_COMPONENT(MessageRate)

 public:
  ComponentRef<class UiText> textTitle, textNote, textButton;

  static void Describe(TypeBuilder<MessageRate>& t);
  void StartShowMessage();
  void ButtonRateClick();
  void ButtonCloseClick();
};

}  // namespace md
