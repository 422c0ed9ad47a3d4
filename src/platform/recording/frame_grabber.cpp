/*
 * Reads the back buffer through a half-size target and two pixel buffers that swap roles on each
 * completed grab. Prepare sizes the target and buffers, Grab starts a read into buffers_[next_]
 * and maps the other one, and inFlight_ tells whether that other one holds a usable picture. The
 * picture handed out is therefore one grab old.
 */
#include "platform/recording/frame_grabber.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

#include "platform/render/render_target.h"

namespace md {

FrameGrabber::FrameGrabber() = default;

// glGenBuffers fills both names together, so testing the first is enough; the GL context must
// still be current here.
FrameGrabber::~FrameGrabber() {
  if (buffers_[0]) glDeleteBuffers(2, buffers_);
}

bool FrameGrabber::Prepare(int halfWidth, int halfHeight, std::string* error) {
  if (half_ && width_ == halfWidth && height_ == halfHeight) return true;
  half_ = RenderTarget::Create(halfWidth, halfHeight, error);
  if (!half_) return false;
  if (!buffers_[0]) glGenBuffers(2, buffers_);
  // Four bytes a pixel, rows unpadded: a 1280×720 screen gives 640×360×4 = 921600 bytes.
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(halfWidth) * halfHeight * 4;
  for (unsigned buffer : buffers_) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
    glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  width_ = halfWidth;
  height_ = halfHeight;
  // The new storage holds no picture yet, so the next grab must not map it.
  inFlight_ = false;
  return glGetError() == GL_NO_ERROR || (*error = "the driver refused the read-back buffers", false);
}

bool FrameGrabber::Grab(int width, int height, Image* out, std::string* error) {
  const int halfWidth = std::max(width / 2, 1), halfHeight = std::max(height / 2, 1);
  if (!Prepare(halfWidth, halfHeight, error)) return false;
  GLint previousRead = 0, previousDraw = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previousRead);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previousDraw);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, half_->Framebuffer());
  glBlitFramebuffer(0, 0, width, height, 0, 0, halfWidth, halfHeight, GL_COLOR_BUFFER_BIT,
                    GL_LINEAR);

  // Start this frame's read into one buffer...
  glBindFramebuffer(GL_READ_FRAMEBUFFER, half_->Framebuffer());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // With a pack buffer bound, the null pointer passed to glReadPixels is an offset of zero into
  // that buffer, not a memory address.
  glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next_]);
  // RGBA: the layout drivers keep, so the read is a copy and not a
  // conversion pixel by pixel (the software renderer's RGB path is several
  // times slower).
  glReadPixels(0, 0, halfWidth, halfHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previousRead));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(previousDraw));

  // ...and take the previous frame out of the other.
  bool handed = false;
  // The first grab, or the first after Reset, only starts a read: it returns false and leaves the
  // error untouched, which is how the caller tells waiting from failure.
  if (inFlight_) {
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[1 - next_]);
    const auto* pixels = static_cast<const uint8_t*>(glMapBufferRange(
        GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(halfWidth) * halfHeight * 4,
        GL_MAP_READ_BIT));
    if (pixels) {
      out->Resize(halfWidth, halfHeight, 4);
      const size_t row = static_cast<size_t>(halfWidth) * 4;
      for (int r = 0; r < halfHeight; ++r)  // GL's rows are bottom-up
        std::memcpy(out->pixels.data() + static_cast<size_t>(r) * row,
                    pixels + static_cast<size_t>(halfHeight - 1 - r) * row, row);
      // The buffer has to be unmapped before the next grab reads into it.
      glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
      handed = true;
    }
  }
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  next_ = 1 - next_;
  inFlight_ = true;
  if (glGetError() != GL_NO_ERROR) {
    *error = "the driver refused the read-back";
    // Whatever that read left behind is not to be handed out, so the next grab starts afresh.
    inFlight_ = false;
    return false;
  }
  return handed;
}

}  // namespace md
