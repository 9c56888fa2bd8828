/*
 * Keeps thumbnails in the cells of a shared atlas and counts their users. Asking for a thumbnail
 * yields a handle; the first Ref starts the load, and LoadFromSecondary then finds a cell, copies
 * the picture in and lets go of the full-size image. A loaded picture whose count falls to zero
 * stays in its cell until the search gives that cell away. slots_ points from cells to states and
 * each state's slot points back, so both must change together.
 */
#include "data/thumbnails/ThumbnailImageCacheService.h"

#include <cmath>
#include <string>

#include "core/BusService.h"
#include "core/Exceptions.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "data/records/LevelInfoExtendable.h"
#include "platform/engine/Log.h"

namespace data {

namespace {
engine::Vector2 ToVector(const TextureCoord& c) { return {c[0], c[1]}; }
}  // namespace

// ---------------------------------------------------------------- public face

bool ThumbnailImage::ready() const { return state_->state == TextureState::Loaded; }

std::shared_ptr<Url> ThumbnailImage::url() const {
  return state_->textureInfo ? state_->textureInfo->url() : state_->url;
}

AtlasUv ThumbnailImage::uv() const { return state_->uv; }

std::shared_ptr<engine::RenderTexture> ThumbnailImage::texture() const { return state_->owner->GetTexture(); }

// Each load gets a new completion source, so a task taken before the Ref that starts a load does
// not follow that load.
engine::Task<> ThumbnailImage::loadTask() const { return state_->loadCompletion.GetTask(); }

void ThumbnailImage::Ref() {
  // After a reload the old handle's state is no longer current, so late Ref and Unref calls on it
  // do nothing instead of upsetting a count.
  if (state_->isCurrent) state_->owner->RefThumbnailState(*state_);
}

void ThumbnailImage::Unref() {
  if (state_->isCurrent) state_->owner->UnrefThumbnailState(*state_);
}

// ---------------------------------------------------------------- service

ThumbnailImageCacheService::ThumbnailImageCacheService() = default;

// The image service was registered first, so it is still there: the handles
// of loads in flight go back to it.
ThumbnailImageCacheService::~ThumbnailImageCacheService() {
  *alive_ = false;
  // alive_ is already false here, so a load that resumes later returns before it touches its state
  // or the service.
  for (auto& [hash, state] : states_) state->handle.Dispose();
  for (auto& state : replaced_) state->handle.Dispose();
}

void ThumbnailImageCacheService::Init(std::any param) {
  if (const auto* own = std::any_cast<InitParam>(&param)) {
    images_ = own->imageService;
    atlas_ = own->dynamicAtlas;
    initParam.imageService = images_;
  } else if (const auto* boot = std::any_cast<core::ThumbnailImageCacheService::InitParam>(&param)) {
    initParam = *boot;
    // Gives null when the service is of another class; that is logged below, and asking for a new
    // thumbnail then throws.
    images_ = dynamic_cast<ImageService*>(boot->imageService);
  } else {
    throw core::WrongTypeException();
  }
  // The start-up's atlas is an empty stand-in for the scene's; the cache then keeps its own.
  if (!atlas_) {
    ownAtlas_ = std::make_unique<DynamicAtlas>();
    atlas_ = ownAtlas_.get();
  }
  if (!images_) engine::LogError("The thumbnail cache has no image service: thumbnails will not load");
  initState.Confirm();
}

std::shared_ptr<ThumbnailImage> ThumbnailImageCacheService::ThumbnailFor(const ThumbnailRequest& r) {
  ThumbnailImage* image = nullptr;
  switch (r.source) {
    case ThumbnailRequest::Source::Local:
      // A local address is read anew on every request, which retires the handle given out before;
      // the other sources reuse the state they have.
      image = &ReloadThumbnail(std::make_shared<LocalUrl>(r.address), ToVector(r.uvMin), ToVector(r.uvMax));
      break;
    case ThumbnailRequest::Source::AssetAddress:
      image = &LoadThumbnail(std::make_shared<AssetAddressUrl>(r.address), ToVector(r.uvMin), ToVector(r.uvMax));
      break;
    case ThumbnailRequest::Source::Remote:
      image = &LoadThumbnail(std::make_shared<RemoteUrl>(r.address), ToVector(r.uvMin), ToVector(r.uvMax));
      break;
  }
  // The cache keeps every handle it made for as long as it exists; the
  // returned pointer shares the life token, so weak holders learn when it goes.
  return std::shared_ptr<ThumbnailImage>(handleLife_, image);
}

std::shared_ptr<engine::RenderTexture> ThumbnailImageCacheService::GetTexture() const {
  return atlas_ ? atlas_->atlasTexture() : nullptr;
}

const ThumbnailImageState* ThumbnailImageCacheService::slot(int a) const {
  return a >= 0 && static_cast<size_t>(a) < slots_.size() ? slots_[a] : nullptr;
}

void ThumbnailImageCacheService::CreateAtlasTexture() {
  if (atlas_) atlas_->CreateTexture();
}

void ThumbnailImageCacheService::ReleaseAtlasTexture() {
  if (atlas_) atlas_->ReleaseTexture();
}

void ThumbnailImageCacheService::InitCache() {
  // A table still in use is emptied first, so its states learn they lost their cells.
  if (!slots_.empty()) ClearCache();
  // The atlas's own sizes, which are the framework's of the moment it was made.
  if (atlas_ && atlas_->atlasTexture()) {
    atlasWidth_ = static_cast<int32_t>(atlas_->atlasSize().x);
    atlasHeight_ = static_cast<int32_t>(atlas_->atlasSize().y);
    cellSize_ = static_cast<int32_t>(atlas_->cellSize().x);
  } else {
    atlasWidth_ = atlasHeight_ = core::Framework::GetSize(core::Framework::SizeType::DynamicTexture);
    cellSize_ = core::Framework::GetSize(core::Framework::SizeType::ThumbnailPresent);
  }
  // Only whole cells count: an atlas of 2048 with cells of 300 has 6 columns and leaves 248 pixels
  // unused. A cell size of zero gives an empty table.
  columns_ = cellSize_ > 0 ? atlasWidth_ / cellSize_ : 0;
  rows_ = cellSize_ > 0 ? atlasHeight_ / cellSize_ : 0;
  slots_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), nullptr);
  // The search begins one past the cursor, so −1 makes it start at cell 0.
  cursor_ = -1;

  // The cells under the reserved corner image are never handed out.
  placeholders_.clear();
  // Rounded up, because a partly covered cell is lost as well: with cells of 200, 512 / 200 gives
  // 3, so 3 × 3 cells are reserved.
  const int k = cellSize_ > 0 ? static_cast<int>(std::ceil(static_cast<double>(DynamicAtlas::kReservedSide) / cellSize_)) : 0;
  for (int i = 0; i < k && i < rows_; ++i) {
    for (int j = 0; j < k && j < columns_; ++j) {
      auto placeholder = std::make_unique<ThumbnailImageState>(this);
      // A count that nobody releases makes the search pass over this cell for good. slots_ holds a
      // plain pointer, while placeholders_ owns the state.
      placeholder->refCount = 1;
      placeholder->state = TextureState::Loaded;
      // Cells are numbered row by row: with 8 columns, row 1 and column 2 give 10.
      // LoadFromSecondary undoes this with % and /.
      placeholder->slot = j + i * columns_;
      slots_[placeholder->slot] = placeholder.get();
      placeholders_.push_back(std::move(placeholder));
    }
  }
  initState.Confirm();
}

// Takes the cell from every occupant but leaves the reference counts, so holders still owe their
// Unref and a state loads again only on a Ref that starts from zero.
void ThumbnailImageCacheService::ClearCache() {
  cursor_ = -1;
  for (auto& occupant : slots_) {
    if (!occupant) continue;
    occupant->handle.Dispose();
    occupant->state = TextureState::Unloaded;
    occupant->slot = -1;
    occupant->loadCompletion.TrySetResult();
    occupant = nullptr;
  }
  // The loop has already emptied the cells, so none of them points to a placeholder destroyed
  // here.
  placeholders_.clear();
}

// The order matters: the new scale must be set before the atlas is made, the cell table takes its
// sizes from that atlas, and the message goes last so that listeners find the new texture in
// place.
void ThumbnailImageCacheService::ModifyThumbnailScale(float scale) {
  ClearCache();
  ReleaseAtlasTexture();
  core::Framework::SetThumbnailScale(scale);
  CreateAtlasTexture();
  InitCache();
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(core::SharedTextureCreated());
}

ThumbnailImageState& ThumbnailImageCacheService::MakeState(const std::shared_ptr<Url>& url, TextureInfo& info,
                                                           engine::Vector2 uvMin, engine::Vector2 uvMax) {
  auto state = std::make_unique<ThumbnailImageState>(this);
  state->textureInfo = &info;
  state->url = url;
  state->uvMin = uvMin;
  state->uvMax = uvMax;
  // Overwriting an entry would destroy a state that handles still use, so callers come here only
  // when the address has none. The state sits behind a pointer, which keeps returned references
  // valid as the table grows.
  auto& stored = states_[url->hashCode()];
  stored = std::move(state);
  return *stored;
}

ThumbnailImage& ThumbnailImageCacheService::LoadThumbnail(const std::shared_ptr<Url>& thumbnailUrl,
                                                          engine::Vector2 uvMin, engine::Vector2 uvMax) {
  if (!thumbnailUrl) throw std::invalid_argument("A thumbnail needs an address");
  // A known address keeps the part of the image given in its first request; uvMin and uvMax are
  // ignored here.
  if (auto it = states_.find(thumbnailUrl->hashCode()); it != states_.end()) return it->second->image;
  if (!images_) throw core::UninitializedException();
  // The full-size image is dropped once its load has ended: only the cell keeps it.
  return MakeState(thumbnailUrl, images_->LoadTexture(thumbnailUrl, true), uvMin, uvMax).image;
}

ThumbnailImage& ThumbnailImageCacheService::ReloadThumbnail(const std::shared_ptr<Url>& thumbnailUrl,
                                                            engine::Vector2 uvMin, engine::Vector2 uvMax) {
  if (!thumbnailUrl) throw std::invalid_argument("A thumbnail needs an address");
  if (!images_) throw core::UninitializedException();
  if (auto it = states_.find(thumbnailUrl->hashCode()); it != states_.end()) {
    ThumbnailImageState& old = *it->second;
    old.isCurrent = false;
    // Whoever waits for the unfinished load is released, since that load will not complete the
    // task any more.
    if (old.state == TextureState::Loading) old.loadCompletion.TrySetResult();
    old.handle.Dispose();
    old.state = TextureState::Unloaded;
    // Its holders' releases no longer reach it, so its cell is freed now.
    if (old.slot >= 0 && static_cast<size_t>(old.slot) < slots_.size() && slots_[old.slot] == &old)
      slots_[old.slot] = nullptr;
    old.slot = -1;
    // Moved aside rather than destroyed, because handles given out earlier and a load still
    // waiting point to it. The move leaves the state at its address, so only the emptied entry is
    // erased.
    replaced_.push_back(std::move(it->second));
    states_.erase(it);
  }
  return MakeState(thumbnailUrl, images_->ReloadTexture(thumbnailUrl), uvMin, uvMax).image;
}

void ThumbnailImageCacheService::RefThumbnailState(ThumbnailImageState& state) {
  // Only the first user of an unloaded state starts a load; a picture still in its cell is simply
  // taken up again.
  const bool start = state.refCount == 0 && state.state == TextureState::Unloaded && state.textureInfo;
  // Counted first: a full-size image already in memory places the thumbnail at once.
  ++state.refCount;
  if (!start) return;
  state.state = TextureState::Loading;
  state.handle = state.textureInfo->GetTextureHandler();
  state.loadCompletion = engine::CompletionSource<>();
  // After a quick Unref and Ref the state is Loading again while the earlier load may still be
  // waiting; only the number tells the two apart.
  state.loadId = ++nextLoadId_;
  // Everything above must be set by now, as the load may run to its end inside this call.
  LoadFromSecondary(&state, state.loadId).Forget();
}

void ThumbnailImageCacheService::UnrefThumbnailState(ThumbnailImageState& state) {
  // Thrown before the count changes, so it never goes below zero.
  if (state.refCount <= 0) throw core::MismatchedDereferenceException();
  --state.refCount;
  // Only an unfinished load is given up; a loaded picture keeps its cell and can be used again
  // without loading.
  if (state.refCount == 0 && state.state == TextureState::Loading) {
    state.handle.Dispose();
    state.state = TextureState::Unloaded;
    state.loadCompletion.TrySetResult();
  }
}

int ThumbnailImageCacheService::FindAvailableCachePosition() {
  const int count = static_cast<int>(slots_.size());
  for (int step = 1; step <= count; ++step) {
    // Goes once round the table, beginning after the last cell handed out: with 8 cells and the
    // cursor at 5 the order is 6, 7, 0 … 5. The cell filled last is thus tried last.
    int a = ((cursor_ + step) % count + count) % count;
    ThumbnailImageState* occupant = slots_[a];
    if (occupant && occupant->refCount != 0) continue;
    if (occupant) {
      // The former occupant must forget its cell, or it would show the next picture; its next Ref
      // loads it again.
      occupant->state = TextureState::Unloaded;
      occupant->slot = -1;
      occupant->uv = {};
      slots_[a] = nullptr;
    }
    cursor_ = a;
    return a;
  }
  return -1;
}

// The state needs its final values before this call, because completing the task may let waiting
// code run at once.
void ThumbnailImageCacheService::EndLoad(ThumbnailImageState& state) {
  state.handle.Dispose();
  state.loadCompletion.TrySetResult();
}

engine::Task<> ThumbnailImageCacheService::LoadFromSecondary(ThumbnailImageState* state, uint64_t loadId) {
  // A copy of the shared flag outlives the service, so it can be tested after the wait even when
  // the service is gone.
  auto alive = alive_;
  try {
    co_await state->handle.loadTask();
  } catch (...) {
    // A failed load goes on to the checks below, so that its waiters are released as well.
    engine::LogException(std::current_exception());
  }
  // Gone, or this load was given up (last reference dropped, cache cleared, reloaded) meanwhile.
  if (!*alive || state->loadId != loadId || state->state != TextureState::Loading) co_return;

  // Once InitCache has made cells, cell 0 belongs to a placeholder, so an empty one means the
  // cache was cleared and not set up again.
  if (slots_.empty() || !slots_[0]) {
    state->state = TextureState::Unloaded;
    EndLoad(*state);
    co_return;
  }
  std::shared_ptr<engine::Texture2D> texture = state->handle.texture();
  if (texture && !texture->IsDestroyed() && GetTexture()) {
    int a = FindAvailableCachePosition();
    if (a < 0) {
      engine::LogWarning("Every thumbnail cell is in use; " + state->url->address() + " is not shown");
      state->state = TextureState::Unloaded;
    } else {
      // Cell 10 in a table of 8 columns with cells of 256 starts at x = 512, y = 256.
      const float x = static_cast<float>(cellSize_ * (a % columns_));
      const float y = static_cast<float>(cellSize_ * (a / columns_));
      const float side = static_cast<float>(cellSize_);
      state->uv = atlas_->CopyTo({x, y}, {side, side}, texture, state->uvMin, state->uvMax);
      state->state = TextureState::Loaded;
      state->slot = a;
      slots_[a] = state;
    }
  } else {
    state->state = TextureState::Unloaded;
  }
  // Reached with and without a picture, so the full-size image is let go and waiters continue in
  // either case.
  EndLoad(*state);
}

}  // namespace data
