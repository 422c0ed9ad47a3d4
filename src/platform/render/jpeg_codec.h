// Small JPEG pictures (the race's 60x80 live view, ten times a second): one
// codec keeps its library handles and its buffers between calls so a steady
// stream allocates nothing once warmed up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/image.h"

namespace md {

class JpegCodec {
 public:
  static constexpr int kDefaultQuality = 75;

  JpegCodec();
  ~JpegCodec();
  JpegCodec(const JpegCodec&) = delete;
  JpegCodec& operator=(const JpegCodec&) = delete;

  // Encodes an RGB or RGBA picture into `out` (its capacity is reused).
  bool Encode(const Image& image, int quality, std::vector<uint8_t>* out, std::string* error);
  // Decodes into `out` with `channels` (3 or 4) per pixel, reusing its pixel
  // buffer. Refuses damaged data and pictures larger than the limits; `out`
  // is left empty then.
  bool Decode(const uint8_t* data, size_t size, int maxWidth, int maxHeight, Image* out,
              std::string* error, int channels = 3);

 private:
  void ResetDecoder();
  void* compressor_ = nullptr;
  void* decompressor_ = nullptr;
};

}  // namespace md
