#pragma once
// The plugin's whole-page PDF renderer: it prepares one render task (a page,
// a target size and a tile size), then renders the target tile by tile, in
// rows from the bottom-left corner, into a tile texture the app draws into
// place. One task at a time; the app lets only one PDF load run.
//
// Rendering a tile runs on a worker and reports there; the upload (the
// render-thread half) runs on the calling thread. While the app draws one
// tile into place, the next one is already rendering.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/graphics/Texture.h"
#include "platform/plugin/OperationCallback.h"
#include "platform/plugin/PdfDocument.h"

namespace plugin {

class PDFRenderHelper {
 public:
  static PDFRenderHelper& Get();

  // Opens the page (on a worker) and lays out the tiles; reports on `callback`.
  void InitRenderTask(const std::string& fileAddress, int width, int height, int tileSize,
                      std::shared_ptr<engine::Texture> tileTexture, std::shared_ptr<OperationCallback> callback);
  bool TaskFinished() const;
  // The next tile's corner in pixels of the target, origin at its bottom-left.
  int OffsetX() const;
  int OffsetY() const;
  // Renders the next tile on a worker, then reports.
  void RenderNextTile(std::shared_ptr<OperationCallback> callback);
  // Writes the rendered tile into the tile texture, moves to the next tile and reports.
  void UploadTile(std::shared_ptr<OperationCallback> callback);
  // Forgets the task.
  void Clear();

  // For tests: the tile size of the last task and how many tiles it had.
  int lastTileSize() const { return lastTileSize_; }
  size_t lastTileCount() const { return lastTileCount_; }

 private:
  struct Tile {
    int x, y;
  };
  // One tile's render on a worker; whoever asks for it before it is done is
  // told when it is.
  struct Render {
    std::mutex mutex;
    size_t index = 0;
    bool done = false;
    std::vector<engine::Color32> pixels;
    std::shared_ptr<OperationCallback> waiting;
  };
  void StartRender(size_t index);
  std::shared_ptr<PdfDocument> document_;
  std::string file_;
  int width_ = 0, height_ = 0, tileSize_ = 0;
  std::shared_ptr<engine::Texture> tileTexture_;
  std::vector<Tile> tiles_;
  size_t next_ = 0;
  std::shared_ptr<Render> staged_;
  bool prepared_ = false;
  int lastTileSize_ = 0;
  size_t lastTileCount_ = 0;
};

}  // namespace plugin
