/*
 * Renders windows of one prepared page on request and writes the latest one into a texture.
 * Prepare only records the file and the sizes; a RenderTile worker opens the document when none is
 * open, and later tiles share it. RenderTile passes its pixels to UploadTile through `staged_`, so
 * the upload has to wait for the tile's report.
 */
#include "platform/plugin/PDFTileRenderer.h"

#include "platform/engine/Task.h"
#include "platform/plugin/TextureUpload.h"

namespace plugin {

PDFTileRenderer& PDFTileRenderer::Get() {
  static PDFTileRenderer instance;
  return instance;
}

void PDFTileRenderer::Prepare(const std::string& fileAddress, int tileWidth, int tileHeight, int transferUnitSize) {
  std::lock_guard lock(documentMutex_);
  file_ = fileAddress;
  tileWidth_ = tileWidth;
  tileHeight_ = tileHeight;
  transferUnitSize_ = transferUnitSize;
  document_.reset();
  ++prepareCount_;
}

void PDFTileRenderer::SetTransferUnitTextureID(std::shared_ptr<engine::Texture> texture) { texture_ = std::move(texture); }

// The offsets are negated to get the window's corner: offsetX -512 renders from page column 512.
int PDFTileRenderer::RenderTile(int targetWidth, int targetHeight, int offsetX, int offsetY,
                                std::shared_ptr<OperationCallback> callback) {
  if (file_.empty() || tileWidth_ <= 0 || tileHeight_ <= 0) {
    callback->OnFail();
    return -1;
  }
  auto staged = std::make_shared<std::vector<engine::Color32>>();
  // Each call has its own buffer, which the worker also holds, so a newer call can replace
  // `staged_` while an older render is still writing.
  staged_ = staged;
  stagedOk_ = false;
  engine::PostToWorker([this, staged, callback, targetWidth, targetHeight, offsetX, offsetY, file = file_,
                        w = tileWidth_, h = tileHeight_] {
    std::shared_ptr<PdfDocument> document;
    {
      std::lock_guard lock(documentMutex_);
      // A job queued before a newer Prepare does not open its old file as the new page.
      if (!document_ && file == file_) {
        std::string error;
        document_ = PdfDocument::Open(file, &error);
        if (!document_) engine::LogWarning("[pdf] " + error);
      }
      // Rendering uses this reference outside the lock, so tiles can render side by side and Clear
      // does not destroy a document in use.
      document = document_;
    }
    if (!document) {
      callback->OnFail();
      return;
    }
    *staged = document->Render(targetWidth, targetHeight, -offsetX, -offsetY, w, h, PdfDocument::DefaultBands());
    callback->OnComplete();
  });
  return 0;
}

// The staged pixels are dropped on failure too, so the tile must be rendered again before another
// upload.
bool PDFTileRenderer::UploadTile() {
  std::string error;
  if (!staged_ || staged_->empty() || !texture_ ||
      !UploadTopRowFirst(*texture_, *staged_, tileWidth_, tileHeight_, &error)) {
    engine::LogWarning("[pdf] tile upload failed " + error);
    staged_.reset();
    return false;
  }
  staged_.reset();
  return true;
}

void PDFTileRenderer::Clear() {
  std::lock_guard lock(documentMutex_);
  file_.clear();
  tileWidth_ = tileHeight_ = 0;
  document_.reset();
  staged_.reset();
}

}  // namespace plugin
