#include "platform/plugin/PDFRenderHelper.h"

#include "platform/engine/Task.h"
#include "platform/plugin/TextureUpload.h"

namespace plugin {

PDFRenderHelper& PDFRenderHelper::Get() {
  static PDFRenderHelper instance;
  return instance;
}

void PDFRenderHelper::InitRenderTask(const std::string& fileAddress, int width, int height, int tileSize,
                                     std::shared_ptr<engine::Texture> tileTexture,
                                     std::shared_ptr<OperationCallback> callback) {
  Clear();
  if (width <= 0 || height <= 0 || tileSize <= 0 || !tileTexture) {
    engine::LogWarning("[pdf] render task without a size or a tile texture");
    callback->OnFail();
    return;
  }
  file_ = fileAddress;
  width_ = width;
  height_ = height;
  tileSize_ = tileSize;
  tileTexture_ = std::move(tileTexture);
  for (int y = 0; y < height; y += tileSize) {
    for (int x = 0; x < width; x += tileSize) tiles_.push_back({x, y});
  }
  lastTileSize_ = tileSize;
  lastTileCount_ = tiles_.size();
  engine::PostToWorker([this, fileAddress, callback] {
    std::string error;
    auto document = PdfDocument::Open(fileAddress, &error);
    if (!document) {
      engine::LogWarning("[pdf] " + error);
      callback->OnFail();
      return;
    }
    document_ = std::move(document);
    prepared_ = true;
    callback->OnComplete();
  });
}

bool PDFRenderHelper::TaskFinished() const { return !prepared_ || next_ >= tiles_.size(); }
int PDFRenderHelper::OffsetX() const { return next_ < tiles_.size() ? tiles_[next_].x : 0; }
int PDFRenderHelper::OffsetY() const { return next_ < tiles_.size() ? tiles_[next_].y : 0; }

void PDFRenderHelper::RenderNextTile(std::shared_ptr<OperationCallback> callback) {
  if (TaskFinished()) {
    callback->OnFail();
    return;
  }
  const Tile tile = tiles_[next_];
  // The tile's top edge, counted from the top of the target.
  const int top = height_ - tile.y - tileSize_;
  auto document = document_;
  auto staged = std::make_shared<std::vector<engine::Color32>>();
  staged_ = staged;
  engine::PostToWorker([document, staged, callback, w = width_, h = height_, s = tileSize_, x = tile.x, top] {
    *staged = document->Render(w, h, x, top, s, s, PdfDocument::DefaultBands());
    callback->OnComplete();
  });
}

void PDFRenderHelper::UploadTile(std::shared_ptr<OperationCallback> callback) {
  std::string error;
  if (!staged_ || staged_->empty() || !tileTexture_ ||
      !UploadTopRowFirst(*tileTexture_, *staged_, tileSize_, tileSize_, &error)) {
    engine::LogWarning("[pdf] tile upload failed " + error);
    callback->OnFail();
    return;
  }
  staged_.reset();
  ++next_;
  callback->OnComplete();
}

void PDFRenderHelper::Clear() {
  document_.reset();
  file_.clear();
  width_ = height_ = tileSize_ = 0;
  tileTexture_.reset();
  tiles_.clear();
  next_ = 0;
  staged_.reset();
  prepared_ = false;
}

}  // namespace plugin
