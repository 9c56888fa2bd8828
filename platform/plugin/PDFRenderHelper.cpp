/*
 * Works through one page as a list of square tiles, where each tile is rendered on a worker and
 * then uploaded on the calling thread. InitRenderTask lays out the tiles and opens the document;
 * after its report the app alternates RenderNextTile and UploadTile until TaskFinished. `next_` is
 * the tile both halves work on, and `staged_` holds its render, which a worker may still be
 * filling. UploadTile moves `next_` on, so the app has to read the offsets before it uploads.
 */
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
  // Tiles at the right and top edges may reach past the target: 1000 x 600 with tiles of 512 gives
  // x 0 and 512, y 0 and 512, so four full-size tiles.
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
    // Both are set before the report, because RenderNextTile fails as long as `prepared_` is
    // false.
    document_ = std::move(document);
    prepared_ = true;
    callback->OnComplete();
  });
}

// Also true before the document is open and after Clear, when there is nothing to render.
bool PDFRenderHelper::TaskFinished() const { return !prepared_ || next_ >= tiles_.size(); }
int PDFRenderHelper::OffsetX() const { return next_ < tiles_.size() ? tiles_[next_].x : 0; }
int PDFRenderHelper::OffsetY() const { return next_ < tiles_.size() ? tiles_[next_].y : 0; }

void PDFRenderHelper::StartRender(size_t index) {
  auto render = std::make_shared<Render>();
  render->index = index;
  staged_ = render;
  // With height 1000 and tiles of 512, y 0 gives top 488, and y 512 gives top -24, whose first 24
  // rows lie above the page and stay transparent.
  const Tile tile = tiles_[index];
  // The tile's top edge, counted from the top of the target.
  const int top = height_ - tile.y - tileSize_;
  // The job holds its own references and copies instead of `this`, so Clear can run while it
  // renders.
  engine::PostToWorker([document = document_, render, w = width_, h = height_, s = tileSize_, x = tile.x, top] {
    auto pixels = document->Render(w, h, x, top, s, s, PdfDocument::DefaultBands());
    std::shared_ptr<OperationCallback> waiting;
    {
      std::lock_guard lock(render->mutex);
      render->pixels = std::move(pixels);
      render->done = true;
      // Taken under the lock but called after it, since the callback may go on to UploadTile,
      // which locks the same mutex.
      waiting = std::move(render->waiting);
    }
    if (waiting) waiting->OnComplete();
  });
}

void PDFRenderHelper::RenderNextTile(std::shared_ptr<OperationCallback> callback) {
  if (TaskFinished()) {
    callback->OnFail();
    return;
  }
  if (!staged_ || staged_->index != next_) StartRender(next_);
  {
    // Checking `done` and leaving the callback happen under one lock, so the worker either finds
    // the callback or has already finished; no report is lost between the two.
    std::lock_guard lock(staged_->mutex);
    if (!staged_->done) {
      staged_->waiting = std::move(callback);
      return;
    }
  }
  callback->OnComplete();
}

void PDFRenderHelper::UploadTile(std::shared_ptr<OperationCallback> callback) {
  std::string error;
  bool ok = false;
  if (staged_ && tileTexture_) {
    std::lock_guard lock(staged_->mutex);
    ok = staged_->done && staged_->index == next_ && !staged_->pixels.empty() &&
         UploadTopRowFirst(*tileTexture_, staged_->pixels, tileSize_, tileSize_, &error);
  }
  // A failure leaves `next_` and `staged_` as they were, so the same tile can be tried again.
  if (!ok) {
    engine::LogWarning("[pdf] tile upload failed " + error);
    callback->OnFail();
    return;
  }
  staged_.reset();
  ++next_;
  // The next tile renders while the app draws this one into place.
  if (next_ < tiles_.size()) StartRender(next_);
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
