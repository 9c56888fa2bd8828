/*
 * Turns PNG and JPEG bytes into RGBA pixels and RGBA pixels into PNG bytes. DecodeImage picks the
 * decoder from the leading bytes; both decoders check the declared size before the pixel buffer is
 * allocated and report failure as a text that DecodeImage's caller may ignore. PNG goes through
 * libpng's simplified API, which returns a status, while libjpeg reports errors through callbacks,
 * so that path leaves by a long jump back into DecodeJpegInto. EncodePng has no error string and
 * throws instead.
 */
#include "platform/engine/graphics/ImageCodec.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/engine/Log.h"

namespace engine {

namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

std::optional<DecodedImage> DecodePng(std::span<const uint8_t> bytes, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    SetError(error, std::string("PNG: ") + image.message);
    return std::nullopt;
  }
  if (image.width == 0 || image.height == 0 || image.width > kMaxImageSide || image.height > kMaxImageSide) {
    SetError(error, "PNG: unsupported size " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                        " (at most " + std::to_string(kMaxImageSide) + " on a side)");
    // A begun read holds libpng state until it is finished or freed, so giving up between the two
    // calls has to free it.
    png_image_free(&image);
    return std::nullopt;
  }
  // Asks libpng to convert whatever the file holds, palette, grey or 16-bit, to four 8-bit
  // channels, the layout the Color32 buffer is filled with. Images without transparency get alpha
  // 255.
  image.format = PNG_FORMAT_RGBA;
  DecodedImage out;
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  // Row stride 0 means tightly packed rows, matching a buffer of exactly width × height pixels. No
  // background colour is needed because the alpha channel is kept.
  if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
    SetError(error, std::string("PNG: ") + image.message);
    png_image_free(&image);
    return std::nullopt;
  }
  return out;
}

// `base` must stay the first member: libjpeg only keeps a pointer to it, and JpegErrorExit casts
// that pointer back to the whole structure to reach `jump` and `message`.
struct JpegErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

// libjpeg requires that error_exit never returns. The text is formatted before the jump, while the
// failing call's details are still in `info`.
void JpegErrorExit(j_common_ptr info) {
  auto* manager = reinterpret_cast<JpegErrorManager*>(info->err);
  (*info->err->format_message)(info, manager->message);
  std::longjmp(manager->jump, 1);
}

// Replaces the default output, which prints to stderr; messages reach the caller through
// JpegErrorManager instead.
void JpegSilence(j_common_ptr) {}

// Level -1 is a warning: the data is corrupt or cut short, and libjpeg would
// go on with grey or repeated rows. Such a file is damaged, so the warning ends
// the decode as an error does. Trace messages (level 0 and up) stay silent.
void JpegWarningIsFatal(j_common_ptr info, int level) {
  if (level < 0) JpegErrorExit(info);
}

// Kept free of objects with destructors between setjmp and the last libjpeg
// call, so that the long jump out of an error skips nothing. `out` is owned by
// the caller.
bool DecodeJpegInto(const uint8_t* data, size_t size, DecodedImage* out, char* message) {
  jpeg_decompress_struct info;
  JpegErrorManager errors;
  info.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = JpegErrorExit;
  errors.base.output_message = JpegSilence;
  errors.base.emit_message = JpegWarningIsFatal;
  errors.message[0] = '\0';
  // setjmp returns 0 on the first pass and 1 when JpegErrorExit jumps back, so this block runs
  // only after a failure in a libjpeg call below. It has to be armed before the first of those
  // calls.
  if (setjmp(errors.jump)) {
    std::strncpy(message, errors.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  jpeg_read_header(&info, TRUE);
  if (info.image_width == 0 || info.image_height == 0 || info.image_width > kMaxImageSide ||
      info.image_height > kMaxImageSide) {
    std::snprintf(message, JMSG_LENGTH_MAX, "unsupported size %u x %u (at most %d on a side)", info.image_width,
                  info.image_height, kMaxImageSide);
    jpeg_destroy_decompress(&info);
    return false;
  }
  // libjpeg has no conversion from these four-channel spaces to RGB, so they are turned away with
  // a clear message before decompression starts.
  if (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) {
    std::snprintf(message, JMSG_LENGTH_MAX, "CMYK images are not supported");
    jpeg_destroy_decompress(&info);
    return false;
  }
  // Must be set after the header is read, which fills in defaults, and before decompression
  // starts. Grey and YCbCr files then both arrive as three bytes per pixel.
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->pixels.resize(static_cast<size_t>(out->width) * out->height);
  // One RGB row at a time, widened into the RGBA result.
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                              info.output_width * 3, 1);
  while (info.output_scanline < info.output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    int y = static_cast<int>(info.output_scanline);
    jpeg_read_scanlines(&info, row, 1);
    Color32* dst = out->pixels.data() + static_cast<size_t>(y) * out->width;
    // Pixel x starts at byte 3x: x = 2 takes bytes 6, 7 and 8. JPEG has no alpha, so every pixel
    // is opaque.
    for (int x = 0; x < out->width; ++x) dst[x] = {row[0][3 * x], row[0][3 * x + 1], row[0][3 * x + 2], 255};
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

ImageKind SniffImageKind(std::span<const uint8_t> bytes) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return ImageKind::Png;
  // FF D8 is the start-of-image marker and the next FF opens the marker after it. The size tests
  // come first so that short or empty input is never read past its end.
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return ImageKind::Jpeg;
  return ImageKind::Unknown;
}

std::optional<DecodedImage> DecodeImage(std::span<const uint8_t> bytes, std::string* error) {
  switch (SniffImageKind(bytes)) {
    case ImageKind::Png: return DecodePng(bytes, error);
    case ImageKind::Jpeg: {
      DecodedImage out;
      char message[JMSG_LENGTH_MAX] = {0};
      if (!DecodeJpegInto(bytes.data(), bytes.size(), &out, message)) {
        SetError(error, std::string("JPEG: ") + message);
        return std::nullopt;
      }
      return out;
    }
    case ImageKind::Unknown: break;
  }
  SetError(error, bytes.empty() ? "no image data" : "not a PNG or JPEG image");
  return std::nullopt;
}

std::vector<uint8_t> EncodePng(const Color32* pixels, int width, int height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With a null buffer libpng only works out the size needed and stores it in `size`; the second
  // call does the writing.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, nullptr))
    throw TracedException(std::string("PNG encoding failed: ") + image.message);
  std::vector<uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels, 0, nullptr))
    throw TracedException(std::string("PNG encoding failed: ") + image.message);
  // The second call stores the number of bytes really written, so the vector is trimmed to it.
  out.resize(size);
  return out;
}

}  // namespace engine
