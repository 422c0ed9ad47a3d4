// Pictures in memory: 8-bit RGB or RGBA pixels, rows from the top. Decoding
// takes a size limit from the caller because the bytes may come from the
// network (avatars): an oversized or damaged picture is refused with a
// message, never trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace md {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 4;  // 3 (RGB) or 4 (RGBA)
  std::vector<uint8_t> pixels;

  void Resize(int w, int h, int c) {
    width = w;
    height = h;
    channels = c;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * static_cast<size_t>(c));
  }
  bool Empty() const { return width <= 0 || height <= 0; }
  uint8_t* Pixel(int x, int y) {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * channels;
  }
  const uint8_t* Pixel(int x, int y) const {
    return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * channels;
  }
};

// Decodes PNG or JPEG bytes (told apart by their signature) into RGBA. Refuses
// pictures wider than `maxWidth` or higher than `maxHeight` before decoding
// their pixels.
bool DecodePicture(const uint8_t* data, size_t size, int maxWidth, int maxHeight, Image* out,
                   std::string* error);

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error);
// Writes through WriteOutputFile: a device or pipe in place, a file atomically.
bool WritePngFile(const Image& image, const std::string& path, std::string* error);

}  // namespace md
