#pragma once
// Small images made at test time: a one-page outline PDF drawn with cairo
// (black strokes with round joins on no background) and WebP files made
// with libwebp, in a temporary folder that is removed afterwards.

#include <cairo-pdf.h>
#include <cairo.h>
#include <webp/encode.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace fixtures {

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("brindlemere-plugin-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// An outline page of `width` × `height` points: a frame, a diagonal and a disc.
inline void WriteOutlinePdf(const std::string& path, double width, double height) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width / 40);
  cairo_rectangle(cr, width * 0.1, height * 0.1, width * 0.8, height * 0.8);
  cairo_stroke(cr);
  cairo_move_to(cr, width * 0.1, height * 0.9);
  cairo_line_to(cr, width * 0.9, height * 0.1);
  cairo_stroke(cr);
  cairo_arc(cr, width * 0.3, height * 0.3, width * 0.12, 0, 6.2831853);
  cairo_stroke(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

// RGBA pixels, top row first, as WebP: lossless keeps every value exactly.
inline void WriteWebP(const std::string& path, const std::vector<engine::Color32>& pixels, int width, int height,
                      bool lossless) {
  WebPConfig config;
  WebPConfigInit(&config);
  config.lossless = lossless ? 1 : 0;
  config.exact = 1;
  config.quality = lossless ? 10 : 80;
  config.method = 0;
  WebPPicture picture;
  WebPPictureInit(&picture);
  picture.use_argb = 1;
  picture.width = width;
  picture.height = height;
  WebPPictureImportRGBA(&picture, reinterpret_cast<const uint8_t*>(pixels.data()), width * 4);
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  WebPEncode(&config, &picture);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(writer.mem), static_cast<long>(writer.size));
  WebPMemoryWriterClear(&writer);
  WebPPictureFree(&picture);
}

// A region image: area id = green × 256 + blue, alpha 255; background (0, 0, 0, 0).
// Horizontal bands of ids, `ids.size()` of them, top to bottom.
inline std::vector<engine::Color32> RegionBands(int width, int height, const std::vector<int>& ids) {
  std::vector<engine::Color32> pixels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    const int id = ids[static_cast<size_t>(y) * ids.size() / height];
    for (int x = 0; x < width; ++x) {
      pixels[static_cast<size_t>(y) * width + x] =
          id == 0 ? engine::Color32(0, 0, 0, 0)
                  : engine::Color32(0, static_cast<uint8_t>(id >> 8), static_cast<uint8_t>(id & 255), 255);
    }
  }
  return pixels;
}

inline void Truncate(const std::string& path, double keep) {
  const auto size = std::filesystem::file_size(path);
  std::filesystem::resize_file(path, static_cast<uintmax_t>(static_cast<double>(size) * keep));
}

}  // namespace fixtures
