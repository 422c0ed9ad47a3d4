// Player pictures from the network: what is fetched, what is refused before a
// pixel is decoded, and which corner is shown.
#include "platform/render/avatar_picture.h"

#include <gtest/gtest.h>

#include "platform/render/image.h"
#include "platform/render/texture.h"

namespace md {
namespace {

std::vector<uint8_t> Png(int w, int h) {
  Image image;
  image.Resize(w, h, 4);
  std::vector<uint8_t> bytes;
  std::string error;
  EXPECT_TRUE(EncodePng(image, &bytes, &error)) << error;
  return bytes;
}

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// A small real picture whose header claims `side` x `side` pixels (its
// check sum mended, so only the size is wrong).
std::vector<uint8_t> PngClaiming(uint32_t side) {
  std::vector<uint8_t> bytes = Png(2, 2);
  // Signature (8), IHDR length (4) and type (4), then width and height.
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
    bytes[20 + i] = static_cast<uint8_t>(side >> (24 - 8 * i));
  }
  const uint32_t crc = Crc32(bytes.data() + 12, 17);  // type and the 13 data bytes
  for (int i = 0; i < 4; ++i) bytes[29 + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
  return bytes;
}

TEST(Avatar, OnlyWebAddressesAreFetched) {
  for (auto [url, ok] : {std::pair{"https://pics.example/a.png", true},
                         {"HTTP://pics.example/a.png", true},
                         {"http://", false},
                         {"Null", false},
                         {"", false},
                         {"file:///etc/passwd", false},
                         {"ftp://pics.example/a.png", false},
                         {"data:image/png;base64,AAAA", false}})
    EXPECT_EQ(IsAvatarAddress(url), ok) << url;
}

TEST(Avatar, TheLowerLeftCornerIsShownAtMost128Square) {
  const struct {
    int w, h, shownW, shownH;
  } cases[] = {
      {300, 200, 128, 128}, {64, 64, 64, 64}, {100, 300, 100, 128}, {1024, 1024, 128, 128}};
  for (const auto& c : cases) {
    std::string error;
    SpriteRef sprite = AvatarSprite(Png(c.w, c.h), &error);
    ASSERT_TRUE(sprite) << c.w << "x" << c.h << ": " << error;
    EXPECT_EQ(sprite->width, c.shownW);
    EXPECT_EQ(sprite->height, c.shownH);
    EXPECT_EQ(sprite->x, 0);
    // Texture rows count from the top: the lowest rows end at the height.
    EXPECT_EQ(sprite->y + sprite->height, c.h);
    EXPECT_EQ(sprite->pivot.x, 0);
    EXPECT_EQ(sprite->pivot.y, 0);
  }
}

TEST(Avatar, OversizedPicturesAreRefusedBeforeDecoding) {
  std::string error;
  EXPECT_FALSE(AvatarSprite(PngClaiming(20000), &error));
  EXPECT_NE(error.find("20000x20000"), std::string::npos) << error;
  EXPECT_FALSE(AvatarSprite(Png(1025, 16), &error)) << "one pixel over the side limit";
  std::vector<uint8_t> big = Png(16, 16);
  big.resize(kMaxAvatarBytes + 1, 0);  // trailing bytes make it more than 1 MiB
  EXPECT_FALSE(AvatarSprite(big, &error));
  EXPECT_FALSE(AvatarSprite({'<', 'h', 't', 'm', 'l', '>'}, &error)) << "not a picture";
}

}  // namespace
}  // namespace md
