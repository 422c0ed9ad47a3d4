// The screen recorder of the desktop build: films the drawn game (half size,
// 15 frames a second) into MJPEG clips in the data folder. It becomes ready
// once a frame has been drawn, so a run without drawing never pretends to
// film. Added to the engine after the UI, so a clip shows what the player
// sees; the grab happens before the frame is presented.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "platform/recording/frame_grabber.h"
#include "platform/recording/mjpeg_recorder.h"
#include "platform/recording/screen_recorder.h"

namespace md {

class DesktopRecorder : public ScreenRecorder, public EngineSystem {
 public:
  // `folder` is D/recordings. `nameClip` names each new clip (unique and in
  // time order); the default uses the system clock.
  explicit DesktopRecorder(std::string folder, RecordingLimits limits = {},
                           std::function<std::string()> nameClip = {});
  ~DesktopRecorder() override;

  void SetScreenSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  void Render(Engine& engine) override;

  bool IsReady() const override { return ready_; }
  bool StartRecord() override;
  bool StopRecord() override;
  bool PauseRecord() override;
  bool ResumeRecord() override;
  bool TakeThumbnail() override;
  // The clip viewer and the sharing screen are the game's pages: these say
  // whether there is a finished clip for them.
  bool PlayRecord() override { return ready_ && !lastClip_.empty(); }
  bool ShareRecord(std::string_view name, float score) override;
  std::string LastClipPath() const override { return lastClip_; }
  // A desktop clip is "uploaded" once the player has been shown where it
  // is: the notification carries the clip's file name as its id.
  void ShareClosed() override;

  // Across every clip of this process, for the run report.
  int FramesRecorded() const { return framesDone_ + (clip_.IsRecording() ? clip_.FramesWritten() : 0); }
  uint64_t BytesRecorded() const {
    return bytesDone_ + (clip_.IsRecording() ? clip_.BytesWritten() : 0);
  }
  const std::string& LastClip() const { return lastClip_; }

 private:
  bool FinishClip();

  std::string folder_;
  std::function<std::string()> nameClip_;
  MjpegRecorder clip_;
  FrameGrabber grabber_;
  Image frame_;
  int width_ = 0, height_ = 0;
  int fps_;
  bool ready_ = false;
  bool paused_ = false;
  bool sharing_ = false;      // a sharing screen is open for lastClip_
  bool grabPending_ = false;  // a read started for the clip, not yet handed
  double nextGrab_ = 0;
  int clipsStarted_ = 0;
  int framesDone_ = 0;
  uint64_t bytesDone_ = 0;
  std::string lastClip_;
};

}  // namespace md
