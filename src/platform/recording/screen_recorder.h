// The screen recorder the game films runs with, and shares clips through.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace md {

class ScreenRecorder {
 public:
  virtual ~ScreenRecorder() = default;
  // True once recording is possible; every operation below returns false and
  // does nothing until then.
  virtual bool IsReady() const = 0;
  virtual bool StartRecord() = 0;
  virtual bool StopRecord() = 0;
  virtual bool PauseRecord() = 0;
  virtual bool ResumeRecord() = 0;
  virtual bool TakeThumbnail() = 0;
  virtual bool PlayRecord() = 0;
  // Opens sharing of the last clip with its metadata.
  virtual bool ShareRecord(std::string_view name, float score) = 0;
  // The last finished clip's file (empty when there is none): what the
  // game's viewer plays and its sharing screen shows.
  virtual std::string LastClipPath() const { return {}; }
  // The sharing screen was closed: the clip counts as handed over, and the
  // upload notification follows.
  virtual void ShareClosed() {}

  // Notifications: readiness (with its flag) and a finished upload (video id).
  std::function<void(bool ready)> onReady;
  std::function<void(const std::string& videoId)> onUploadCompleted;
};

// Never ready, so the recording buttons show their disabled state and nothing
// pretends to film.
class StandInRecorder : public ScreenRecorder {
 public:
  bool IsReady() const override { return false; }
  bool StartRecord() override { return false; }
  bool StopRecord() override { return false; }
  bool PauseRecord() override { return false; }
  bool ResumeRecord() override { return false; }
  bool TakeThumbnail() override { return false; }
  bool PlayRecord() override { return false; }
  bool ShareRecord(std::string_view, float) override { return false; }
};

}  // namespace md
