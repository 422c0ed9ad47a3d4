// Reads a finished MJPEG clip the way a player does: the header's counts,
// then every frame through the index, each decoded.
#pragma once

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/jpeg_codec.h"

namespace md::test {

inline uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
         static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Reads a finished clip the way a player does, through its index, and
// decodes every frame. Returns the number of frames that decoded.
inline int DecodableFrames(const std::string& path, int width, int height,
                           std::vector<Image>* frames = nullptr) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  if (bytes.size() < 232 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "AVI ", 4) != 0)
    return -1;
  if (Read32(bytes, 4) != bytes.size() - 8) return -2;
  const uint32_t total = Read32(bytes, 48);
  const size_t movi = 220;
  if (std::memcmp(bytes.data() + movi, "movi", 4) != 0) return -3;
  const size_t idx = movi + Read32(bytes, 216);
  if (idx + 8 > bytes.size() || std::memcmp(bytes.data() + idx, "idx1", 4) != 0) return -4;
  if (Read32(bytes, idx + 4) != 16 * total) return -5;
  JpegCodec codec;
  int decoded = 0;
  for (uint32_t i = 0; i < total; ++i) {
    const size_t entry = idx + 8 + 16 * i;
    const size_t chunk = movi + Read32(bytes, entry + 8);
    const uint32_t size = Read32(bytes, entry + 12);
    if (chunk + 8 + size > bytes.size() || std::memcmp(bytes.data() + chunk, "00dc", 4) != 0 ||
        Read32(bytes, chunk + 4) != size)
      return -6;
    Image out;
    std::string error;
    if (codec.Decode(bytes.data() + chunk + 8, size, 4096, 4096, &out, &error) &&
        out.width == width && out.height == height) {
      ++decoded;
      if (frames) frames->push_back(out);
    }
  }
  return decoded;
}

}  // namespace md::test
