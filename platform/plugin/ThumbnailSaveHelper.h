#pragma once
// The plugin's texture saver: a texture queued with SaveTexture is written as
// an 8-bit RGBA PNG when the render-thread half runs, texture row 0 as the
// file's top row.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/graphics/RenderTexture.h"
#include "platform/plugin/OperationCallback.h"

namespace plugin {

class ThumbnailSaveHelper {
 public:
  static ThumbnailSaveHelper& Get();

  // The render-thread preparation, once at start-up.
  void Init() { ++initCount_; }
  void SetTextureSaveSize(int width, int height);
  void SaveTexture(std::shared_ptr<engine::RenderTexture> texture, const std::string& filePath,
                   std::shared_ptr<OperationCallback> callback);
  // Writes every queued texture and reports each.
  void ExecuteTextureSave();

  int initCount() const { return initCount_; }
  int saveWidth() const { return saveWidth_; }
  int saveHeight() const { return saveHeight_; }

 private:
  struct Pending {
    std::shared_ptr<engine::RenderTexture> texture;
    std::string path;
    std::shared_ptr<OperationCallback> callback;
  };
  std::vector<Pending> pending_;
  int initCount_ = 0;
  int saveWidth_ = 0, saveHeight_ = 0;
};

}  // namespace plugin
