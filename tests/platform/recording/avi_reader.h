// Reads a finished MJPEG clip the way the game's clip viewer does: through
// its index, every frame decoded.
#pragma once

#include <string>
#include <vector>

#include "platform/recording/avi_reader.h"
#include "platform/render/image.h"

namespace md::test {

// The number of frames that decoded at width×height, or -1 when the file is
// no complete clip.
inline int DecodableFrames(const std::string& path, int width, int height,
                           std::vector<Image>* frames = nullptr) {
  AviReader reader;
  std::string error;
  if (!reader.Open(path, &error)) return -1;
  if (reader.Width() != width || reader.Height() != height) return -2;
  int decoded = 0;
  Image out;
  for (int i = 0; i < reader.Frames(); ++i)
    if (reader.DecodeFrame(i, &out, &error)) {
      ++decoded;
      if (frames) frames->push_back(out);
    }
  return decoded;
}

}  // namespace md::test
