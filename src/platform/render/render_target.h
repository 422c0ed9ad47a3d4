// An offscreen picture a camera draws into (the race's 60x80 live view, a
// model shown on a page), with its colour readable as a texture or as pixels.
#pragma once

#include <memory>
#include <string>

#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace md {

class RenderTarget {
 public:
  // Needs a current GL context; null with `error` set when the driver refuses.
  static std::shared_ptr<RenderTarget> Create(int width, int height, std::string* error);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  unsigned Framebuffer() const { return fbo_; }
  // The colour as a texture (for a UI picture or a sprite). Rows are stored
  // bottom-up, as GL draws them.
  const TextureRef& ColorTexture() const { return texture_; }

  // Reads a rectangle (x, y from the top-left) into `out` with `channels` (3 or
  // 4), rows from the top; `out`'s buffer is reused.
  bool ReadPixels(int x, int y, int width, int height, Image* out, std::string* error,
                  int channels = 3) const;
  bool ReadPixels(Image* out, std::string* error, int channels = 3) const {
    return ReadPixels(0, 0, width_, height_, out, error, channels);
  }

 private:
  RenderTarget() = default;
  int width_ = 0, height_ = 0;
  unsigned fbo_ = 0, color_ = 0, depth_ = 0;
  TextureRef texture_;
};

// Reads a rectangle of the bound framebuffer (rows from the top) into `out`.
// `framebufferHeight` turns GL's bottom-up rows around.
bool ReadFramebuffer(unsigned framebuffer, int framebufferHeight, int x, int y, int width,
                     int height, Image* out, int channels, std::string* error);

}  // namespace md
