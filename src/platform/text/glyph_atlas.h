// Rasterised glyphs packed into one coverage texture (one byte per pixel).
// The atlas lives in memory; whoever draws uploads the rows that changed.
// When it fills up it starts again empty and bumps its generation, so
// anything that kept positions in it knows to look them up again.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/text/font.h"

namespace md {

struct AtlasGlyph {
  int x = 0, y = 0, width = 0, height = 0;  // in the atlas, rows from the top
  int left = 0, top = 0;  // bitmap offset from the pen: right, and up to its top row
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int size = 2048);

  // The glyph at a pixel size, rasterising it on first use. An empty glyph
  // (a space) has a zero size.
  const AtlasGlyph& Get(const FontFace& face, uint32_t glyph, int pixelSize);

  int Size() const { return size_; }
  const std::vector<uint8_t>& Pixels() const { return pixels_; }
  uint32_t Generation() const { return generation_; }
  // Rows [first, end) changed since the last TakeDirtyRows (end <= first: none).
  void TakeDirtyRows(int* first, int* end);
  size_t GlyphCount() const { return glyphs_.size(); }
  // Number of rasterisations so far (a steady frame makes none).
  int64_t RasterCount() const { return rasterCount_; }

 private:
  bool Place(int w, int h, int* x, int* y);
  void Reset();

  int size_;
  std::vector<uint8_t> pixels_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  int dirtyFirst_ = 0, dirtyEnd_ = 0;
  uint32_t generation_ = 1;
  int64_t rasterCount_ = 0;
};

}  // namespace md
