/*
 * Chooses a decoder from the leading bytes, libpng for PNG and JpegCodec for JPEG, and encodes
 * pictures back to PNG. Both decoders are asked for four channels, so callers of DecodePicture
 * handle one layout. WritePngFile encodes fully in memory first, so a failed encoding never
 * reaches the output path.
 */
#include "platform/render/image.h"

#include <png.h>

#include <cstring>

#include "platform/engine/output_file.h"
#include "platform/render/jpeg_codec.h"

namespace md {

namespace {

bool DecodePng(const uint8_t* data, size_t size, int maxWidth, int maxHeight, Image* out,
               std::string* error) {
  png_image png;
  // libpng requires the struct zeroed, with its version set, before the first call.
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  // Reads only the header, which gives the size before any pixel memory is reserved.
  if (!png_image_begin_read_from_memory(&png, data, size))
    return *error = std::string("damaged PNG header: ") + png.message, false;
  if (static_cast<int>(png.width) > maxWidth || static_cast<int>(png.height) > maxHeight) {
    *error = "PNG picture of " + std::to_string(png.width) + "x" + std::to_string(png.height) +
             " exceeds the limit of " + std::to_string(maxWidth) + "x" + std::to_string(maxHeight);
    // The read was begun and will not be finished, so libpng's state has to be released by hand.
    png_image_free(&png);
    return false;
  }
  // Makes libpng convert grey, palette and RGB pictures as well, matching the four bytes a pixel
  // reserved below.
  png.format = PNG_FORMAT_RGBA;
  out->Resize(static_cast<int>(png.width), static_cast<int>(png.height), 4);
  // A row stride of 0 means rows packed without gaps, as Image::Pixel expects.
  if (!png_image_finish_read(&png, nullptr, out->pixels.data(), 0, nullptr)) {
    *error = std::string("damaged PNG data: ") + png.message;
    png_image_free(&png);
    // The pixel buffer stays allocated, but a zero size makes Empty() true, so half-read rows are
    // not taken for a picture.
    out->width = out->height = 0;
    return false;
  }
  return true;
}

}  // namespace

bool DecodePicture(const uint8_t* data, size_t size, int maxWidth, int maxHeight, Image* out,
                   std::string* error) {
  static const uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (data && size >= 8 && std::memcmp(data, kPngSignature, 8) == 0)
    return DecodePng(data, size, maxWidth, maxHeight, out, error);
  if (data && size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) {
    JpegCodec codec;
    return codec.Decode(data, size, maxWidth, maxHeight, out, error, 4);
  }
  *error = "not a PNG or JPEG picture";
  return false;
}

bool EncodePng(const Image& image, std::vector<uint8_t>* out, std::string* error) {
  if (image.Empty() || (image.channels != 3 && image.channels != 4))
    return *error = "cannot encode an empty picture", false;
  png_image png;
  std::memset(&png, 0, sizeof(png));
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = image.channels == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // Given no buffer, libpng only reports the size needed; the second call writes the bytes.
  if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.pixels.data(), 0, nullptr))
    return *error = std::string("PNG encoding failed: ") + png.message, false;
  out->resize(size);
  if (!png_image_write_to_memory(&png, out->data(), &size, 0, image.pixels.data(), 0, nullptr))
    return *error = std::string("PNG encoding failed: ") + png.message, false;
  // The second call sets `size` to the bytes actually written, so any surplus is cut off.
  out->resize(size);
  return true;
}

bool WritePngFile(const Image& image, const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!EncodePng(image, &bytes, error)) return false;
  return WriteOutputFile(
      path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), error);
}

}  // namespace md
