/*
 * Opens a Motion JPEG AVI clip with one fixed header layout and serves its frames by number, raw
 * or decoded. Open checks the header and index against the file's real size and builds a table of
 * frame positions; FrameBytes seeks by that table, and DecodeFrame passes those bytes to the
 * codec. A failed Open leaves the reader closed, with no frames.
 */
#include "platform/recording/avi_reader.h"

#include <cstring>

namespace md {
namespace {

constexpr size_t kHeaderBytes = 224;
constexpr size_t kMoviAt = 220;  // the 'movi' fourcc, where index offsets count from
// More frames than a clip at the size cap could ever hold.
constexpr uint32_t kMaxFrames = 1u << 22;

// Reads little-endian; the top byte is widened before its shift because 0x80 or more would
// overflow a signed int.
uint32_t Get32(const uint8_t* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

}  // namespace

AviReader::~AviReader() { Close(); }

// Works on a reader that is closed or half opened, so Open can call it first and again on failure.
void AviReader::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  index_.clear();
  width_ = height_ = fps_ = 0;
}

bool AviReader::Open(const std::string& path, std::string* error) {
  Close();
  path_ = path;
  auto fail = [&](const char* why) {
    if (error) *error = path + ": " + why;
    Close();
    return false;
  };
  file_ = std::fopen(path.c_str(), "rb");
  if (!file_) return fail("cannot open the clip");
  uint8_t h[kHeaderBytes];
  if (std::fread(h, 1, sizeof h, file_) != sizeof h) return fail("too short to be a clip");
  if (std::fseek(file_, 0, SEEK_END) != 0) return fail("cannot read the clip");
  const long end = std::ftell(file_);
  if (end < 0) return fail("cannot read the clip");
  const uint64_t fileSize = static_cast<uint64_t>(end);
  if (std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "AVI ", 4) != 0 ||
      std::memcmp(h + kMoviAt, "movi", 4) != 0 || std::memcmp(h + 112, "MJPG", 4) != 0)
    return fail("not an MJPEG clip");
  // The RIFF size leaves out its own first 8 bytes: a 1000-byte file must state 992, so a
  // truncated clip stops here.
  if (Get32(h + 4) != fileSize - 8) return fail("the clip is incomplete");
  const uint32_t microsPerFrame = Get32(h + 32);
  const uint32_t frames = Get32(h + 48);
  const uint32_t width = Get32(h + 64), height = Get32(h + 68);
  if (microsPerFrame == 0 || width == 0 || height == 0 || width > 0xFFFF || height > 0xFFFF ||
      frames > kMaxFrames)
    return fail("the clip's header is damaged");
  // The list size counts from the 'movi' fourcc, so a list with no frames has size 4 and puts the
  // index at 224, right after the header.
  const uint64_t idx = kMoviAt + static_cast<uint64_t>(Get32(h + 216));
  uint8_t tag[8];
  if (idx + 8 > fileSize || std::fseek(file_, static_cast<long>(idx), SEEK_SET) != 0 ||
      std::fread(tag, 1, 8, file_) != 8 || std::memcmp(tag, "idx1", 4) != 0 ||
      Get32(tag + 4) != 16ull * frames || idx + 8 + 16ull * frames > fileSize)
    return fail("the clip's index is missing or damaged");
  std::vector<uint8_t> entries(16ull * frames);
  if (!entries.empty() && std::fread(entries.data(), 1, entries.size(), file_) != entries.size())
    return fail("cannot read the clip's index");
  index_.reserve(frames);
  for (uint32_t i = 0; i < frames; ++i) {
    const uint8_t* e = entries.data() + 16ull * i;
    const uint64_t chunk = kMoviAt + static_cast<uint64_t>(Get32(e + 8));
    const uint32_t size = Get32(e + 12);
    // A frame must lie wholly between the header and the index, its 8-byte chunk header included;
    // FrameBytes relies on this and checks no offsets itself.
    if (std::memcmp(e, "00dc", 4) != 0 || chunk < kHeaderBytes || chunk + 8 + size > idx)
      return fail("the clip's index points outside its frames");
    index_.push_back({chunk + 8, size});
  }
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
  // Adding half the divisor rounds to the nearest rate: 16667 microseconds gives 1008333 / 16667 =
  // 60, where plain division would give 59.
  fps_ = static_cast<int>((1000000 + microsPerFrame / 2) / microsPerFrame);
  return true;
}

bool AviReader::FrameBytes(int i, std::vector<uint8_t>* out, std::string* error) {
  if (!file_ || i < 0 || i >= Frames()) {
    if (error) *error = path_ + ": no frame " + std::to_string(i);
    return false;
  }
  const Entry& e = index_[static_cast<size_t>(i)];
  out->resize(e.size);
  if (std::fseek(file_, static_cast<long>(e.at), SEEK_SET) != 0 ||
      std::fread(out->data(), 1, e.size, file_) != e.size) {
    if (error) *error = path_ + ": cannot read frame " + std::to_string(i);
    return false;
  }
  return true;
}

bool AviReader::DecodeFrame(int i, Image* out, std::string* error) {
  if (!FrameBytes(i, &bytes_, error)) return false;
  if (!codec_.Decode(bytes_.data(), bytes_.size(), width_, height_, out, error)) return false;
  if (out->width != width_ || out->height != height_) {
    if (error) *error = path_ + ": frame " + std::to_string(i) + " is not the clip's size";
    return false;
  }
  return true;
}

}  // namespace md
