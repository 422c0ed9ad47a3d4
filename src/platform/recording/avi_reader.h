// Reads back a finished MJPEG clip of our own making (the layout AviWriter
// writes): the header's size and frame rate, then any frame through the
// 'idx1' index. Only the index is held in memory; a frame's bytes are read
// when asked for, so a clip at the size cap never sits in memory whole. The
// file may have been damaged since: every offset and size is checked against
// the file before it is trusted.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/image.h"
#include "platform/render/jpeg_codec.h"

namespace md {

class AviReader {
 public:
  AviReader() = default;
  ~AviReader();
  AviReader(const AviReader&) = delete;
  AviReader& operator=(const AviReader&) = delete;

  // False with `error` when the file is no complete clip of this layout.
  bool Open(const std::string& path, std::string* error);
  void Close();
  bool IsOpen() const { return file_ != nullptr; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Fps() const { return fps_; }
  int Frames() const { return static_cast<int>(index_.size()); }

  // The JPEG bytes of frame `i` (its capacity reused).
  bool FrameBytes(int i, std::vector<uint8_t>* out, std::string* error);
  // Frame `i` decoded to RGB at the clip's size.
  bool DecodeFrame(int i, Image* out, std::string* error);

 private:
  struct Entry {
    uint64_t at;  // of the JPEG bytes in the file
    uint32_t size;
  };
  std::FILE* file_ = nullptr;
  std::string path_;
  int width_ = 0, height_ = 0, fps_ = 0;
  std::vector<Entry> index_;
  std::vector<uint8_t> bytes_;
  JpegCodec codec_;
};

}  // namespace md
