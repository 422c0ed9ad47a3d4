#include "platform/recording/desktop_recorder.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/log.h"
#include "platform/engine/output_file.h"

namespace md {
namespace {

// `sequence` keeps clips started within one second in their order.
std::string ClipNameFromClock(int sequence) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "clip-%Y%m%d-%H%M%S", &local);
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "-%03d", sequence % 1000);
  return std::string(stamp) + suffix;
}

}  // namespace

DesktopRecorder::DesktopRecorder(std::string folder, RecordingLimits limits,
                                 std::function<std::string()> nameClip)
    : folder_(folder),
      nameClip_(std::move(nameClip)),
      clip_(std::move(folder), limits),
      fps_(limits.fps) {}

DesktopRecorder::~DesktopRecorder() {
  if (clip_.IsRecording()) FinishClip();
}

void DesktopRecorder::Render(Engine& engine) {
  if (width_ <= 0 || height_ <= 0) return;
  if (!ready_) {
    ready_ = true;  // a frame has been drawn: filming is possible from now on
    if (onReady) onReady(true);
  }
  if (!clip_.IsRecording() || paused_) return;
  if (clip_.ReachedCap()) {
    FinishClip();  // the size cap ends the clip cleanly
    return;
  }
  const double now = engine.GetClock().UnscaledTime();
  if (now + 1e-9 < nextGrab_) return;
  // Stay on the 15 fps grid; a long stall restarts it instead of bursting.
  nextGrab_ = now - nextGrab_ > 1.0 ? now + 1.0 / fps_ : nextGrab_ + 1.0 / fps_;
  std::string error;
  if (grabber_.Grab(width_, height_, &frame_, &error)) {
    clip_.OfferFrame(frame_);
  } else if (!error.empty()) {
    LogOnce(LogLevel::kWarning, "recording-grab", "recording: " + error);
  }
}

bool DesktopRecorder::StartRecord() {
  if (!ready_ || clip_.IsRecording()) return false;
  std::string error;
  if (!clip_.Start(width_ / 2 > 0 ? width_ / 2 : 1, height_ / 2 > 0 ? height_ / 2 : 1,
                   nameClip_ ? nameClip_() : ClipNameFromClock(clipsStarted_++), &error)) {
    LogWarning("recording: " + error);
    return false;
  }
  grabber_.Reset();
  paused_ = false;
  nextGrab_ = 0;
  return true;
}

bool DesktopRecorder::FinishClip() {
  std::string error;
  const bool ok = clip_.Stop(&error);  // the worker writes what it holds first
  if (!ok) {
    LogWarning("recording: " + error);
    return false;
  }
  framesDone_ += clip_.FramesWritten();
  bytesDone_ += clip_.BytesWritten();
  lastClip_ = clip_.LastClip();
  return true;
}

bool DesktopRecorder::StopRecord() {
  if (!ready_ || !clip_.IsRecording()) return false;
  paused_ = false;
  return FinishClip();
}

bool DesktopRecorder::PauseRecord() {
  if (!ready_ || !clip_.IsRecording() || paused_) return false;
  paused_ = true;
  return true;
}

bool DesktopRecorder::ResumeRecord() {
  if (!ready_ || !clip_.IsRecording() || !paused_) return false;
  paused_ = false;
  grabber_.Reset();  // the grab in flight is from before the pause
  return true;
}

bool DesktopRecorder::TakeThumbnail() { return ready_ && !frame_.Empty(); }

bool DesktopRecorder::ShareRecord(std::string_view name, float score) {
  if (!ready_ || lastClip_.empty()) return false;
  // The clip's metadata beside it, for the sharing screen and whatever the
  // player does with the file.
  const nlohmann::json meta = {{"name", std::string(name)}, {"score", score},
                               {"clip", lastClip_}};
  std::string error;
  if (!WriteOutputFile(lastClip_ + ".json", meta.dump(1), &error)) {
    LogWarning("recording: " + error);
    return false;
  }
  sharing_ = true;
  return true;
}

void DesktopRecorder::ShareClosed() {
  if (lastClip_.empty() || !sharing_) return;
  sharing_ = false;
  if (onUploadCompleted) onUploadCompleted(std::filesystem::path(lastClip_).stem().string());
}

}  // namespace md
