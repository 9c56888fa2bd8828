/*
 * Opens the first page of a PDF and renders windows of it through poppler, split into bands of
 * rows that the calling thread and the workers share out. Open keeps the file's bytes and puts one
 * parsed copy into `copies_`. Each band takes a copy with TakeCopy, draws with RenderRows and
 * returns the copy with GiveBack; when none is free, another is parsed from the bytes. Bands write
 * separate rows of one output buffer, so the pixels need no lock.
 */
#include "platform/plugin/PdfDocument.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <thread>

#include <poppler/cpp/poppler-document.h>
#include <poppler/cpp/poppler-global.h>
#include <poppler/cpp/poppler-image.h>
#include <poppler/cpp/poppler-page-renderer.h>
#include <poppler/cpp/poppler-page.h>

#include "platform/engine/Log.h"
#include "platform/engine/Task.h"

namespace plugin {

namespace {

// Poppler has one error handler for the whole process, so it is set once, even when several
// threads open documents.
void RoutePopplerMessages() {
  static std::once_flag once;
  std::call_once(once, [] {
    poppler::set_debug_error_function(
        [](const std::string& message, void*) { engine::LogWarning("[pdf] " + message); }, nullptr);
  });
}

// The straight colour over white that gives `white` back: the paper taken out.
engine::Color32 Unpaper(uint32_t white) {
  const int r = static_cast<int>((white >> 16) & 0xFF), g = static_cast<int>((white >> 8) & 0xFF),
            b = static_cast<int>(white & 0xFF);
  // The lowest channel sets the alpha, because it is the one that can drop to 0 under the paper.
  // Grey 128 gives alpha 127 and black; (255, 128, 128) gives alpha 127 and pure red, since (127 *
  // 255 + 63) / 127 is 255.
  const int lowest = std::min({r, g, b});
  const int a = 255 - lowest;
  // Pure white is bare paper; leaving here also avoids dividing by zero below.
  if (a <= 0) return {0, 0, 0, 0};
  auto channel = [&](int v) { return static_cast<uint8_t>(std::min(255, ((v - lowest) * 255 + a / 2) / a)); };
  return {channel(r), channel(g), channel(b), static_cast<uint8_t>(a)};
}

}  // namespace

// Members are destroyed in reverse order, so the page goes before the document it came from.
struct PdfDocument::Copy {
  std::unique_ptr<poppler::document> document;
  std::unique_ptr<poppler::page> page;
};

// Constructor and destructor are defined here because destroying `copies_` needs the complete Copy
// type, which the header only declares.
PdfDocument::PdfDocument() = default;
PdfDocument::~PdfDocument() = default;

std::unique_ptr<PdfDocument::Copy> PdfDocument::OpenCopy(const std::vector<char>& bytes, std::string* error) {
  auto set = [&](const std::string& why) {
    if (error) *error = why;
    return nullptr;
  };
  auto copy = std::make_unique<Copy>();
  // Poppler reads from this buffer without copying it, so `bytes_` must stay unchanged and outlive
  // every copy. It is declared before `copies_` and is therefore destroyed after it.
  copy->document.reset(poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!copy->document) return set("not a readable PDF file");
  if (copy->document->is_locked()) return set("the PDF is locked");
  if (copy->document->pages() < 1) return set("the PDF has no page");
  copy->page.reset(copy->document->create_page(0));
  if (!copy->page) return set("the PDF page cannot be read");
  return copy;
}

std::unique_ptr<PdfDocument> PdfDocument::Open(const std::string& path, std::string* error) {
  RoutePopplerMessages();
  std::unique_ptr<PdfDocument> pdf(new PdfDocument());
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "not a readable PDF file: " + path;
    return nullptr;
  }
  pdf->bytes_.assign(std::istreambuf_iterator<char>(in), {});
  std::string why;
  auto copy = OpenCopy(pdf->bytes_, &why);
  if (!copy) {
    if (error) *error = why + ": " + path;
    return nullptr;
  }
  const auto box = copy->page->page_rect(poppler::media_box);
  pdf->pageWidth_ = box.width();
  pdf->pageHeight_ = box.height();
  if (pdf->pageWidth_ <= 0 || pdf->pageHeight_ <= 0) {
    if (error) *error = "the PDF page is empty: " + path;
    return nullptr;
  }
  // The copy opened for the checks becomes the first one in the pool, so a render with one band
  // parses nothing again.
  pdf->copies_.push_back(std::move(copy));
  return pdf;
}

int PdfDocument::DefaultBands() {
  // hardware_concurrency may return 0 when the count is unknown; the clamp turns that into 1.
  return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

std::unique_ptr<PdfDocument::Copy> PdfDocument::TakeCopy() const {
  {
    std::lock_guard lock(copiesMutex_);
    if (!copies_.empty()) {
      auto copy = std::move(copies_.back());
      copies_.pop_back();
      return copy;
    }
  }
  // Parsing runs outside the lock so that other bands can take and return copies meanwhile. The
  // result is null when the bytes cannot be opened again.
  return OpenCopy(bytes_, nullptr);
}

void PdfDocument::GiveBack(std::unique_ptr<Copy> copy) const {
  if (!copy) return;
  std::lock_guard lock(copiesMutex_);
  copies_.push_back(std::move(copy));
}

void PdfDocument::RenderRows(const Copy& copy, int targetWidth, int targetHeight, int left, int top, int width,
                             int rowFrom, int rowTo, engine::Color32* out) const {
  // Only the part of the window that lies on the page is rendered.
  const int x0 = std::max(left, 0), x1 = std::min(left + width, targetWidth);
  // `top` shifts window rows to target rows: top -24 with rows 0 to 64 gives target rows 0 to 40,
  // and the window's first 24 rows keep their zeros.
  const int y0 = std::max(top + rowFrom, 0), y1 = std::min(top + rowTo, targetHeight);
  if (x0 >= x1 || y0 >= y1) return;
  poppler::page_renderer renderer;
  renderer.set_paper_color(0xFFFFFFFF);
  renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
  renderer.set_image_format(poppler::image::format_argb32);
  // At 72 dots per inch one point is one pixel, so a page 595 points wide needs 144 for a target
  // 1190 wide. The two axes are scaled separately, which stretches the page to the target.
  const double xres = 72.0 * targetWidth / pageWidth_;
  const double yres = 72.0 * targetHeight / pageHeight_;
  const poppler::image onWhite = renderer.render_page(copy.page.get(), xres, yres, x0, y0, x1 - x0, y1 - y0);
  if (!onWhite.is_valid() || onWhite.format() != poppler::image::format_argb32) {
    engine::LogWarning("[pdf] page render failed");
    return;
  }
  // Poppler's image is not trusted to have the requested size; the smaller of the two bounds the
  // reads and the writes.
  const int rows = std::min(onWhite.height(), y1 - y0);
  const int cols = std::min(onWhite.width(), x1 - x0);
  for (int y = 0; y < rows; ++y) {
    const auto* white =
        reinterpret_cast<const uint32_t*>(onWhite.const_data() + static_cast<size_t>(y) * onWhite.bytes_per_row());
    // `out` is the start of the whole window, not of this band, so the row is counted from `top`.
    engine::Color32* dst = out + static_cast<size_t>(y0 - top + y) * width + (x0 - left);
    for (int x = 0; x < cols; ++x) dst[x] = Unpaper(white[x]);
  }
}

std::vector<engine::Color32> PdfDocument::Render(int targetWidth, int targetHeight, int left, int top, int width,
                                                 int height, int bands) const {
  // The pixels start as zeros, so whatever no band draws, including a band that failed, stays
  // transparent.
  std::vector<engine::Color32> out(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
  if (width <= 0 || height <= 0 || targetWidth <= 0 || targetHeight <= 0) return out;
  // A band gets at least 16 rows unless the window is shorter than that: 512 rows allow up to 32
  // bands, 20 rows just one.
  bands = std::clamp(bands, 1, std::max(1, height / 16));
  const int bandRows = (height + bands - 1) / bands;
  // Rounding the rows up can leave fewer bands: 289 rows in 18 bands make 17 rows each, which 17
  // bands already cover.
  bands = (height + bandRows - 1) / bandRows;

  struct Shared {
    std::atomic<int> next{0};
    std::mutex mutex;
    std::condition_variable done;
    int finished = 0;
  };
  // Shared ownership is needed because a helper may start after Render has returned. It then finds
  // no band left and leaves without touching `pixels` or the document.
  auto shared = std::make_shared<Shared>();
  engine::Color32* pixels = out.data();
  // Claims bands until none is left; the caller and the helpers run the same loop.
  auto work = [this, shared, pixels, targetWidth, targetHeight, left, top, width, height, bands, bandRows] {
    for (int k = shared->next++; k < bands; k = shared->next++) {
      auto copy = TakeCopy();
      if (copy) {
        RenderRows(*copy, targetWidth, targetHeight, left, top, width, k * bandRows, std::min(height, (k + 1) * bandRows),
                   pixels);
      } else {
        engine::LogWarning("[pdf] a band's copy of the document cannot be opened");
      }
      // The copy goes back before the band is counted, because after the last count Render can
      // return and the document may be destroyed.
      GiveBack(std::move(copy));
      std::lock_guard lock(shared->mutex);
      // Failed bands count as well; otherwise the caller would wait forever.
      if (++shared->finished == bands) shared->done.notify_all();
    }
  };
  for (int helper = 1; helper < bands; ++helper) engine::PostToWorker(work);
  work();
  std::unique_lock lock(shared->mutex);
  shared->done.wait(lock, [&] { return shared->finished == bands; });
  return out;
}

}  // namespace plugin
