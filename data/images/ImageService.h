#pragma once
// Turns image addresses into textures for everything shown outside the
// colouring canvas. One entry per address object, reference-counted: the
// first reference queues a load, the last one queues an unload, and the
// per-frame loop starts at most one load and one unload per frame. Every
// image downloaded once is kept under "{cacheRoot}/images/{hash}.png" and read
// from there afterwards; the set of stored hashes is itself a file.
//
// Entries, queues and callbacks live on the main thread; only the image file
// writes and the registry file writes run on workers, and the set of stored
// hashes, the only state they share, is guarded by its lock.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/placeholders/Services.h"
#include "data/images/Url.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Texture2D.h"
#include "net/web/EngineHttpRequest.h"
#include "net/web/WebRequestService.h"

namespace data {

class ImageService;
class TextureRegistry;

enum class TextureState { Unloaded, QueuedForLoad, Loading, Loaded };

// The public face of one entry.
class TextureInfo {
 public:
  explicit TextureInfo(TextureRegistry& entry) : entry_(&entry) {}
  std::shared_ptr<engine::Texture2D> texture() const;
  const std::shared_ptr<Url>& url() const;
  // Completes when the entry is loaded or a pending load is given up; re-check texture() after it.
  engine::Task<> loadTask() const;
  void Ref();
  void Unref();
  class TextureHandler GetTextureHandler();
  TextureRegistry& entry() const { return *entry_; }

 private:
  TextureRegistry* entry_;
};

// Owns one reference; released once by Dispose.
class TextureHandler {
 public:
  TextureHandler() = default;
  explicit TextureHandler(TextureInfo* info) : info_(info), active_(info != nullptr) {}
  TextureHandler(TextureHandler&& other) noexcept : info_(other.info_), active_(other.active_) { other.active_ = false; }
  TextureHandler& operator=(TextureHandler&& other) noexcept {
    if (this != &other) {
      Dispose();
      info_ = other.info_;
      active_ = other.active_;
      other.active_ = false;
    }
    return *this;
  }
  TextureHandler(const TextureHandler&) = delete;
  TextureHandler& operator=(const TextureHandler&) = delete;
  ~TextureHandler() = default;
  bool active() const { return active_; }
  std::shared_ptr<engine::Texture2D> texture() const { return info_ ? info_->texture() : nullptr; }
  engine::Task<> loadTask() const { return info_ ? info_->loadTask() : engine::CompletedTask(); }
  void Dispose() {
    if (!active_) return;
    active_ = false;
    info_->Unref();
  }

 private:
  TextureInfo* info_ = nullptr;
  bool active_ = false;
};

class TextureRegistry {
 public:
  TextureRegistry(ImageService& owner, std::shared_ptr<Url> address, bool autoDispose);
  std::shared_ptr<engine::Texture2D> texture;
  std::shared_ptr<Url> url;
  TextureInfo info{*this};
  TextureState state = TextureState::Unloaded;
  engine::CompletionSource<> loadCompletion = engine::CompletionSource<>::Completed();
  ImageService* service;
  int32_t refCount = 0;
  bool autoDispose = true;
  // Made once per entry on the queue's image level; the downloaded texture
  // lives in it, so it is only released when the entry unloads.
  std::unique_ptr<net::EngineHttpRequestTexture> request;
  bool storedOnDisk = false;
  std::optional<std::string> pendingBytes;
  bool isCurrent = true;
};

class ImageService : public core::ImageService {
 public:
  ImageService();
  ~ImageService() override;
  void Init(std::any param) override;
  // For tests and tools: the cache folder's root, without the per-frame
  // schedule. Without `web`, the registered web request queue is used.
  void InitWithCacheRoot(const std::string& cacheRoot, net::WebRequestService* web = nullptr);

  TextureInfo& LoadTexture(const std::shared_ptr<Url>& url, bool autoDisposeLoadRequest);
  TextureInfo& ReloadTexture(const std::shared_ptr<Url>& url);
  bool HasCache(int32_t urlHashCode) const;

  // One pass of the per-frame work: one unload, one load start, the pending disk copies.
  void ServiceLoop();

  std::string imageFilePath(int32_t hashCode) const;
  std::string registryFilePath() const;

  // Used by the entries.
  void RefRegistry(TextureRegistry& entry);
  void UnrefRegistry(TextureRegistry& entry);

 private:
  engine::Task<> SendLoadingRequest(TextureRegistry* entry);
  void Finish(TextureRegistry& entry, std::shared_ptr<engine::Texture2D> texture);
  void AddImageToRegistry(TextureRegistry* entry);
  engine::Task<> SaveLocalizedRegistry();
  void LoadLocalizedRegistry();
  void ForgetStoredHash(int32_t hash);
  net::WebRequestService* WebService();
  void BuildRequest(TextureRegistry& entry);

  std::string cacheRoot_;
  net::WebRequestService* web_ = nullptr;
  mutable std::mutex hashesLock_;
  std::vector<int32_t> savedImageHashes_;  // first-insertion order, as written
  std::map<const Url*, TextureRegistry*> registries_;
  std::vector<std::unique_ptr<TextureRegistry>> entries_;  // never freed
  // False once the service is gone: a disk write finishing later leaves it alone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::deque<TextureRegistry*> loadQueue_, disposeQueue_, saveQueue_;
  engine::Task<> registrySaveTask_;
  std::vector<engine::Task<>> running_;
};

}  // namespace data
