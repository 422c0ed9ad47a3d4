#include "platform/render/texture.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cmath>

namespace md {

// GL names belong to the context; once the window (and its context) is gone
// there is nothing left to free, and calling GL would fault.
bool RenderContextAlive() {
  return SDL_GL_GetCurrentContext() != nullptr;
}

TextureRef Texture::FromImage(Image image, bool smooth, bool repeat) {
  TextureRef t(new Texture());
  t->width_ = image.width;
  t->height_ = image.height;
  t->image_ = std::move(image);
  t->smooth_ = smooth;
  t->repeat_ = repeat;
  return t;
}

TextureRef Texture::Wrap(unsigned glId, int width, int height) {
  TextureRef t(new Texture());
  t->id_ = glId;
  t->width_ = width;
  t->height_ = height;
  t->owned_ = false;
  t->dirty_ = false;
  return t;
}

Texture::~Texture() {
  if (owned_ && id_ && RenderContextAlive()) glDeleteTextures(1, &id_);
}

void Texture::SetPixels(const Image& image) {
  if (!owned_) return;
  image_ = image;
  width_ = image.width;
  height_ = image.height;
  dirty_ = true;
}

unsigned Texture::GlId() const {
  if (!dirty_ || !owned_) return id_;
  dirty_ = false;
  if (image_.Empty()) return id_;
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows are stored from the top; GL counts from the bottom, so v = 0 is the
  // top row, which is what sprites and model UVs expect.
  GLenum format = image_.channels == 3 ? GL_RGB : GL_RGBA;
  glTexImage2D(GL_TEXTURE_2D, 0, image_.channels == 3 ? GL_RGB8 : GL_RGBA8, image_.width,
               image_.height, 0, format, GL_UNSIGNED_BYTE, image_.pixels.data());
  GLint wrap = repeat_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  if (smooth_ && repeat_) {
    glGenerateMipmap(GL_TEXTURE_2D);
    // Nearest mip level: trilinear filtering doubles the texture cost on a
    // software renderer for a difference nobody sees in these patterns.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  } else {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, smooth_ ? GL_LINEAR : GL_NEAREST);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth_ ? GL_LINEAR : GL_NEAREST);
  return id_;
}

Vec4 Sprite::UvRect() const {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  return {static_cast<float>(x) / w, static_cast<float>(y) / h, static_cast<float>(x + width) / w,
          static_cast<float>(y + height) / h};
}

bool MakeSprite(const TextureRef& texture, int x, int y, int width, int height, Sprite* out,
                std::string* error) {
  if (!texture) return *error = "a sprite needs a texture", false;
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > texture->Width() ||
      y + height > texture->Height()) {
    *error = "sprite region " + std::to_string(x) + "," + std::to_string(y) + " " +
             std::to_string(width) + "x" + std::to_string(height) + " leaves the " +
             std::to_string(texture->Width()) + "x" + std::to_string(texture->Height()) +
             " texture";
    return false;
  }
  *out = Sprite{texture, x, y, width, height, {0.5f, 0.5f}};
  return true;
}

TextureRef MakeGeneratedTexture(const std::string& name) {
  const int n = 64;
  Image img;
  img.Resize(n, n, 4);
  uint32_t seed = 12345;
  auto noise = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
  };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float v = 1;
      if (name == "stripes") {
        v = ((x + y) / (n / 4)) % 2 == 0 ? 1.0f : 0.16f;
      } else if (name == "checker") {
        v = ((x / (n / 2)) + (y / (n / 2))) % 2 == 0 ? 1.0f : 0.8f;
      } else if (name == "grain") {
        v = 0.9f + 0.1f * noise();
      } else if (name == "bricks") {
        int row = y / 8, off = (row % 2) * 8;
        bool mortar = y % 8 == 0 || (x + off) % 16 == 0;
        v = mortar ? 0.72f : 0.95f + 0.05f * noise();
      } else if (name == "windows") {
        // One pane per tile; see-through where the decal colour shows, with
        // a faint diagonal glint.
        bool pane = x >= 14 && x < 50 && y >= 12 && y < 50;
        uint8_t* p = img.Pixel(x, y);
        bool glint = pane && (x - y + 64) % 64 > 40 && (x - y + 64) % 64 < 48;
        p[0] = p[1] = p[2] = 255;
        p[3] = pane ? (glint ? 70 : 0) : 255;
        if (!pane && (y == 50 || y == 51)) p[0] = p[1] = p[2] = 200;  // sill
        continue;
      } else {
        return nullptr;
      }
      uint8_t* p = img.Pixel(x, y);
      auto b = static_cast<uint8_t>(std::lround(v * 255));
      p[0] = p[1] = p[2] = b;
      p[3] = 255;
    }
  return Texture::FromImage(std::move(img), true, true);
}

}  // namespace md
