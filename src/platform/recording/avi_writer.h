// An MJPEG clip in the AVI container, written as it is filmed: the headers go
// out first with room for their counts, each frame is one '00dc' chunk of JPEG
// bytes appended to the 'movi' list, and Finish writes the 'idx1' index and
// fills the counts in. Until Finish the file is not a valid clip, which is why
// the recorder keeps it under a ".part" name while it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace md {

class AviWriter {
 public:
  AviWriter() = default;
  ~AviWriter();
  AviWriter(const AviWriter&) = delete;
  AviWriter& operator=(const AviWriter&) = delete;

  bool Open(const std::string& path, int width, int height, int fps, std::string* error);
  bool WriteFrame(const uint8_t* jpeg, size_t size, std::string* error);
  // Index, counts, sizes; closes the file. A failed Finish leaves it closed.
  bool Finish(std::string* error);
  bool IsOpen() const { return file_ != nullptr; }

  int Frames() const { return static_cast<int>(index_.size()); }
  // What the finished file will weigh: what is written plus the index.
  uint64_t FinishedBytes() const;
  // What one more frame of `jpegSize` bytes would add to FinishedBytes.
  static uint64_t FrameCost(size_t jpegSize);

 private:
  struct IndexEntry {
    uint32_t offset;  // from the 'movi' fourcc, as players expect
    uint32_t size;
  };
  bool Fail(std::string* error, const char* what);

  std::FILE* file_ = nullptr;
  std::string path_;
  std::vector<IndexEntry> index_;
  uint64_t written_ = 0;   // bytes in the file so far
  uint64_t moviStart_ = 0;  // offset of the 'movi' fourcc
  uint32_t largestFrame_ = 0;
};

}  // namespace md
