/*
 * Loads the stencil, filled, outline and grid textures of one picture in turn and owns the first
 * three until they are disposed. Two static members tie all managers together: loadingInProgress
 * lets one load run at a time, and a raised initGeneration makes an older Init give up after its
 * current load. Each loader keeps its own hold on its entry and on the alive flag, so it can clean
 * up even when the manager was disposed or destroyed during the wait. After Dispose or a failed
 * Init the instance cannot be used again.
 */
#include "game/canvas/GameViewTextureManager.h"

#include <algorithm>
#include <vector>

#include "core/Framework.h"
#include "data/images/Url.h"
#include "data/resources/ResourceService.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/Texture2D.h"

namespace game {

namespace {

constexpr const char* kPrefix = "GameViewTextureManager Init Failed Due To Error: ";

data::ResourceService& Resources() {
  auto* service = core::Framework::GetService<data::ResourceService>();
  if (!service) throw GameViewTextureManagerException(std::string(kPrefix) + "there is no resource service");
  return *service;
}

// Stencil and filled image are both decoded at the stencil size and differ in the mip count.
data::WEBP StencilDescriptor(const core::ImageRenderSpecific& specific, int mipCount) {
  data::WEBP webp;
  webp.width = static_cast<int>(specific.stencilSize[0]);
  webp.height = static_cast<int>(specific.stencilSize[1]);
  webp.useHalfPrecision = false;
  webp.mipCount = mipCount;
  return webp;
}

// The texture rows of a top-row-first pixel array: texture row 0 is the bottom.
std::vector<engine::Color32> BottomRowFirst(const data::NativePixelArray& pixels) {
  std::vector<engine::Color32> rows(static_cast<size_t>(pixels.width) * pixels.height);
  const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
  // In a picture 4 rows high, texture row 0 takes source row 3 and row 3 takes source row 0. Each
  // pixel is four bytes.
  for (int y = 0; y < pixels.height; ++y)
    std::copy_n(pixels.bytes.data() + static_cast<size_t>(pixels.height - 1 - y) * rowBytes, rowBytes,
                reinterpret_cast<uint8_t*>(rows.data() + static_cast<size_t>(y) * pixels.width));
  return rows;
}

}  // namespace

int GameViewTextureManager::initGeneration = 0;
bool GameViewTextureManager::loadingInProgress = false;

GameViewTextureManager::GameViewTextureManager() : alive_(std::make_shared<bool>(true)) {}

GameViewTextureManager::~GameViewTextureManager() {
  *alive_ = false;
  // A manager dropped without Dispose still frees what it owns.
  if (state_ != -1) {
    for (const char* key : {"stencil", "outline", "filled"}) DisposeTexture(key);
  }
}

engine::Task<> GameViewTextureManager::Init(core::ImageRenderSpecific imageRenderSpecific,
                                            std::optional<std::string> outlineFileAddress,
                                            std::optional<std::string> stencilFileAddress,
                                            std::optional<std::string> filledFileAddress,
                                            std::shared_ptr<engine::Texture> gridTexture, bool loadStencilData) {
  // State 1 means loaded, so a repeated Init changes nothing; -1 means disposed or failed, which
  // is final.
  if (state_ == 1) co_return;
  if (state_ == -1) throw GameViewTextureManagerException(std::string(kPrefix) + "Run init on corrupted instance");
  renderSpecific_ = imageRenderSpecific;
  const int stamp = ++initGeneration;
  const std::shared_ptr<bool> alive = alive_;
  bool holdsLoading = false;
  // The stamp goes stale when any manager starts an Init or is disposed; the flag turns false when
  // this manager is destroyed. The lambda reads locals and a static, so it works even after
  // destruction.
  auto stopped = [&] { return stamp != initGeneration || !*alive; };
  try {
    while (loadingInProgress) co_await engine::Delay(16);
    if (stopped()) throw GameViewTextureManagerException(std::string(kPrefix) + "Init progress was stopped");
    for (const char* key : {"stencil", "filled", "outline", "grid"}) {
      textures_[key] = std::make_shared<TextureInfo>();
      loadingInProgress = holdsLoading = true;
      const std::string k = key;
      if (k == "stencil") {
        auto load = LoadStencil(stencilFileAddress, loadStencilData);
        co_await load;
      } else if (k == "filled") {
        auto load = LoadFilled(filledFileAddress);
        co_await load;
      } else if (k == "outline") {
        auto load = LoadOutline(outlineFileAddress);
        co_await load;
      } else {
        LoadGrid(gridTexture);
      }
      loadingInProgress = holdsLoading = false;
      // Nothing suspends between clearing the flag and setting it for the next key, so a waiting
      // newer run gets its turn when this one throws here. Say stamp 5 is loading the filled image
      // as stamp 6 starts: 5 finishes that image, throws, and 6 goes on.
      if (stopped()) throw GameViewTextureManagerException(std::string(kPrefix) + "Init progress was stopped");
    }
    state_ = 1;
    co_return;
  } catch (...) {
    // A load that failed must not hold every later load back.
    if (holdsLoading) loadingInProgress = false;
    std::exception_ptr failure = std::current_exception();
    // The manager no longer exists, so the failure leaves as it is, before any member is touched.
    if (!*alive) std::rethrow_exception(failure);
    // A superseded run's failure never stops the newer run.
    if (stamp == initGeneration) {
      // Dispose raises initGeneration, which is harmless while this run is the newest. The other
      // branch does the same cleanup without raising it, as that would make the newer run's stamp
      // stale.
      Dispose();
    } else {
      state_ = -1;
      for (const char* key : {"stencil", "outline", "filled"}) DisposeTexture(key);
    }
    // The manager's own exceptions already carry the prefix and pass unchanged; others are logged
    // and wrapped, so the caller has one type to catch while the manager lives.
    try {
      std::rethrow_exception(failure);
    } catch (const GameViewTextureManagerException&) {
      throw;
    } catch (const std::exception& e) {
      engine::LogError(e.what());
      engine::LogError(engine::StackTraceOf(e));
      throw GameViewTextureManagerException(kPrefix + std::string(e.what()));
    } catch (...) {
      engine::LogError("unknown exception");
      throw GameViewTextureManagerException(kPrefix + std::string("unknown exception"));
    }
  }
}

engine::Task<> GameViewTextureManager::LoadStencil(std::optional<std::string> fileAddress, bool loadData) {
  // A missing address is no error: the entry stays with a null texture, and the other two file
  // loaders do the same.
  if (!fileAddress) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const std::shared_ptr<TextureInfo> entry = textures_["stencil"];
  const data::Url url(*fileAddress);
  // Decoded once: the pixel array, from which the texture is made.
  // Tasks are named before they are awaited: GCC 12 may destroy a temporary of a co_await twice.
  auto read = Resources().RawLoadData(url, StencilDescriptor(renderSpecific_, 1));
  std::shared_ptr<data::NativePixelArray> pixels = co_await read;
  if (pixels->width <= 0 || pixels->height <= 0)
    throw data::ResourceLoadException(*fileAddress, "WEBP", "Texture2D");
  auto flip = engine::RunOnWorker([pixels] { return BottomRowFirst(*pixels); });
  std::vector<engine::Color32> rows = co_await flip;
  auto texture = engine::Texture2D::Create(pixels->width, pixels->height, engine::TextureFormat::RGBA32);
  texture->name = "stencil";
  texture->SetPixels32(rows);
  texture->Apply(false, true);
  // Recorded before the check below, so LastLoaded also knows a texture that is dropped on
  // arrival.
  entry->loaded = texture;
  // DisposeTexture may have run during the wait, when the entry had no texture to destroy yet, so
  // the loader must destroy the late one itself.
  if (!*alive || !entry->valid) {
    texture->Destroy();
    co_return;  // the pixel array goes with this frame
  }
  entry->texture = texture;
  // When the data is not asked for, the array is freed as this coroutine ends.
  if (loadData) entry->data = std::move(pixels);
}

engine::Task<> GameViewTextureManager::LoadFilled(std::optional<std::string> fileAddress) {
  if (!fileAddress) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const std::shared_ptr<TextureInfo> entry = textures_["filled"];
  const data::Url url(*fileAddress);
  auto decode = Resources().RawLoad(url, StencilDescriptor(renderSpecific_, 3));
  std::shared_ptr<engine::Texture> texture = co_await decode;
  entry->loaded = texture;
  if (!*alive || !entry->valid) {
    if (texture) texture->Destroy();
    co_return;
  }
  entry->texture = std::move(texture);
}

engine::Task<> GameViewTextureManager::LoadOutline(std::optional<std::string> fileAddress) {
  if (!fileAddress) co_return;
  const std::shared_ptr<bool> alive = alive_;
  const std::shared_ptr<TextureInfo> entry = textures_["outline"];
  const data::Url url(*fileAddress);
  data::PDF pdf;
  pdf.width = 1024;
  pdf.height = 1024;
  auto render = Resources().RawLoad(url, pdf);
  std::shared_ptr<engine::Texture> texture = co_await render;
  entry->loaded = texture;
  if (!*alive || !entry->valid) {
    if (texture) texture->Destroy();
    co_return;
  }
  entry->texture = std::move(texture);
}

void GameViewTextureManager::LoadGrid(std::shared_ptr<engine::Texture> gridTexture) {
  // Relies on Init having just created the entry. The grid belongs to whoever passed it in, so its
  // key is missing from the disposal lists.
  textures_["grid"]->texture = std::move(gridTexture);
}

std::shared_ptr<engine::Texture> GameViewTextureManager::GetTexture(const std::string& key) const {
  auto it = textures_.find(key);
  if (it == textures_.end() || !it->second->valid) return nullptr;
  return it->second->texture;
}

// Returns an empty array, not null, for an unknown or disposed key or when no data was kept, so
// callers can read it without a null test.
std::shared_ptr<data::NativePixelArray> GameViewTextureManager::GetData(const std::string& key) const {
  auto it = textures_.find(key);
  if (it == textures_.end() || !it->second->valid || !it->second->data)
    return std::make_shared<data::NativePixelArray>();
  return it->second->data;
}

std::weak_ptr<engine::Texture> GameViewTextureManager::LastLoaded(const std::string& key) const {
  auto it = textures_.find(key);
  return it == textures_.end() ? std::weak_ptr<engine::Texture>() : it->second->loaded;
}

void GameViewTextureManager::Dispose() {
  state_ = -1;
  // Stops an Init that is still running; since the counter is static, this holds for one in
  // another manager too.
  ++initGeneration;
  for (const char* key : {"stencil", "outline", "filled"}) DisposeTexture(key);
}

// Destroys the texture even if others still hold a pointer to it. Clearing valid tells a loader
// still waiting to drop its result, and a second call finds no texture and does nothing more.
void GameViewTextureManager::DisposeTexture(const std::string& key) {
  auto it = textures_.find(key);
  if (it == textures_.end()) return;
  it->second->valid = false;
  if (it->second->texture) it->second->texture->Destroy();
  it->second->texture.reset();
}

}  // namespace game
