// The UI's own OpenGL 3.3 pipeline: one shader that draws pictures, glyph
// coverage from the atlas and plain colours, one streamed vertex buffer, and
// a draw call per batch (a batch ends where the picture texture or the clip
// changes). It leaves the GL state as it found it for the 3D renderer.
#pragma once

#include <cstddef>
#include <vector>

#include "platform/text/glyph_atlas.h"
#include "platform/ui/ui_graphic.h"

namespace md {

class UiGlRenderer {
 public:
  UiGlRenderer();  // needs a current GL 3.3 context
  ~UiGlRenderer();
  UiGlRenderer(const UiGlRenderer&) = delete;
  UiGlRenderer& operator=(const UiGlRenderer&) = delete;

  // Draws the frame's quads; returns the number of draw calls.
  int Draw(const std::vector<UiVertex>& vertices, const std::vector<UiBatch>& batches,
           GlyphAtlas& atlas, int screenWidth, int screenHeight);

 private:
  void UploadAtlas(GlyphAtlas& atlas);
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0;
  unsigned atlasTexture_ = 0, whiteTexture_ = 0;
  int screenLoc_ = -1;
  size_t vboCapacity_ = 0, quadCapacity_ = 0;
  uint32_t atlasGeneration_ = 0;
  bool ok_ = false;
};

}  // namespace md
