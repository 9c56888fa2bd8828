#include "data/images/ImageService.h"

#include <algorithm>
#include <filesystem>

#include "core/Exceptions.h"
#include "core/Framework.h"
#include "core/LocalFileService.h"
#include "core/ScheduleService.h"
#include "data/Settle.h"
#include "data/records/formats/NrbfCollections.h"
#include "data/resources/TexturePrestoreService.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace data {

// ---------------------------------------------------------------- entries

TextureRegistry::TextureRegistry(ImageService& owner, std::shared_ptr<Url> address, bool dispose)
    : url(std::move(address)), service(&owner), autoDispose(dispose) {}

std::shared_ptr<engine::Texture2D> TextureInfo::texture() const { return entry_->texture; }
const std::shared_ptr<Url>& TextureInfo::url() const { return entry_->url; }
engine::Task<> TextureInfo::loadTask() const { return entry_->loadCompletion.GetTask(); }
void TextureInfo::Ref() {
  if (entry_->isCurrent) entry_->service->RefRegistry(*entry_);
}
void TextureInfo::Unref() {
  if (entry_->isCurrent) entry_->service->UnrefRegistry(*entry_);
}
TextureHandler TextureInfo::GetTextureHandler() {
  Ref();
  return TextureHandler(this);
}

// ---------------------------------------------------------------- service

ImageService::ImageService() = default;
ImageService::~ImageService() { *alive_ = false; }

void ImageService::Init(std::any param) {
  initParam = core::Utils::ParseAs<InitParam>(param);
  if (!initParam.localFileService) throw core::UninitializedException();
  if (initParam.scheduleService) initParam.scheduleService->Schedule([this] { ServiceLoop(); });
  InitWithCacheRoot(initParam.localFileService->cacheRoot(),
                    dynamic_cast<net::WebRequestService*>(initParam.webRequestService));
  initState.Confirm();
}

void ImageService::InitWithCacheRoot(const std::string& cacheRoot, net::WebRequestService* web) {
  web_ = web;
  // The built-in thumbnails are texture assets: JPEG or PNG files named in the asset catalogue.
  engine::Assets::Get().RegisterKind<engine::Texture2D>(
      "texture", [](const std::filesystem::path& file) -> std::shared_ptr<engine::Texture2D> {
        auto bytes = core::LocalFileService::ReadAllBytes(file.string());
        if (!bytes) return nullptr;
        auto texture = engine::Texture2D::Create(1, 1);
        if (!texture->LoadImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()), true))
          return nullptr;
        return texture;
      });
  cacheRoot_ = cacheRoot;
  core::LocalFileService::CreateDirectory(cacheRoot_ + "/images");
  LoadLocalizedRegistry();
}

std::string ImageService::imageFilePath(int32_t hashCode) const {
  return cacheRoot_ + "/images/" + std::to_string(hashCode) + ".png";
}
std::string ImageService::registryFilePath() const { return cacheRoot_ + "/images/registry.data"; }

bool ImageService::HasCache(int32_t urlHashCode) const {
  std::lock_guard lock(hashesLock_);
  return std::find(savedImageHashes_.begin(), savedImageHashes_.end(), urlHashCode) != savedImageHashes_.end();
}

net::WebRequestService* ImageService::WebService() {
  if (!web_) web_ = core::Framework::GetService<net::WebRequestService>();
  return web_;
}

void ImageService::BuildRequest(TextureRegistry& entry) {
  auto* web = WebService();
  if (!web) return;
  // Images come after the picture package on the queue; a lost connection
  // is asked again until the image arrives or the entry lets go of it.
  entry.request = web->BuildRequest<net::EngineHttpRequestTexture>(4);
  entry.request->timeout = 5;
  entry.request->retryCount = -1;
  entry.request->url = entry.url->address();
  // The request owns the texture it downloaded and destroys it when it is
  // disposed, so it is never disposed on its own while the entry shows it:
  // the entry releases it when it unloads.
  entry.request->autoDispose = false;
}

TextureInfo& ImageService::LoadTexture(const std::shared_ptr<Url>& url, bool autoDisposeLoadRequest) {
  auto it = registries_.find(url.get());
  if (it == registries_.end()) {
    entries_.push_back(std::make_unique<TextureRegistry>(*this, url, autoDisposeLoadRequest));
    BuildRequest(*entries_.back());
    it = registries_.emplace(url.get(), entries_.back().get()).first;
  }
  it->second->autoDispose = autoDisposeLoadRequest;
  return it->second->info;
}

TextureInfo& ImageService::ReloadTexture(const std::shared_ptr<Url>& url) {
  bool storedOnDisk = false;
  if (auto it = registries_.find(url.get()); it != registries_.end()) {
    TextureRegistry& old = *it->second;
    old.isCurrent = false;
    if (old.state == TextureState::QueuedForLoad || old.state == TextureState::Loading) old.loadCompletion.TrySetResult();
    // Disposing first wakes a load still waiting on the request, which then sees the entry is no longer current.
    if (old.request) old.request->Dispose();
    old.request.reset();
    old.state = TextureState::Unloaded;
    old.texture.reset();
    storedOnDisk = old.storedOnDisk;
  }
  entries_.push_back(std::make_unique<TextureRegistry>(*this, url, true));
  BuildRequest(*entries_.back());
  entries_.back()->storedOnDisk = storedOnDisk;
  registries_[url.get()] = entries_.back().get();
  return entries_.back()->info;
}

void ImageService::RefRegistry(TextureRegistry& entry) {
  if (entry.refCount == 0 && entry.state != TextureState::Loaded) {
    entry.loadCompletion = engine::CompletionSource<>();
    if (entry.state == TextureState::Unloaded) {
      entry.state = TextureState::QueuedForLoad;
      loadQueue_.push_back(&entry);
    }
  }
  ++entry.refCount;
}

void ImageService::UnrefRegistry(TextureRegistry& entry) {
  if (entry.refCount <= 0) throw core::MismatchedDereferenceException();
  if (--entry.refCount == 0) {
    disposeQueue_.push_back(&entry);
    if (entry.state == TextureState::QueuedForLoad || entry.state == TextureState::Loading)
      entry.loadCompletion.TrySetResult();
  }
}

void ImageService::ServiceLoop() {
  while (!disposeQueue_.empty()) {
    TextureRegistry* entry = disposeQueue_.front();
    disposeQueue_.pop_front();
    if (entry->refCount > 0 || entry->state == TextureState::Unloaded) continue;
    // Ends a running download or releases a finished one with its texture; the request is kept for the next load.
    if (entry->request) entry->request->Dispose();
    entry->state = TextureState::Unloaded;
    entry->texture.reset();
    break;
  }
  bool started = false;
  while (!loadQueue_.empty()) {
    TextureRegistry* entry = loadQueue_.front();
    loadQueue_.pop_front();
    if (entry->state != TextureState::QueuedForLoad) continue;
    running_.push_back(SendLoadingRequest(entry));
    started = true;
    break;
  }
  bool handed = !saveQueue_.empty();
  while (!saveQueue_.empty()) {
    AddImageToRegistry(saveQueue_.front());
    saveQueue_.pop_front();
  }
  if (started || handed) registrySaveTask_ = SaveLocalizedRegistry();
  std::erase_if(running_, [](const engine::Task<>& t) { return t.IsDone(); });
}

void ImageService::Finish(TextureRegistry& entry, std::shared_ptr<engine::Texture2D> texture) {
  entry.texture = std::move(texture);
  if (entry.refCount > 0) {
    entry.state = TextureState::Loaded;
    entry.loadCompletion.TrySetResult();
  }
}

namespace {

std::string UpgradeToHttps(std::string address) {
  // Only the scheme: "http" elsewhere in the address (a path, a query) is left alone.
  if (address.find("https") == std::string::npos && address.starts_with("http://"))
    address.replace(0, 7, "https://");
  return address;
}

}  // namespace

engine::Task<> ImageService::SendLoadingRequest(TextureRegistry* entry) {
  entry->state = TextureState::Loading;
  const Url& url = *entry->url;
  if (dynamic_cast<const AssetAddressUrl*>(&url)) {
    auto handle = engine::Assets::Get().LoadAsync<engine::Texture2D>(url.address());
    auto texture = co_await handle.task;
    handle.Release();
    if (texture) {
      engine::Log("Loaded texture at address:" + url.address());
    } else {
      engine::LogError("Failed to load texture at address:" + url.address());
    }
    // A failed asset load ends like a failed download: no texture, and the waiters are woken.
    Finish(*entry, texture);
    co_return;
  }
  const bool local = dynamic_cast<const LocalUrl*>(&url) != nullptr;
  std::string address = url.address();
  if (!local) {
    // Only web addresses are downloaded; a server's "file://" address would copy a device file.
    if (!url.address().starts_with("http://") && !url.address().starts_with("https://")) {
      engine::LogError("Not a web address: " + url.address());
      Finish(*entry, nullptr);
      co_return;
    }
    entry->storedOnDisk = entry->storedOnDisk || HasCache(url.hashCode());
    address = UpgradeToHttps(entry->storedOnDisk ? "file://" + imageFilePath(url.hashCode()) : url.address());
    auto* prestore = core::Framework::GetService<TexturePrestoreService>();
    if (auto texture = prestore ? prestore->GetPrestoreTexture(address) : nullptr) {
      if (entry->isCurrent) Finish(*entry, texture);
      co_return;
    }
  }
  if (!entry->request) BuildRequest(*entry);
  if (!entry->request) {
    engine::LogError("There is no web request queue to load " + address);
    if (entry->isCurrent) Finish(*entry, nullptr);
    co_return;
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    net::EngineHttpRequestTexture* request = entry->request.get();
    // A request left finished by the previous load is released before it runs again.
    request->Dispose();
    request->url = address;
    // A file on the device does not appear by asking again; only downloads repeat.
    request->retryCount = address.starts_with("file://") ? 0 : -1;
    co_await request->Run();
    // Unloaded or replaced meanwhile: the entry's new state stands.
    if (!entry->isCurrent || entry->request.get() != request) co_return;
    if (request->state() != net::BaseQueuedWebRequest::State::Finished) co_return;
    const bool ok = request->succeeded();
    if (!ok && !local && entry->storedOnDisk && attempt == 0) {
      // The disk copy is gone or unreadable: forget it and download once more.
      ForgetStoredHash(url.hashCode());
      entry->storedOnDisk = false;
      registrySaveTask_ = SaveLocalizedRegistry();
      address = UpgradeToHttps(url.address());
      continue;
    }
    if (ok && !local && !entry->storedOnDisk && !entry->pendingBytes) {
      entry->pendingBytes = std::string(request->data()->begin(), request->data()->end());
      saveQueue_.push_back(entry);
    }
    Finish(*entry, ok ? request->texture() : nullptr);
    co_return;
  }
}

void ImageService::AddImageToRegistry(TextureRegistry* entry) {
  if (!entry->pendingBytes) return;
  auto bytes = std::make_shared<std::string>(*entry->pendingBytes);
  const std::string path = imageFilePath(entry->url->hashCode());
  const int32_t hash = entry->url->hashCode();
  // The worker only writes the file; the service's own state is touched back
  // on the main thread, and only while the service still exists.
  auto writing = engine::RunOnWorker([bytes, path] { core::LocalFileService::WriteAllBytes(*bytes, path); });
  // Cleared whatever the outcome, so a failed write never keeps the bytes in memory.
  writing.ContinueWith([this, alive = alive_, entry, writing, hash] {
    if (!*alive) return;
    entry->pendingBytes.reset();
    if (writing.IsFaulted()) {
      engine::LogError("An image could not be kept on the device: " + MessageOf(writing.Error()));
      return;
    }
    std::lock_guard lock(hashesLock_);
    if (std::find(savedImageHashes_.begin(), savedImageHashes_.end(), hash) == savedImageHashes_.end())
      savedImageHashes_.push_back(hash);
  });
}

void ImageService::ForgetStoredHash(int32_t hash) {
  std::lock_guard lock(hashesLock_);
  std::erase(savedImageHashes_, hash);
}

engine::Task<> ImageService::SaveLocalizedRegistry() {
  auto alive = alive_;
  auto previous = registrySaveTask_;
  if (previous.Valid()) co_await Settle(previous);
  if (!*alive) co_return;
  const std::string path = registryFilePath();
  // Written out on the main thread; the worker gets only the bytes.
  std::vector<uint8_t> bytes;
  {
    std::lock_guard lock(hashesLock_);
    bytes = NrbfCollections::WriteInt32s(savedImageHashes_);
  }
  auto writing = engine::RunOnWorker([bytes = std::move(bytes), path] {
    core::LocalFileService::WriteAllBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path);
  });
  auto failure = co_await Settle(writing);
  if (failure) engine::LogError("The image registry could not be saved: " + MessageOf(failure));
}

void ImageService::LoadLocalizedRegistry() {
  std::lock_guard lock(hashesLock_);
  savedImageHashes_.clear();
  auto bytes = core::LocalFileService::ReadAllBytes(registryFilePath());
  if (!bytes || bytes->empty()) return;
  try {
    savedImageHashes_ = NrbfCollections::ReadInt32Set(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
  } catch (const std::exception& e) {
    engine::LogError(e.what());
    engine::LogError(engine::StackTraceOf(e));
    savedImageHashes_.clear();
  }
}

}  // namespace data
