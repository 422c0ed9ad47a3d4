#include "platform/render/jpeg_codec.h"

#include <turbojpeg.h>

namespace md {

JpegCodec::JpegCodec() : compressor_(tjInitCompress()), decompressor_(tjInitDecompress()) {}

JpegCodec::~JpegCodec() {
  if (compressor_) tjDestroy(static_cast<tjhandle>(compressor_));
  if (decompressor_) tjDestroy(static_cast<tjhandle>(decompressor_));
}

bool JpegCodec::Encode(const Image& image, int quality, std::vector<uint8_t>* out,
                       std::string* error) {
  auto handle = static_cast<tjhandle>(compressor_);
  if (!handle) return *error = "the JPEG encoder could not start", false;
  if (image.Empty() || (image.channels != 3 && image.channels != 4) ||
      image.pixels.size() < static_cast<size_t>(image.width) * image.height * image.channels)
    return *error = "cannot encode an empty or malformed picture", false;
  // Encode straight into the caller's buffer, sized for the worst case, so the
  // library never allocates behind our back.
  unsigned long bound = tjBufSize(image.width, image.height, TJSAMP_420);
  out->resize(bound);
  unsigned char* dest = out->data();
  unsigned long size = bound;
  int format = image.channels == 3 ? TJPF_RGB : TJPF_RGBA;
  if (tjCompress2(handle, image.pixels.data(), image.width, 0, image.height, format, &dest, &size,
                  TJSAMP_420, quality, TJFLAG_NOREALLOC) != 0) {
    *error = std::string("JPEG encoding failed: ") + tjGetErrorStr2(handle);
    out->clear();
    return false;
  }
  out->resize(size);
  return true;
}

// A decode that failed part-way can leave the library's decoder in a state in
// which it misreads the next, sound picture; a fresh one costs little and
// failures are rare.
void JpegCodec::ResetDecoder() {
  if (decompressor_) tjDestroy(static_cast<tjhandle>(decompressor_));
  decompressor_ = tjInitDecompress();
}

bool JpegCodec::Decode(const uint8_t* data, size_t size, int maxWidth, int maxHeight, Image* out,
                       std::string* error, int channels) {
  auto handle = static_cast<tjhandle>(decompressor_);
  out->width = out->height = 0;
  if (!handle) return *error = "the JPEG decoder could not start", false;
  if (channels != 3 && channels != 4) return *error = "JPEG decodes to 3 or 4 channels", false;
  if (!data || size < 4 || data[0] != 0xFF || data[1] != 0xD8)
    return *error = "not a JPEG picture", false;
  int w = 0, h = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(handle, data, static_cast<unsigned long>(size), &w, &h, &subsampling,
                          &colorspace) != 0) {
    *error = std::string("damaged JPEG header: ") + tjGetErrorStr2(handle);
    ResetDecoder();
    return false;
  }
  if (w <= 0 || h <= 0 || w > maxWidth || h > maxHeight) {
    *error = "JPEG picture of " + std::to_string(w) + "x" + std::to_string(h) +
             " exceeds the limit of " + std::to_string(maxWidth) + "x" + std::to_string(maxHeight);
    return false;
  }
  out->Resize(w, h, channels);
  // A truncated or garbled stream only raises a warning in the library; a
  // picture that is partly grey is still a damaged picture, so refuse it.
  if (tjDecompress2(handle, data, static_cast<unsigned long>(size), out->pixels.data(), w, 0, h,
                    channels == 3 ? TJPF_RGB : TJPF_RGBA, 0) != 0) {
    *error = std::string("damaged JPEG data: ") + tjGetErrorStr2(handle);
    out->width = out->height = 0;
    ResetDecoder();
    return false;
  }
  return true;
}

}  // namespace md
