#pragma once
// One PDF page (the first) rendered by poppler on transparent paper, the page
// stretched to fill a target resolution exactly. Any window of the target
// can be rendered, so a page drawn tile by tile gives the same pixels as the
// page drawn whole. Windows reaching past the page are transparent there.
//
// A window is rendered once, on white paper, and the paper taken out again:
// each pixel gets the most transparent straight colour that gives the same
// pixel over white (exact for the black line art of the pictures). A window
// can be split into bands of rows rendered side by side on the worker pool,
// each band through its own copy of the document (poppler's objects are not
// shared between threads); the result does not depend on the band count.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace poppler {
class document;
class page;
}  // namespace poppler

namespace plugin {

class PdfDocument {
 public:
  ~PdfDocument();
  PdfDocument(const PdfDocument&) = delete;
  PdfDocument& operator=(const PdfDocument&) = delete;

  // Nothing, with the reason in `error`, when the file is missing, not a PDF,
  // locked or has no page.
  static std::unique_ptr<PdfDocument> Open(const std::string& path, std::string* error);

  // The window of `width` × `height` pixels whose top-left corner is
  // (`left`, `top`) of the page at `targetWidth` × `targetHeight` (y down),
  // as straight-alpha RGBA, top row first.
  // `bands` above 1 renders that many bands of rows in parallel; the calling
  // thread renders bands too, so it finishes even when the pool is busy.
  std::vector<engine::Color32> Render(int targetWidth, int targetHeight, int left, int top, int width, int height,
                                      int bands = 1) const;

  // The bands worth using on this machine: one per worker, at most 8.
  static int DefaultBands();

 private:
  struct Copy;
  PdfDocument();
  static std::unique_ptr<Copy> OpenCopy(const std::vector<char>& bytes, std::string* error);
  std::unique_ptr<Copy> TakeCopy() const;
  void GiveBack(std::unique_ptr<Copy> copy) const;
  void RenderRows(const Copy& copy, int targetWidth, int targetHeight, int left, int top, int width, int rowFrom,
                  int rowTo, engine::Color32* out) const;

  std::vector<char> bytes_;
  double pageWidth_ = 0;  // points
  double pageHeight_ = 0;
  mutable std::mutex copiesMutex_;
  mutable std::vector<std::unique_ptr<Copy>> copies_;  // documents no band is using
};

}  // namespace plugin
