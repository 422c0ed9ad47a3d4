/*
 * Looks glyphs up by face, pixel size and index; a miss is rasterised with FreeType, given room on
 * a shelf and copied into the shared pixel buffer. When no room is left, the whole atlas is
 * emptied and the glyph tried once more, which ends the life of references returned earlier.
 * Copies and resets both mark dirty rows, which the drawing side takes and thereby clears.
 */
#include "platform/text/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace md {

GlyphAtlas::GlyphAtlas(int size) : size_(size) {
  pixels_.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
  dirtyFirst_ = 0;
  dirtyEnd_ = size_;
}

void GlyphAtlas::Reset() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  glyphs_.clear();
  shelfX_ = shelfY_ = 1;
  shelfHeight_ = 0;
  dirtyFirst_ = 0;
  dirtyEnd_ = size_;
  ++generation_;
}

bool GlyphAtlas::Place(int w, int h, int* x, int* y) {
  // Shelves: glyphs of a line of text are similar in height, so a simple
  // shelf packer wastes little and never moves what it placed.
  if (shelfX_ + w + 1 > size_) {
    shelfY_ += shelfHeight_ + 1;
    shelfX_ = 1;
    shelfHeight_ = 0;
  }
  if (shelfY_ + h + 1 > size_ || w + 2 > size_) return false;
  *x = shelfX_;
  *y = shelfY_;
  shelfX_ += w + 1;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

const AtlasGlyph& GlyphAtlas::Get(const FontFace& face, uint32_t glyph, int pixelSize) {
  pixelSize = std::clamp(pixelSize, 1, 512);
  // The glyph index fills the low 32 bits. The clamp to 512 keeps the size within the ten bits
  // below the face id.
  uint64_t key =
      (static_cast<uint64_t>(face.Id()) << 42) | (static_cast<uint64_t>(pixelSize) << 32) | glyph;
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;

  AtlasGlyph out;
  auto ft = static_cast<FT_Face>(face.FtFace());
  ++rasterCount_;
  if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) == 0 &&
      FT_Load_Glyph(ft, glyph, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) == 0 &&
      FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0) {
    const FT_Bitmap& bm = ft->glyph->bitmap;
    int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    out.left = ft->glyph->bitmap_left;
    out.top = ft->glyph->bitmap_top;
    if (w > 0 && h > 0) {
      int x = 0, y = 0;
      if (!Place(w, h, &x, &y)) {
        Reset();
        // A glyph too big even for an empty atlas is stored with zero size, so later calls do not
        // rasterise it and reset again.
        if (!Place(w, h, &x, &y)) return glyphs_[key] = out;
      }
      for (int row = 0; row < h; ++row)
        std::memcpy(&pixels_[static_cast<size_t>(y + row) * static_cast<size_t>(size_) +
                             static_cast<size_t>(x)],
                    bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(w));
      out.x = x;
      out.y = y;
      out.width = w;
      out.height = h;
      // An empty range is replaced, not merged: its 0 start would win the min and mark every row
      // from the top.
      if (dirtyEnd_ <= dirtyFirst_) {
        dirtyFirst_ = y;
        dirtyEnd_ = y + h;
      } else {
        dirtyFirst_ = std::min(dirtyFirst_, y);
        dirtyEnd_ = std::max(dirtyEnd_, y + h);
      }
    }
  }
  return glyphs_[key] = out;
}

void GlyphAtlas::TakeDirtyRows(int* first, int* end) {
  *first = dirtyFirst_;
  *end = dirtyEnd_;
  dirtyFirst_ = dirtyEnd_ = 0;
}

}  // namespace md
