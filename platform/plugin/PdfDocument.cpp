#include "platform/plugin/PdfDocument.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include "platform/engine/Log.h"

namespace plugin {

namespace {

void RoutePopplerMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    poppler::set_debug_error_function(
        [](const std::string& message, void*) { engine::LogWarning("[pdf] " + message); }, nullptr);
  });
}

}  // namespace

PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument> PdfDocument::Open(const std::string& path, std::string* error) {
  RoutePopplerMessages();
  auto set = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  std::unique_ptr<PdfDocument> pdf(new PdfDocument());
  pdf->document_.reset(poppler::document::load_from_file(path));
  if (!pdf->document_) return set("not a readable PDF file: " + path);
  if (pdf->document_->is_locked()) return set("the PDF is locked: " + path);
  if (pdf->document_->pages() < 1) return set("the PDF has no page: " + path);
  pdf->page_.reset(pdf->document_->create_page(0));
  if (!pdf->page_) return set("the PDF page cannot be read: " + path);
  const auto box = pdf->page_->page_rect(poppler::media_box);
  pdf->pageWidth_ = box.width();
  pdf->pageHeight_ = box.height();
  if (pdf->pageWidth_ <= 0 || pdf->pageHeight_ <= 0) return set("the PDF page is empty: " + path);
  return pdf;
}

std::vector<engine::Color32> PdfDocument::Render(int targetWidth, int targetHeight, int left, int top, int width,
                                                 int height) const {
  std::vector<engine::Color32> out(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
  if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return out;
  // Only the part of the window that lies on the page is rendered.
  const int x0 = std::max(left, 0), y0 = std::max(top, 0);
  const int x1 = std::min(left + width, targetWidth), y1 = std::min(top + height, targetHeight);
  if (x0 >= x1 || y0 >= y1) return out;

  // poppler's ARGB output composites onto the paper and drops the alpha, so
  // the window is rendered on black and on white paper, and each pixel's
  // coverage recovered from the difference: over black it is a·C, over white
  // a·C + (1 − a)·255.
  const double xres = 72.0 * targetWidth / pageWidth_;
  const double yres = 72.0 * targetHeight / pageHeight_;
  auto render = [&](poppler::argb paper) {
    poppler::page_renderer renderer;
    renderer.set_paper_color(paper);
    renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_argb32);
    return renderer.render_page(page_.get(), xres, yres, x0, y0, x1 - x0, y1 - y0);
  };
  const poppler::image onBlack = render(0xFF000000);
  const poppler::image onWhite = render(0xFFFFFFFF);
  if (!onBlack.is_valid() || !onWhite.is_valid() || onBlack.format() != poppler::image::format_argb32 ||
      onWhite.format() != poppler::image::format_argb32 || onBlack.width() != onWhite.width() ||
      onBlack.height() != onWhite.height()) {
    engine::LogWarning("[pdf] page render failed");
    return out;
  }
  const int rows = std::min(onBlack.height(), y1 - y0);
  const int cols = std::min(onBlack.width(), x1 - x0);
  for (int y = 0; y < rows; ++y) {
    const auto* black =
        reinterpret_cast<const uint32_t*>(onBlack.const_data() + static_cast<size_t>(y) * onBlack.bytes_per_row());
    const auto* white =
        reinterpret_cast<const uint32_t*>(onWhite.const_data() + static_cast<size_t>(y) * onWhite.bytes_per_row());
    engine::Color32* dst = out.data() + static_cast<size_t>(y0 - top + y) * width + (x0 - left);
    for (int x = 0; x < cols; ++x) {
      const uint32_t b = black[x], w = white[x];
      auto channel = [](uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); };
      int spread = 0;
      for (int shift : {16, 8, 0}) spread += std::max(0, channel(w, shift) - channel(b, shift));
      const int a = 255 - (spread + 1) / 3;
      auto straight = [a](int premultiplied) -> uint8_t {
        if (a <= 0) return 0;
        return static_cast<uint8_t>(std::min(255, (premultiplied * 255 + a / 2) / a));
      };
      dst[x] = engine::Color32(straight(channel(b, 16)), straight(channel(b, 8)), straight(channel(b, 0)),
                               static_cast<uint8_t>(std::max(a, 0)));
    }
  }
  return out;
}

}  // namespace plugin
