/*
 * Passes frames from the caller's thread to one worker thread per clip through a single slot,
 * pending_. Start opens the writer before the thread exists, OfferFrame fills the slot, Work
 * encodes and appends, and Stop joins the thread before it touches the writer again. That order is
 * what lets writer_ go without a lock. The slot and its flags are guarded by mutex_, while the
 * counters and the cap flag are atomics the caller can read at any time.
 */
#include "platform/recording/mjpeg_recorder.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/engine/log.h"
#include "platform/render/jpeg_codec.h"

namespace md {

namespace fs = std::filesystem;

MjpegRecorder::MjpegRecorder(std::string folder, RecordingLimits limits)
    : folder_(std::move(folder)), limits_(limits) {}

// Stop also joins the worker; destroying a std::thread that is still joinable would end the
// program.
MjpegRecorder::~MjpegRecorder() {
  std::string error;
  if (recording_ && !Stop(&error)) LogWarning("recording: " + error);
}

bool MjpegRecorder::Start(int width, int height, std::string_view name, std::string* error) {
  if (recording_) {
    if (error) *error = "a clip is already being recorded";
    return false;
  }
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) {
    if (error) *error = folder_ + ": cannot create the recordings folder: " + ec.message();
    return false;
  }
  clipPath_ = (fs::path(folder_) / (std::string(name) + ".avi")).string();
  partPath_ = clipPath_ + ".part";
  if (!writer_.Open(partPath_, width, height, limits_.fps, error)) return false;
  width_ = width;
  height_ = height;
  capReached_ = false;
  framesWritten_ = 0;
  framesDropped_ = 0;
  bytesWritten_ = writer_.FinishedBytes();
  // No lock is needed for these resets, since the previous worker was joined and the new one is
  // not yet running.
  hasPending_ = busy_ = stopping_ = false;
  workerError_.clear();
  recording_ = true;
  worker_ = std::thread([this] { Work(); });
  return true;
}

bool MjpegRecorder::OfferFrame(const Image& frame) {
  if (!recording_ || capReached_) return false;
  if (frame.width != width_ || frame.height != height_ ||
      (frame.channels != 3 && frame.channels != 4)) {
    ++framesDropped_;
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // busy_ counts as full too, so at most one frame is ever in the worker's hands and Stop has
    // little to wait for.
    if (busy_ || hasPending_) {
      ++framesDropped_;
      return false;
    }
    // Copies into storage the worker hands back, so a steady clip allocates
    // nothing per frame once both buffers have grown.
    pending_.width = frame.width;
    pending_.height = frame.height;
    pending_.channels = frame.channels;
    pending_.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    hasPending_ = true;
  }
  wake_.notify_one();
  return true;
}

void MjpegRecorder::Work() {
  // Encoding is background work that may drop frames; the game's own
  // threads (and the software renderer's) come first.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
  JpegCodec codec;
  Image working;
  std::vector<uint8_t> jpeg;
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return hasPending_ || stopping_; });
      // A pending frame is checked before stopping_, so one accepted just before Stop is still
      // encoded.
      if (!hasPending_) return;  // stopping with nothing left to write
      // Swapping keeps the lock short and gives the old pixel storage back to pending_ for the
      // next copy.
      std::swap(working, pending_);
      hasPending_ = false;
      busy_ = true;
    }
    std::string error;
    bool ok = codec.Encode(working, limits_.quality, &jpeg, &error);
    // Tests the finished size, index included, before writing. With a 67108864-byte cap, a clip at
    // 67108000 refuses a frame costing 1026; landing exactly on the cap is allowed.
    if (ok && writer_.FinishedBytes() + AviWriter::FrameCost(jpeg.size()) > limits_.maxBytes) {
      capReached_ = true;  // the clip stays valid; Stop completes it
    } else if (ok) {
      ok = writer_.WriteFrame(jpeg.data(), jpeg.size(), &error);
      if (ok) {
        ++framesWritten_;
        bytesWritten_ = writer_.FinishedBytes();
      }
    }
    std::lock_guard<std::mutex> lock(mutex_);
    busy_ = false;
    if (!ok) {
      workerError_ = error;
      capReached_ = true;  // takes no more frames; Stop reports the fault
      return;
    }
  }
}

bool MjpegRecorder::Stop(std::string* error) {
  if (!recording_) {
    if (error) *error = "nothing is being recorded";
    return false;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  // After the join, workerError_ and writer_ belong to this thread, and all the worker's writes
  // are visible.
  worker_.join();
  recording_ = false;
  if (!workerError_.empty()) {
    if (error) *error = workerError_;
    std::error_code ec;
    fs::remove(partPath_, ec);
    return false;
  }
  // A failure here leaves the ".part" file behind; the Prune of a later successful Stop removes
  // it.
  if (!writer_.Finish(error)) return false;
  bytesWritten_ = fs::file_size(partPath_);
  std::error_code ec;
  fs::rename(partPath_, clipPath_, ec);
  if (ec) {
    if (error) *error = clipPath_ + ": cannot name the finished clip: " + ec.message();
    return false;
  }
  lastClip_ = clipPath_;
  // Must follow the rename, because Prune deletes every ".part" in the folder and would take this
  // clip with it.
  Prune(clipPath_);
  return true;
}

// Keeps the newest finished clips (by time written, then name) and removes
// the rest, with any ".part" left by a run that did not stop its clip.
void MjpegRecorder::Prune(const std::string& keep) {
  struct Clip {
    fs::file_time_type when;
    std::string path;
  };
  std::vector<Clip> clips;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_, ec)) {
    const std::string path = entry.path().string();
    const std::string ext = entry.path().extension().string();
    if (ext == ".part") {
      std::error_code removeError;
      fs::remove(entry.path(), removeError);
    } else if (ext == ".avi") {
      std::error_code timeError;
      clips.push_back({entry.last_write_time(timeError), path});
    }
  }
  std::sort(clips.begin(), clips.end(), [&](const Clip& a, const Clip& b) {
    // The clip just finished sorts first whatever its timestamp, and the loop below starts at 1 or
    // later, so it is never removed. With keepNewest at 3 and five clips, those at positions 3 and
    // 4 go.
    if ((a.path == keep) != (b.path == keep)) return a.path == keep;
    if (a.when != b.when) return a.when > b.when;
    return a.path > b.path;
  });
  for (size_t i = static_cast<size_t>(std::max(limits_.keepNewest, 1)); i < clips.size(); ++i) {
    std::error_code removeError;
    fs::remove(clips[i].path, removeError);
  }
}

}  // namespace md
