/*
 * Encodes a picture's images from its region map. EncodeRegionWebP stores area ids losslessly,
 * while ColoredPixels paints the areas into an RGB buffer that both EncodeColoredWebP and
 * MakeThumbnailJpeg take as input. Both WebP paths set up and import their own picture, then hand
 * it to Encode, which frees it. The thumbnail goes through Cairo for scaling and the outline, then
 * through libjpeg, whose errors come back by a long jump and are turned into exceptions only after
 * its frame has been left.
 */
#include "tools/make-content/ImageCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <cairo.h>
#include <jpeglib.h>
#include <webp/encode.h>

#include "tools/make-content/OutlinePdf.h"

namespace tools {

namespace {

// WebP calls this for each piece of output, with custom_ptr pointing at the string in Encode.
// Returning 0 would abort the encode.
int WriteToString(const uint8_t* data, size_t size, const WebPPicture* picture) {
  static_cast<std::string*>(picture->custom_ptr)->append(reinterpret_cast<const char*>(data), size);
  return 1;
}

// Runs one encode; the picture is freed on every path.
std::string Encode(WebPConfig& config, WebPPicture& pic, const char* what) {
  std::string out;
  pic.writer = WriteToString;
  pic.custom_ptr = &out;
  // The config is checked first; if that fails, WebPEncode is not run and the message shows error
  // 0.
  bool ok = WebPValidateConfig(&config) && WebPEncode(&config, &pic);
  int error = pic.error_code;
  WebPPictureFree(&pic);
  if (!ok) throw std::runtime_error(std::string(what) + ": WebP encoding failed (" + std::to_string(error) + ")");
  return out;
}

// mgr has to stay the first member: libjpeg only knows a pointer to it, and the error handler
// casts that pointer back to JpegError to reach the jump buffer.
struct JpegError {
  jpeg_error_mgr mgr;
  jmp_buf jump;
};

// libjpeg reports errors by calling error_exit; jump back out instead of letting it end the process.
// Only plain C data lives in this frame, so the jump skips no destructor.
bool CompressJpeg(const uint8_t* rgb, int width, int height, unsigned char** out, unsigned long* size) {
  jpeg_compress_struct cinfo;
  JpegError error;
  cinfo.err = jpeg_std_error(&error.mgr);
  error.mgr.error_exit = [](j_common_ptr info) { longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); };
  // Set before the first libjpeg call that can fail, since error_exit must not return and needs
  // this place to jump to.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&cinfo);
    return false;
  }
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, out, size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  // The defaults depend on in_color_space, so that has to be set before this call, and the quality
  // after it, or the defaults would overwrite it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 90, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  while (cinfo.next_scanline < cinfo.image_height) {
    // The row type isn't const, but the compressor only reads from it. Writing a row advances
    // next_scanline, which moves the loop on.
    JSAMPROW row = const_cast<JSAMPROW>(rgb + static_cast<size_t>(cinfo.next_scanline) * width * 3);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return true;
}

}  // namespace

std::string EncodeRegionWebP(const RegionMap& map) {
  std::vector<uint8_t> rgba(map.ids.size() * 4, 0);
  for (size_t i = 0; i < map.ids.size(); ++i) {
    uint16_t id = map.ids[i];
    if (id == 0) continue;
    // The id is split over green and blue: 300 becomes 1 and 44, as 1 * 256 + 44 = 300. Pixels
    // with id 0 keep the zeros the buffer was filled with.
    rgba[i * 4 + 1] = static_cast<uint8_t>(id >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(id & 255);
    rgba[i * 4 + 3] = 255;
  }
  WebPConfig config;
  WebPPicture pic;
  if (!WebPConfigInit(&config) || !WebPConfigLosslessPreset(&config, 1) || !WebPPictureInit(&pic))
    throw std::runtime_error("region image: WebP version mismatch");
  config.exact = 1;  // ids live in the colour bytes; nothing may change them
  // Must be set before the import. Otherwise the pixels would be converted to YUV, which would
  // change the ids.
  pic.use_argb = 1;
  pic.width = map.width;
  pic.height = map.height;
  if (!WebPPictureImportRGBA(&pic, rgba.data(), map.width * 4)) {
    WebPPictureFree(&pic);
    throw std::runtime_error("region image: out of memory");
  }
  return Encode(config, pic, "region image");
}

std::vector<uint8_t> ColoredPixels(const RegionMap& map, const PictureDescription& picture) {
  std::vector<uint8_t> palette;
  for (const auto& hex : picture.palette) {
    // Skips the leading character and reads the rest as hex: "#FF8000" gives 255, 128 and 0, the
    // casts keeping just the low byte of each shift.
    unsigned value = static_cast<unsigned>(std::stoul(hex.substr(1), nullptr, 16));
    palette.push_back(static_cast<uint8_t>(value >> 16));
    palette.push_back(static_cast<uint8_t>(value >> 8));
    palette.push_back(static_cast<uint8_t>(value));
  }
  std::vector<uint8_t> rgb(map.ids.size() * 3, 255);
  for (size_t i = 0; i < map.ids.size(); ++i) {
    uint16_t id = map.ids[i];
    if (id == 0) continue;
    // Ids start at 1 and areas at 0, hence the minus one. A colour index of 2 starts at palette
    // byte 6. Nothing is checked here: every id must have its area, and every area's colour must
    // be within the palette.
    const uint8_t* c = &palette[static_cast<size_t>(map.areas[id - 1].color) * 3];
    rgb[i * 3] = c[0];
    rgb[i * 3 + 1] = c[1];
    rgb[i * 3 + 2] = c[2];
  }
  return rgb;
}

std::string EncodeColoredWebP(const std::vector<uint8_t>& rgb, int width, int height) {
  WebPConfig config;
  WebPPicture pic;
  if (!WebPConfigPreset(&config, WEBP_PRESET_DRAWING, 80) || !WebPPictureInit(&pic))
    throw std::runtime_error("coloured image: WebP version mismatch");
  // Comes after the preset, which fills in the whole config and would overwrite it. A low method
  // trades file size for speed.
  config.method = 2;
  pic.width = width;
  pic.height = height;
  if (!WebPPictureImportRGB(&pic, rgb.data(), width * 3)) {
    WebPPictureFree(&pic);
    throw std::runtime_error("coloured image: out of memory");
  }
  return Encode(config, pic, "coloured image");
}

std::string MakeThumbnailJpeg(const std::vector<uint8_t>& rgb, const PictureDescription& picture) {
  const int w = picture.width, h = picture.height;
  // Cairo does the downscaling (box filtered) and draws the outline on top at thumbnail scale.
  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> source(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h), cairo_surface_destroy);
  // Cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or it
  // may work from stale contents.
  cairo_surface_flush(source.get());
  unsigned char* data = cairo_image_surface_get_data(source.get());
  int stride = cairo_image_surface_get_stride(source.get());
  for (int y = 0; y < h; ++y) {
    // Rows are found by Cairo's stride, which may be larger than four bytes per pixel times the
    // width.
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      // Cairo's RGB24 pixel is a native-endian 32-bit word with red in bits 16 to 23; the top byte
      // is unused.
      row[x] = 0xFF000000u | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
  cairo_surface_mark_dirty(source.get());

  std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> thumb(
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, kThumbnailSize, kThumbnailSize), cairo_surface_destroy);
  {
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cr(cairo_create(thumb.get()), cairo_destroy);
    // Fits the shorter side to the thumbnail. For a canvas 1080 wide and taller than that, the
    // scale is 512 / 1080, and what falls outside the square is cut off.
    double scale = static_cast<double>(kThumbnailSize) / std::min(w, h);
    cairo_scale(cr.get(), scale, scale);
    // Follows the scale, so the shift is in canvas pixels: with cropTop 420, canvas row 420 lands
    // on thumbnail row 0.
    cairo_translate(cr.get(), 0, -picture.cropTop);
    cairo_set_source_surface(cr.get(), source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    // Uses the same transform as the picture, so the lines meet the area edges and their widths
    // shrink along with it.
    DrawOutline(cr.get(), picture);
    if (cairo_status(cr.get()) != CAIRO_STATUS_SUCCESS)
      throw std::runtime_error(picture.name + ": thumbnail drawing failed");
  }
  cairo_surface_flush(thumb.get());
  const unsigned char* pixels = cairo_image_surface_get_data(thumb.get());
  int thumbStride = cairo_image_surface_get_stride(thumb.get());

  std::vector<uint8_t> thumbRgb(static_cast<size_t>(kThumbnailSize) * kThumbnailSize * 3);
  for (int y = 0; y < kThumbnailSize; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(y) * thumbStride);
    for (int x = 0; x < kThumbnailSize; ++x) {
      uint8_t* dst = &thumbRgb[(static_cast<size_t>(y) * kThumbnailSize + x) * 3];
      dst[0] = static_cast<uint8_t>(src[x] >> 16);
      dst[1] = static_cast<uint8_t>(src[x] >> 8);
      dst[2] = static_cast<uint8_t>(src[x]);
    }
  }
  unsigned char* out = nullptr;
  unsigned long outSize = 0;
  bool ok = CompressJpeg(thumbRgb.data(), kThumbnailSize, kThumbnailSize, &out, &outSize);
  std::string result = ok ? std::string(reinterpret_cast<char*>(out), outSize) : std::string();
  // libjpeg's memory destination allocates this buffer with malloc and leaves it to the caller, so
  // it is copied into the string first and freed before the throw.
  std::free(out);
  if (!ok) throw std::runtime_error(picture.name + ": thumbnail JPEG encoding failed");
  return result;
}

}  // namespace tools
