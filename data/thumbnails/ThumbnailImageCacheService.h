#pragma once
// Decides which thumbnail occupies which cell of the shared atlas. Every
// thumbnail ever asked for keeps one state for the run, keyed by the hash of
// its address text; its full-size image is loaded through the image service
// only while it is being placed, copied into a free cell and let go. Cells of
// thumbnails nobody shows are reused in cyclic order from the last one taken,
// so scrolling back shows a thumbnail again without a load if its cell has not
// been overwritten yet.
//
// Main thread only.

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/placeholders/Services.h"
#include "data/images/ImageService.h"
#include "data/images/Url.h"
#include "data/records/LevelInfoExtendable.h"
#include "data/thumbnails/DynamicAtlas.h"
#include "platform/engine/Task.h"

namespace data {

class ThumbnailImageCacheService;
struct ThumbnailImageState;

// What page items keep: Ref when shown, await loadTask, draw texture() with
// uv() when ready(), Unref when hidden. Once the thumbnail has been replaced
// by ReloadThumbnail, Ref and Unref do nothing.
class ThumbnailImage {
 public:
  explicit ThumbnailImage(ThumbnailImageState& state) : state_(&state) {}
  bool ready() const;
  std::shared_ptr<Url> url() const;
  AtlasUv uv() const;
  std::shared_ptr<engine::RenderTexture> texture() const;
  engine::Task<> loadTask() const;
  void Ref();
  void Unref();

 private:
  ThumbnailImageState* state_;
};

struct ThumbnailImageState {
  explicit ThumbnailImageState(ThumbnailImageCacheService* owner) : owner(owner) {}
  TextureInfo* textureInfo = nullptr;  // none for the reserved corner's placeholders
  TextureHandler handle;
  ThumbnailImage image{*this};
  AtlasUv uv;
  std::shared_ptr<Url> url;
  int32_t refCount = 0;
  TextureState state = TextureState::Unloaded;
  engine::CompletionSource<> loadCompletion = engine::CompletionSource<>::Completed();
  ThumbnailImageCacheService* owner;
  bool isCurrent = true;
  engine::Vector2 uvMin{0, 0}, uvMax{1, 1};
  int slot = -1;        // the cell it occupies, or -1
  uint64_t loadId = 0;  // which load is the live one, so a stale placing step does nothing
};

// The records' thumbnail source: `ThumbnailFor` makes the handle a picture
// record asks for.
class ThumbnailImageCacheService : public core::ThumbnailImageCacheService, public IThumbnailSource {
 public:
  // The parameter the app's own parts pass: the real image service and atlas.
  struct InitParam {
    ImageService* imageService = nullptr;
    DynamicAtlas* dynamicAtlas = nullptr;
  };

  ThumbnailImageCacheService();
  ~ThumbnailImageCacheService() override;

  // Takes this class's InitParam, or the start-up's (whose image service must
  // be the real one; its atlas stand-in is replaced by an atlas of our own).
  void Init(std::any param) override;

  void InitCache() override;
  void ClearCache() override;
  void CreateAtlasTexture() override;
  void ReleaseAtlasTexture() override;
  void ModifyThumbnailScale(float scale) override;

  ThumbnailImage& LoadThumbnail(const std::shared_ptr<Url>& thumbnailUrl, engine::Vector2 uvMin = {0, 0},
                                engine::Vector2 uvMax = {1, 1});
  ThumbnailImage& ReloadThumbnail(const std::shared_ptr<Url>& thumbnailUrl, engine::Vector2 uvMin = {0, 0},
                                  engine::Vector2 uvMax = {1, 1});

  // A picture record's handle: the user's own thumbnail is reloaded (it may
  // have been saved again since it was shown), the others are loaded once.
  std::shared_ptr<ThumbnailImage> ThumbnailFor(const ThumbnailRequest& request) override;

  std::shared_ptr<engine::RenderTexture> sharedTexture() const { return GetTexture(); }
  std::shared_ptr<engine::RenderTexture> GetTexture() const;

  DynamicAtlas* atlas() const { return atlas_; }
  int32_t cellSize() const { return cellSize_; }
  int32_t columns() const { return columns_; }
  int32_t rows() const { return rows_; }
  int32_t cursor() const { return cursor_; }
  // What occupies cell a, or null.
  const ThumbnailImageState* slot(int a) const;
  size_t slotCount() const { return slots_.size(); }

  // From ThumbnailImage.
  void RefThumbnailState(ThumbnailImageState& state);
  void UnrefThumbnailState(ThumbnailImageState& state);

 private:
  ThumbnailImageState& MakeState(const std::shared_ptr<Url>& url, TextureInfo& info, engine::Vector2 uvMin,
                                 engine::Vector2 uvMax);
  int FindAvailableCachePosition();
  engine::Task<> LoadFromSecondary(ThumbnailImageState* state, uint64_t loadId);
  void EndLoad(ThumbnailImageState& state);

  ImageService* images_ = nullptr;
  DynamicAtlas* atlas_ = nullptr;
  std::unique_ptr<DynamicAtlas> ownAtlas_;
  int32_t atlasWidth_ = 0, atlasHeight_ = 0, cellSize_ = 0, columns_ = 0, rows_ = 0;
  int32_t cursor_ = -1;
  std::vector<ThumbnailImageState*> slots_;
  std::vector<std::unique_ptr<ThumbnailImageState>> placeholders_;
  std::map<int32_t, std::unique_ptr<ThumbnailImageState>> states_;
  // States replaced by ReloadThumbnail: page items may still hold their images.
  std::vector<std::unique_ptr<ThumbnailImageState>> replaced_;
  uint64_t nextLoadId_ = 0;
  // Cleared when the service goes, so a load finishing later does nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  // Owned here alone (loads copy alive_, never this): the handles given to
  // the records share it, so their weak holds expire exactly with the cache.
  std::shared_ptr<void> handleLife_ = std::make_shared<char>();
};

}  // namespace data
