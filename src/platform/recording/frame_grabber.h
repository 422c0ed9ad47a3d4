// Takes the drawn frame back from GL at half size without stalling the frame:
// the frame is scaled down on the GPU side into a small target and read into
// one of two pixel buffers; the pixels come out of the other buffer, filled a
// grab earlier, so the driver never has to finish drawing before the read
// returns. Needs the GL context current on the calling thread.
#pragma once

#include <memory>
#include <string>

#include "platform/render/image.h"

namespace md {

class RenderTarget;

class FrameGrabber {
 public:
  FrameGrabber();
  ~FrameGrabber();
  FrameGrabber(const FrameGrabber&) = delete;
  FrameGrabber& operator=(const FrameGrabber&) = delete;

  // Starts reading the current back buffer (`width`×`height` pixels) and
  // hands out the previous grab's picture, half the size, RGBA, rows from the top.
  // False until a previous grab exists (the first call) or when GL refuses.
  bool Grab(int width, int height, Image* out, std::string* error);
  // Forgets the grab in flight (a new clip starts from a clean pair).
  void Reset() { inFlight_ = false; }

 private:
  bool Prepare(int halfWidth, int halfHeight, std::string* error);

  std::shared_ptr<RenderTarget> half_;
  unsigned buffers_[2] = {0, 0};
  int next_ = 0;
  bool inFlight_ = false;
  int width_ = 0, height_ = 0;  // of the half-size picture
};

}  // namespace md
