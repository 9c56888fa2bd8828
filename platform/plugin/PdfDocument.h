#pragma once
// One PDF page (the first) rendered by poppler on transparent paper, the page
// stretched to fill a target resolution exactly. Any window of the target
// can be rendered, so a page drawn tile by tile gives the same pixels as the
// page drawn whole. Windows reaching past the page are transparent there.

#include <memory>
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
  std::vector<engine::Color32> Render(int targetWidth, int targetHeight, int left, int top, int width,
                                      int height) const;

 private:
  PdfDocument() = default;
  std::unique_ptr<poppler::document> document_;
  std::unique_ptr<poppler::page> page_;
  double pageWidth_ = 0;   // points
  double pageHeight_ = 0;
};

}  // namespace plugin
