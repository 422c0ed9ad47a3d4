/*
 * Builds a framebuffer with a colour texture and a joint depth and stencil buffer, and copies
 * framebuffer pixels back into an image. A target owns its three GL objects and frees them only
 * while a context is current. Its reads go through ReadFramebuffer, which also takes 0 for the
 * default framebuffer.
 */
#include "platform/render/render_target.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>

namespace md {

std::shared_ptr<RenderTarget> RenderTarget::Create(int width, int height, std::string* error) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
    *error = "render target size " + std::to_string(width) + "x" + std::to_string(height) +
             " is out of range";
    return nullptr;
  }
  std::shared_ptr<RenderTarget> t(new RenderTarget());
  t->width_ = width;
  t->height_ = height;
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenTextures(1, &t->color_);
  glBindTexture(GL_TEXTURE_2D, t->color_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // Only level 0 exists, and GL's default minifying filter expects mipmaps, so without this the
  // texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t->depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, t->depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glGenFramebuffers(1, &t->fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, t->fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->color_, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                            t->depth_);
  // The check looks at the bound framebuffer, so it has to run before the earlier binding comes
  // back.
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    *error = "the driver refused a render target (status " + std::to_string(status) + ")";
    return nullptr;  // the destructor frees what was made
  }
  // The wrapper does not own the GL name, so holding the texture does not keep the picture alive:
  // the target must outlive its use.
  t->texture_ = Texture::Wrap(t->color_, width, height);
  return t;
}

RenderTarget::~RenderTarget() {
  if (!RenderContextAlive()) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  if (color_) glDeleteTextures(1, &color_);
}

bool RenderTarget::ReadPixels(int x, int y, int width, int height, Image* out, std::string* error,
                              int channels) const {
  if (x + width > width_) return *error = "read-back leaves the render target", false;
  return ReadFramebuffer(fbo_, height_, x, y, width, height, out, channels, error);
}

bool ReadFramebuffer(unsigned framebuffer, int framebufferHeight, int x, int y, int width,
                     int height, Image* out, int channels, std::string* error) {
  if (channels != 3 && channels != 4) return *error = "read-back needs 3 or 4 channels", false;
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || y + height > framebufferHeight)
    return *error = "read-back rectangle is empty or leaves the picture", false;
  GLint previous = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  if (framebuffer == 0) glReadBuffer(GL_BACK);
  out->Resize(width, height, channels);
  // Rows are packed tight: with GL's default alignment of 4, a row of 5 RGB pixels would take 16
  // bytes instead of 15 and skew the picture.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // GL wants the rectangle's lowest row: in a picture 80 high, y 10 and height 20 start at GL row
  // 50.
  glReadPixels(x, framebufferHeight - y - height, width, height, channels == 3 ? GL_RGB : GL_RGBA,
               GL_UNSIGNED_BYTE, out->pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
  // GL hands rows bottom-up; pictures here read from the top.
  size_t row = static_cast<size_t>(width) * channels;
  // An odd height leaves its middle row in place: of 5 rows, 0 swaps with 4 and 1 with 3.
  for (int r = 0; r < height / 2; ++r) {
    uint8_t* a = out->pixels.data() + static_cast<size_t>(r) * row;
    uint8_t* b = out->pixels.data() + static_cast<size_t>(height - 1 - r) * row;
    std::swap_ranges(a, a + row, b);
  }
  return glGetError() == GL_NO_ERROR || (*error = "the driver refused the read-back", false);
}

}  // namespace md
