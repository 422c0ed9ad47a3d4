// The clip reader trusts nothing in the file: a clip cut short, an index
// pointing past the frames or a header that is not ours is refused, and a
// good clip gives back exactly the pictures that went in.
#include "platform/recording/avi_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/recording/avi_writer.h"
#include "tests/platform/prefs/temp_dir.h"

namespace md {
namespace {

namespace fs = std::filesystem;

// A flat picture leaves JPEG almost nothing to lose, so the shade that comes back stays close to
// the one put in. The function returns a value, so it has to use EXPECT: gtest's ASSERT macros
// need a function that returns void.
std::vector<uint8_t> Jpeg(int width, int height, uint8_t shade) {
  Image image;
  image.Resize(width, height, 3);
  std::fill(image.pixels.begin(), image.pixels.end(), shade);
  JpegCodec codec;
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_TRUE(codec.Encode(image, 90, &out, &error)) << error;
  return out;
}

// Frame i is a flat grey of 40 * i, so its shade tells its position: five frames give 0, 40, 80,
// 120 and 160. An eighth frame would wrap in the cast, 280 becoming 24.
std::string WriteClip(const std::string& path, int frames) {
  AviWriter writer;
  std::string error;
  EXPECT_TRUE(writer.Open(path, 40, 30, 15, &error)) << error;
  for (int i = 0; i < frames; ++i) {
    const std::vector<uint8_t> jpeg = Jpeg(40, 30, static_cast<uint8_t>(40 * i));
    EXPECT_TRUE(writer.WriteFrame(jpeg.data(), jpeg.size(), &error)) << error;
  }
  EXPECT_TRUE(writer.Finish(&error)) << error;
  return path;
}

std::vector<uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Opening truncates, so a shorter case leaves no tail of the one before, and the temporary stream
// closes at the end of the statement, before a reader opens the file.
void Put(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

TEST(AviReader, GivesBackEveryFrameAtTheClipsSizeAndRate) {
  test::TempDir dir;
  const std::string path = WriteClip(dir.File("a.avi"), 5);
  AviReader reader;
  std::string error;
  ASSERT_TRUE(reader.Open(path, &error)) << error;
  EXPECT_EQ(reader.Width(), 40);
  EXPECT_EQ(reader.Height(), 30);
  EXPECT_EQ(reader.Fps(), 15);
  ASSERT_EQ(reader.Frames(), 5);
  Image frame;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(reader.DecodeFrame(i, &frame, &error)) << error;
    // Neighbouring frames differ by 40, so a tolerance of 3 absorbs the JPEG loss but still
    // catches a swapped frame.
    EXPECT_NEAR(frame.Pixel(20, 15)[1], 40 * i, 3) << "frame " << i << " in its place";
  }
  EXPECT_FALSE(reader.DecodeFrame(5, &frame, &error));
  EXPECT_FALSE(reader.DecodeFrame(-1, &frame, &error));
}

TEST(AviReader, RefusesAClipThatIsDamagedOrNotOurs) {
  test::TempDir dir;
  const std::vector<uint8_t> good = Bytes(WriteClip(dir.File("good.avi"), 3));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  auto with = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> b = good;
    b[at] = value;
    return b;
  };
  // An index entry is 16 bytes, so losing 20 takes the last entry and part of the one before.
  std::vector<uint8_t> cut(good.begin(), good.end() - 20);
  // The first index entry's offset, pointed far past the frames.
  const size_t movi = 220, idx = movi + (good[216] | good[217] << 8 | good[218] << 16);
  std::vector<uint8_t> wild = good;
  // Skips the index chunk's tag and size (8) and the entry's tag and flags (8); 0x7F in the top
  // byte of the little-endian offset makes it at least 0x7F000000.
  wild[idx + 8 + 8 + 3] = 0x7F;
  const Case cases[] = {
      {"empty", {}},
      {"cut short (a .part never finished)", cut},
      {"not RIFF", with(0, 'X')},
      {"another codec", with(112, 'X')},
      {"no index", with(idx, 'x')},
      {"an index entry outside the frames", wild},
      {"zero width", [&] {
         std::vector<uint8_t> b = good;
         // Bytes 64 to 67 hold the width in the main AVI header.
         for (int i = 0; i < 4; ++i) b[64 + i] = 0;
         return b;
       }()},
  };
  for (const Case& c : cases) {
    const std::string path = dir.File("bad.avi");
    Put(path, c.bytes);
    AviReader reader;
    std::string error;
    EXPECT_FALSE(reader.Open(path, &error)) << c.what;
    EXPECT_NE(error.find("bad.avi"), std::string::npos) << c.what << ": " << error;
    EXPECT_FALSE(reader.IsOpen()) << c.what;
  }
  AviReader reader;
  std::string error;
  EXPECT_FALSE(reader.Open(dir.File("missing.avi"), &error));
}

}  // namespace
}  // namespace md
