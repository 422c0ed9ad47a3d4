// Pictures from bytes: the race's small JPEG stream and downloaded avatars,
// whose bytes come from the network and must never be trusted.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/render/image.h"
#include "platform/render/jpeg_codec.h"
#include "platform/render/texture.h"

namespace md {
namespace {

// A smooth picture with a few hard edges, like a frame of the game.
Image TestPicture(int w, int h, int channels = 3) {
  Image img;
  img.Resize(w, h, channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = img.Pixel(x, y);
      // Dividing by w keeps the ramp below 256: at w = 60 the last column gives 59 * 255 / 60 =
      // 250.
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      // A 20-pixel checker in blue supplies the hard edges: (0, 0) gives 60, (20, 0) gives 200 and
      // (20, 20) gives 60 again.
      p[2] = (x / 20 + y / 20) % 2 ? 200 : 60;
      if (channels == 4) p[3] = 255;
    }
  return img;
}

// Compares the first three channels through Pixel(), so an RGB and an RGBA picture can be measured
// against each other. The loops run over a's size, so b must be at least as large, and a must not
// be empty or the division is 0 / 0.
double MeanAbsError(const Image& a, const Image& b) {
  double sum = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      for (int c = 0; c < 3; ++c) sum += std::abs(a.Pixel(x, y)[c] - b.Pixel(x, y)[c]);
  return sum / (a.width * a.height * 3.0);
}

TEST(Jpeg, RaceFrameRoundTripsWithinTolerance) {
  JpegCodec codec;
  Image frame = TestPicture(60, 80);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(codec.Encode(frame, JpegCodec::kDefaultQuality, &bytes, &error)) << error;
  EXPECT_GT(bytes.size(), 100u);
  // Half of the raw 60 * 80 * 3 = 14400 bytes, so 7200 is the limit.
  EXPECT_LT(bytes.size(), 60u * 80u * 3u / 2u);  // it does compress
  Image back;
  ASSERT_TRUE(codec.Decode(bytes.data(), bytes.size(), 60, 80, &back, &error)) << error;
  ASSERT_EQ(back.width, 60);
  ASSERT_EQ(back.height, 80);
  ASSERT_EQ(back.channels, 3);
  EXPECT_LT(MeanAbsError(frame, back), 6.0);
  // RGBA input encodes too (read-backs may come with alpha).
  ASSERT_TRUE(codec.Encode(TestPicture(60, 80, 4), 75, &bytes, &error)) << error;
  // The RGBA picture has the same colours as frame, so the decoded result can be held against the
  // RGB original.
  ASSERT_TRUE(codec.Decode(bytes.data(), bytes.size(), 60, 80, &back, &error)) << error;
  EXPECT_LT(MeanAbsError(frame, back), 6.0);
}

TEST(Jpeg, SteadyStreamReusesItsBuffers) {
  JpegCodec codec;
  Image frame = TestPicture(60, 80), back;
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(codec.Encode(frame, 75, &bytes, &error));
  ASSERT_TRUE(codec.Decode(bytes.data(), bytes.size(), 60, 80, &back, &error));
  // The first pass has sized both buffers; a later pass that reallocates either one would move its
  // data away from these addresses.
  const uint8_t* encoded = bytes.data();
  const uint8_t* decoded = back.pixels.data();
  for (int i = 0; i < 10; ++i) {
    // Another pixel changes on each pass, so the codec gets a new picture every time instead of
    // repeating the same one.
    frame.Pixel(i, i)[0] ^= 0xFF;
    ASSERT_TRUE(codec.Encode(frame, 75, &bytes, &error));
    ASSERT_TRUE(codec.Decode(bytes.data(), bytes.size(), 60, 80, &back, &error));
    EXPECT_EQ(bytes.data(), encoded);
    EXPECT_EQ(back.pixels.data(), decoded);
  }
}

TEST(Jpeg, DamagedAndOversizedPicturesAreRefused) {
  JpegCodec codec;
  std::vector<uint8_t> good;
  std::string error;
  ASSERT_TRUE(codec.Encode(TestPicture(60, 80), 75, &good, &error));
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  std::vector<uint8_t> scrambled = good;
  // XOR with a nonzero value changes each byte it touches. The first third stays as it was, so the
  // damage starts well past the beginning of the stream.
  for (size_t i = scrambled.size() / 3; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
  std::vector<uint8_t> notJpeg = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0};
  std::vector<uint8_t> empty;
  // The last two rows pass the intact stream with a limit one pixel short of its 60 x 80, so only
  // the size can be the reason for refusing it.
  struct Case {
    const char* name;
    const std::vector<uint8_t>* bytes;
    int maxW, maxH;
  } cases[] = {
      {"truncated", &truncated, 60, 80},
      {"scrambled", &scrambled, 60, 80},
      {"header only", &headerOnly, 60, 80},
      {"not a JPEG", &notJpeg, 60, 80},
      {"empty", &empty, 60, 80},
      {"too wide", &good, 59, 80},
      {"too high", &good, 60, 79},
  };
  for (const Case& c : cases) {
    Image out;
    // Emptied for each case, or a message left by the case before would satisfy the check that a
    // refusal explains itself.
    error.clear();
    EXPECT_FALSE(codec.Decode(c.bytes->data(), c.bytes->size(), c.maxW, c.maxH, &out, &error))
        << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(out.Empty()) << c.name;
  }
  // The codec still works after refusing.
  Image out;
  EXPECT_TRUE(codec.Decode(good.data(), good.size(), 60, 80, &out, &error)) << error;
  EXPECT_FALSE(codec.Encode(Image{}, 75, &good, &error));
}

TEST(Pictures, PngAndJpegBytesDecodeWithinTheCallersLimit) {
  Image src = TestPicture(32, 16, 4);
  std::vector<uint8_t> png, jpeg;
  std::string error;
  ASSERT_TRUE(EncodePng(src, &png, &error)) << error;
  Image out;
  ASSERT_TRUE(DecodePicture(png.data(), png.size(), 32, 16, &out, &error)) << error;
  EXPECT_EQ(out.width, 32);
  EXPECT_EQ(out.channels, 4);
  EXPECT_EQ(out.pixels, src.pixels);  // PNG is exact
  // One pixel less than the picture's width of 32 is enough to refuse it; the call above shows
  // that a limit equal to the size is accepted.
  EXPECT_FALSE(DecodePicture(png.data(), png.size(), 31, 16, &out, &error));
  EXPECT_NE(error.find("exceeds"), std::string::npos) << error;

  JpegCodec codec;
  ASSERT_TRUE(codec.Encode(TestPicture(64, 64), 90, &jpeg, &error));
  ASSERT_TRUE(DecodePicture(jpeg.data(), jpeg.size(), 128, 128, &out, &error)) << error;
  EXPECT_EQ(out.width, 64);
  // DecodePicture gives four channels for a JPEG too, where JpegCodec::Decode gave three in the
  // round trip above.
  EXPECT_EQ(out.channels, 4);
  EXPECT_FALSE(DecodePicture(jpeg.data(), jpeg.size(), 63, 128, &out, &error));

  png.resize(png.size() / 2);
  EXPECT_FALSE(DecodePicture(png.data(), png.size(), 32, 16, &out, &error));
  const uint8_t junk[] = "<html>not found</html>";
  // sizeof counts the terminating zero as well, which makes no difference to bytes that are no
  // picture.
  EXPECT_FALSE(DecodePicture(junk, sizeof(junk), 32, 16, &out, &error));
}

TEST(Sprites, RegionsMustLieInsideTheirTexture) {
  TextureRef atlas = Texture::FromImage(TestPicture(64, 32, 4));
  Sprite s;
  std::string error;
  ASSERT_TRUE(MakeSprite(atlas, 16, 8, 32, 16, &s, &error)) << error;
  // The rectangle is in fractions of the 64 x 32 texture: 16 / 64 and 8 / 32 for the near corner,
  // (16 + 32) / 64 and (8 + 16) / 32 for the far one.
  EXPECT_EQ(s.UvRect(), Vec4(0.25f, 0.25f, 0.75f, 0.75f));
  // The region would end at 40 + 32 = 72, past the texture's width of 64. The next two calls try a
  // width of zero and no texture at all.
  EXPECT_FALSE(MakeSprite(atlas, 40, 0, 32, 16, &s, &error));
  EXPECT_FALSE(MakeSprite(atlas, 0, 0, 0, 16, &s, &error));
  EXPECT_FALSE(MakeSprite(nullptr, 0, 0, 1, 1, &s, &error));
}

}  // namespace
}  // namespace md
