/*
 * Builds the clip's bytes by hand, with fixed offsets and little-endian fields. Open writes a
 * 224-byte header whose counts are zero, WriteFrame appends chunks and records each one in index_,
 * and Finish appends the index and then seeks back to fill six fields in. All of them rely on
 * written_, which must equal the file's length, because frame offsets, the 'movi' size and the
 * size forecast derive from it. A write error goes through Fail, which closes the file, so later
 * calls are refused until the next Open.
 */
#include "platform/recording/avi_writer.h"

#include <cerrno>
#include <cstring>

namespace md {
namespace {

// Where the counts that only Finish knows sit in the fixed-size header.
constexpr long kRiffSizeAt = 4;
// These offsets must move with the fields Header pushes. The avih data starts at byte 32, so its
// fifth field is at 32 + 16 = 48; the strh data starts at 108, which puts the length at 108 + 32 =
// 140.
constexpr long kTotalFramesAt = 48;     // avih.dwTotalFrames
constexpr long kAvihBufferAt = 60;      // avih.dwSuggestedBufferSize
constexpr long kStreamLengthAt = 140;   // strh.dwLength
constexpr long kStreamBufferAt = 144;   // strh.dwSuggestedBufferSize
constexpr long kMoviSizeAt = 216;       // the 'movi' LIST's size
constexpr uint64_t kHeaderBytes = 224;  // everything before the first frame
constexpr uint32_t kKeyFrame = 0x10;    // every MJPEG frame stands alone
constexpr uint32_t kHasIndex = 0x10;

// Lowest byte first, as RIFF requires whatever the host's order: 0x01020304 goes out as 04 03 02
// 01.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char tag[5]) { out.insert(out.end(), tag, tag + 4); }

std::vector<uint8_t> Header(int width, int height, int fps) {
  std::vector<uint8_t> h;
  h.reserve(kHeaderBytes);
  const uint32_t w = static_cast<uint32_t>(width), ht = static_cast<uint32_t>(height);
  PutTag(h, "RIFF"), Put32(h, 0), PutTag(h, "AVI ");
  // A list's size counts its own type tag and everything inside it, but not the eight bytes before
  // that tag. 'hdrl' starts at byte 20 and ends at 212, hence 192; adding a field means correcting
  // this and the 'strl' size below.
  PutTag(h, "LIST"), Put32(h, 192), PutTag(h, "hdrl");
  PutTag(h, "avih"), Put32(h, 56);
  Put32(h, static_cast<uint32_t>(1000000 / fps));  // microseconds per frame
  Put32(h, 0), Put32(h, 0), Put32(h, kHasIndex);
  Put32(h, 0), Put32(h, 0), Put32(h, 1), Put32(h, 0);  // frames, initial, streams, buffer
  Put32(h, w), Put32(h, ht);
  for (int i = 0; i < 4; ++i) Put32(h, 0);
  PutTag(h, "LIST"), Put32(h, 116), PutTag(h, "strl");
  PutTag(h, "strh"), Put32(h, 56);
  PutTag(h, "vids"), PutTag(h, "MJPG"), Put32(h, 0), Put16(h, 0), Put16(h, 0);
  // Rate over scale is the frame rate, so fps over 1 is exact where the microseconds above are
  // rounded down: 15 fps gives 66666.
  Put32(h, 0), Put32(h, 1), Put32(h, static_cast<uint32_t>(fps)), Put32(h, 0);  // scale, rate
  Put32(h, 0), Put32(h, 0), Put32(h, 0xFFFFFFFFu), Put32(h, 0);  // length, buffer, quality
  Put16(h, 0), Put16(h, 0), Put16(h, static_cast<uint16_t>(w)), Put16(h, static_cast<uint16_t>(ht));
  PutTag(h, "strf"), Put32(h, 40);
  Put32(h, 40), Put32(h, w), Put32(h, ht), Put16(h, 1), Put16(h, 24);
  PutTag(h, "MJPG"), Put32(h, w * ht * 3);
  for (int i = 0; i < 4; ++i) Put32(h, 0);
  PutTag(h, "LIST"), Put32(h, 0), PutTag(h, "movi");
  return h;
}

}  // namespace

AviWriter::~AviWriter() {
  if (file_) std::fclose(file_);
}

// The message is built before fclose, which may overwrite errno. Clearing file_ keeps the
// destructor from closing the same handle again.
bool AviWriter::Fail(std::string* error, const char* what) {
  if (error) *error = path_ + ": " + what + ": " + std::strerror(errno);
  if (file_) std::fclose(file_);
  file_ = nullptr;
  return false;
}

bool AviWriter::Open(const std::string& path, int width, int height, int fps,
                     std::string* error) {
  if (file_) std::fclose(file_);
  path_ = path;
  index_.clear();
  largestFrame_ = 0;
  // The stream header stores the frame's right and bottom edges in 16 bits, which sets the upper
  // limit; fps is a divisor in Header.
  if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF || fps <= 0) {
    if (error) *error = path + ": a clip needs a positive size and frame rate";
    return false;
  }
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return Fail(error, "cannot create the clip");
  const std::vector<uint8_t> header = Header(width, height, fps);
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size())
    return Fail(error, "cannot write the clip's header");
  written_ = header.size();
  // Skips the list's size field to reach the 'movi' tag at byte 220.
  moviStart_ = kMoviSizeAt + 4;
  return true;
}

// Must match what WriteFrame and Finish really write, as the recorder checks its cap with it: a
// 1001-byte JPEG costs 8 + 1001 + 1 + 16 = 1026.
uint64_t AviWriter::FrameCost(size_t jpegSize) {
  return 8 + jpegSize + (jpegSize & 1) + 16;  // chunk header, data, pad, index entry
}

uint64_t AviWriter::FinishedBytes() const { return written_ + 8 + 16 * index_.size(); }

bool AviWriter::WriteFrame(const uint8_t* jpeg, size_t size, std::string* error) {
  if (!file_) {
    if (error) *error = path_ + ": the clip is not open";
    return false;
  }
  const uint32_t size32 = static_cast<uint32_t>(size);
  uint8_t chunk[8] = {'0', '0', 'd', 'c'};
  for (int i = 0; i < 4; ++i) chunk[4 + i] = static_cast<uint8_t>(size32 >> (8 * i));
  const uint8_t pad = 0;
  if (std::fwrite(chunk, 1, 8, file_) != 8 || std::fwrite(jpeg, 1, size, file_) != size ||
      ((size & 1) && std::fwrite(&pad, 1, 1, file_) != 1))
    return Fail(error, "cannot write a frame");
  // Taken before written_ advances, so it points at the chunk's header: the first frame gets 224 -
  // 220 = 4. The size leaves out the pad byte, as the chunk header does.
  index_.push_back({static_cast<uint32_t>(written_ - moviStart_), size32});
  written_ += 8 + size + (size & 1);
  if (size32 > largestFrame_) largestFrame_ = size32;
  return true;
}

bool AviWriter::Finish(std::string* error) {
  if (!file_) {
    if (error) *error = path_ + ": the clip is not open";
    return false;
  }
  std::vector<uint8_t> tail;
  tail.reserve(8 + 16 * index_.size());
  PutTag(tail, "idx1"), Put32(tail, static_cast<uint32_t>(16 * index_.size()));
  for (const IndexEntry& e : index_) {
    PutTag(tail, "00dc"), Put32(tail, kKeyFrame), Put32(tail, e.offset), Put32(tail, e.size);
  }
  if (std::fwrite(tail.data(), 1, tail.size(), file_) != tail.size())
    return Fail(error, "cannot write the clip's index");
  // The index has to be written before the patches move the file position. With one 1001-byte
  // frame written_ is 1234, so the total is 1258, the RIFF size 1250 and the 'movi' size 1014,
  // which excludes the index.
  const uint64_t total = written_ + tail.size();
  auto patch = [&](long at, uint32_t value) {
    uint8_t bytes[4];
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    return std::fseek(file_, at, SEEK_SET) == 0 && std::fwrite(bytes, 1, 4, file_) == 4;
  };
  const uint32_t frames = static_cast<uint32_t>(index_.size());
  const bool patched = patch(kRiffSizeAt, static_cast<uint32_t>(total - 8)) &&
                       patch(kTotalFramesAt, frames) && patch(kAvihBufferAt, largestFrame_) &&
                       patch(kStreamLengthAt, frames) && patch(kStreamBufferAt, largestFrame_) &&
                       patch(kMoviSizeAt, static_cast<uint32_t>(written_ - moviStart_));
  if (!patched) return Fail(error, "cannot complete the clip's header");
  // fclose releases the handle even when it fails, so file_ is cleared first and Fail cannot close
  // it twice.
  std::FILE* f = file_;
  file_ = nullptr;
  if (std::fclose(f) != 0) return Fail(error, "cannot close the clip");
  return true;
}

}  // namespace md
