#pragma once
// The plugin's tile renderer: it keeps one prepared page and renders any
// window of it, at any target resolution, into the texture set last with
// SetTransferUnitTextureID. Page pixel (px, py), from the page's top-left
// corner with y down, lands on tile pixel (px + offsetX, py + offsetY) from
// the tile's top-left corner.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine/graphics/Texture.h"
#include "platform/plugin/OperationCallback.h"
#include "platform/plugin/PdfDocument.h"

namespace plugin {

class PDFTileRenderer {
 public:
  static PDFTileRenderer& Get();

  void Prepare(const std::string& fileAddress, int tileWidth, int tileHeight, int transferUnitSize);
  void SetTransferUnitTextureID(std::shared_ptr<engine::Texture> texture);
  // Renders on a worker and reports; returns 0 when started, -1 when nothing is prepared.
  int RenderTile(int targetWidth, int targetHeight, int offsetX, int offsetY,
                 std::shared_ptr<OperationCallback> callback);
  // The render-thread half: writes the rendered tile into the texture.
  // False when there is nothing to write or the texture does not fit.
  bool UploadTile();
  void Clear();

  // For tests: how often a page was prepared, and the transfer unit size.
  int prepareCount() const { return prepareCount_; }
  int transferUnitSize() const { return transferUnitSize_; }

 private:
  std::string file_;
  int tileWidth_ = 0, tileHeight_ = 0, transferUnitSize_ = 0;
  int prepareCount_ = 0;
  std::shared_ptr<engine::Texture> texture_;
  std::mutex documentMutex_;
  std::shared_ptr<PdfDocument> document_;  // opened on first render
  std::shared_ptr<std::vector<engine::Color32>> staged_;
  bool stagedOk_ = false;
};

}  // namespace plugin
