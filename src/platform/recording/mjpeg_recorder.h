// Films the game into MJPEG clips: the caller hands over frames at the pace
// it wants (the game's recorder reads the view back at 15 fps), a worker
// thread encodes each to JPEG and appends it, so the frame loop never waits
// on the encoder. A frame that arrives while the worker is still busy with
// the previous one is dropped: a late frame is worth less than a steady game.
//
// A clip grows as "<name>.avi.part" and becomes "<name>.avi" only when it is
// stopped and complete, so a crash never leaves a broken clip under a
// playable name. At the size cap the clip stops taking frames and stays
// valid; only the newest clips are kept.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/recording/avi_writer.h"
#include "platform/render/image.h"

namespace md {

struct RecordingLimits {
  uint64_t maxBytes = 64ull * 1024 * 1024;  // recordingMaxBytes
  int keepNewest = 3;
  int quality = 70;
  int fps = 15;
};

class MjpegRecorder {
 public:
  explicit MjpegRecorder(std::string folder, RecordingLimits limits = {});
  ~MjpegRecorder();  // stops and completes a clip still going
  MjpegRecorder(const MjpegRecorder&) = delete;
  MjpegRecorder& operator=(const MjpegRecorder&) = delete;

  // Starts "<folder>/<name>.avi.part" for frames of width×height (RGB or RGBA).
  bool Start(int width, int height, std::string_view name, std::string* error);
  // False when the frame was not taken: not recording, the cap reached, a
  // size other than the clip's, or the worker still busy (a dropped frame).
  bool OfferFrame(const Image& frame);
  // Completes the clip (index, header, final name) and prunes old clips.
  bool Stop(std::string* error);

  bool IsRecording() const { return recording_; }
  bool ReachedCap() const { return capReached_; }
  int FramesWritten() const { return framesWritten_; }
  int FramesDropped() const { return framesDropped_; }
  uint64_t BytesWritten() const { return bytesWritten_; }
  // The last completed clip's path (empty before the first).
  const std::string& LastClip() const { return lastClip_; }

 private:
  void Work();
  void Prune(const std::string& keep);

  const std::string folder_;
  const RecordingLimits limits_;
  int width_ = 0, height_ = 0;
  std::string partPath_, clipPath_, lastClip_;
  bool recording_ = false;

  // Shared with the worker under mutex_.
  std::mutex mutex_;
  std::condition_variable wake_;
  Image pending_;
  bool hasPending_ = false;
  bool busy_ = false;
  bool stopping_ = false;
  std::string workerError_;

  AviWriter writer_;  // the worker's while recording
  std::thread worker_;
  std::atomic<bool> capReached_{false};
  std::atomic<int> framesWritten_{0};
  std::atomic<int> framesDropped_{0};
  std::atomic<uint64_t> bytesWritten_{0};
};

}  // namespace md
