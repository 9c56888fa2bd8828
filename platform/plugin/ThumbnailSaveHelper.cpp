/*
 * Queues textures and writes them out as PNG files in one pass. SaveTexture only appends to
 * `pending_`, which keeps the texture referenced until ExecuteTextureSave takes the queue. Each
 * entry is then reported as complete or failed, and a failure does not stop the rest.
 */
#include "platform/plugin/ThumbnailSaveHelper.h"

#include "platform/engine/Log.h"
#include "platform/engine/graphics/Graphics.h"

namespace plugin {

ThumbnailSaveHelper& ThumbnailSaveHelper::Get() {
  static ThumbnailSaveHelper instance;
  return instance;
}

void ThumbnailSaveHelper::SetTextureSaveSize(int width, int height) {
  saveWidth_ = width;
  saveHeight_ = height;
}

void ThumbnailSaveHelper::SaveTexture(std::shared_ptr<engine::RenderTexture> texture, const std::string& filePath,
                                      std::shared_ptr<OperationCallback> callback) {
  pending_.push_back(Pending{std::move(texture), filePath, std::move(callback)});
}

void ThumbnailSaveHelper::ExecuteTextureSave() {
  // The queue is taken out first, so a callback that calls SaveTexture adds to the next run
  // instead of changing the list being walked.
  auto pending = std::move(pending_);
  pending_.clear();
  for (auto& p : pending) {
    if (!p.texture || p.texture->IsDestroyed() || p.path.empty()) {
      engine::LogWarning("[save] nothing to save to " + p.path);
      p.callback->OnFail();
      continue;
    }
    // The save size only decides whether this warning is logged; the PNG is written from the
    // texture as it is.
    if (saveWidth_ != p.texture->width() || saveHeight_ != p.texture->height()) {
      engine::LogWarning("[save] save size " + std::to_string(saveWidth_) + "x" + std::to_string(saveHeight_) +
                         " differs from the texture's; the texture's is used");
    }
    if (engine::Graphics::SavePng(*p.texture, p.path)) {
      p.callback->OnComplete();
    } else {
      p.callback->OnFail();
    }
  }
}

}  // namespace plugin
