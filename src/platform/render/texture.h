// Textures: a picture in memory that is sent to the GPU on first use, or the
// colour of a render target. Sprites name a region of a texture.
#pragma once

#include <memory>
#include <string>

#include "platform/engine/math.h"
#include "platform/render/image.h"

namespace md {

class Texture;
using TextureRef = std::shared_ptr<Texture>;

class Texture {
 public:
  // `repeat` tiles the texture across faces; `smooth` filters (and mipmaps).
  static TextureRef FromImage(Image image, bool smooth = true, bool repeat = true);
  // Wraps a GL texture owned by someone else (a render target).
  static TextureRef Wrap(unsigned glId, int width, int height);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }
  const Image& Pixels() const { return image_; }
  // Replaces the pixels; the GPU copy follows on next use (a received live
  // picture is updated this way ten times a second).
  void SetPixels(const Image& image);
  // The GL texture name, uploading first when needed: needs a current context.
  unsigned GlId() const;

 private:
  Texture() = default;
  Image image_;
  int width_ = 0, height_ = 0;
  bool smooth_ = true, repeat_ = true, owned_ = true;
  mutable unsigned id_ = 0;
  mutable bool dirty_ = true;
};

// A region of a texture in pixels, rows counted from the top.
struct Sprite {
  TextureRef texture;
  int x = 0, y = 0, width = 0, height = 0;
  Vec2 pivot{0.5f, 0.5f};
  // (u0, v0, u1, v1) with v counted from the top of the texture.
  Vec4 UvRect() const;
};

// Fails (with a message) when the region is empty or leaves the texture.
bool MakeSprite(const TextureRef& texture, int x, int y, int width, int height, Sprite* out,
                std::string* error);

// Pictures the renderer makes itself rather than load: "stripes" (diagonal
// warning bands), "checker", "grain" (a faint noise for ground), "bricks",
// "windows" (a pane per tile, see-through for the material's "_DecalColor").
// Null for an unknown name.
TextureRef MakeGeneratedTexture(const std::string& name);

// Whether a GL context is current: GPU objects freed after the window has
// gone have nothing to free.
bool RenderContextAlive();

}  // namespace md
