/*
 * Keeps the ordered picture ids of one gallery list in memory and on disk, and turns them into
 * records a page at a time. `items` holds the records for the front of `ids`, so its size marks
 * where the next page begins; adding a new id or removing one empties it. Paging asks the picture
 * model for the records, while changes to the ids go through a chain of writes.
 */
#include "data/GalleryLevelList.h"

#include <algorithm>

#include "core/DataService.h"
#include "core/Framework.h"
#include "core/LocalFileService.h"
#include "data/GamePlayModel.h"
#include "data/Settle.h"
#include "data/records/formats/NrbfCollections.h"
#include "platform/engine/Log.h"

namespace data {

GalleryLevelList::GalleryLevelList(std::string name, GamePlayModel* model)
    : core::ReadOnlyList<std::shared_ptr<LevelInfoExtendable>>(std::move(name)), model_(model) {}

// The model is looked up again on each call when none was given, and may be null, so callers check
// it.
GamePlayModel* GalleryLevelList::Model() const {
  if (model_) return model_;
  auto* dataService = core::Framework::GetService<core::DataService>();
  return dataService ? dataService->GetModel<GamePlayModel>() : nullptr;
}

std::string GalleryLevelList::FilePath() const {
  auto* model = Model();
  auto* files = model ? model->fileService() : core::Framework::GetService<core::LocalFileService>();
  if (!files) throw std::runtime_error("No local file service for the gallery list " + name());
  return files->saveRoot() + "/" + name() + ".data";
}

core::StorageJob GalleryLevelList::CreateLoadJob() {
  return [this]() { return Load(); };
}

engine::Task<> GalleryLevelList::Load() {
  const std::string path = FilePath();
  auto reading = engine::RunOnWorker([path] { return core::LocalFileService::ReadAllBytes(path); });
  std::optional<std::string> read = co_await reading;
  // A file that is missing or empty leaves an empty list, not the ids held before.
  ids.clear();
  if (read && !read->empty()) {
    try {
      ids = NrbfCollections::ReadStringList(
          std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(read->data()), read->size()));
    } catch (const std::exception& e) {
      // A damaged list starts empty rather than stopping the start-up.
      engine::LogError(e.what());
      engine::LogError(engine::StackTraceOf(e));
      ids.clear();
    }
  }
}

core::StorageJob GalleryLevelList::CreateSaveJob() {
  return [this]() { return Save(); };
}

namespace {
// The arguments are taken by value because they must outlive the caller's statement while this
// waits. Settle hands back a failure instead of throwing, so a failed write does not stop the one
// queued behind it.
engine::Task<> WriteAfter(engine::Task<> before, std::vector<std::string> list, std::string file) {
  if (before.Valid()) co_await Settle(before);
  auto writing = engine::RunOnWorker([list = std::move(list), file] {
    auto bytes = NrbfCollections::WriteStrings(list);
    core::LocalFileService::WriteAllBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
  });
  co_await writing;
}
}  // namespace

engine::Task<> GalleryLevelList::Save() {
  // The old tail of the chain becomes the task to wait for and the new write becomes the tail. The
  // ids are copied here, so later changes do not alter a queued write.
  saveChain_ = WriteAfter(saveChain_, ids, FilePath());
  return saveChain_;
}

void GalleryLevelList::SetIds(std::vector<std::string> newIds) {
  ids = std::move(newIds);
  Save().Forget();
}

void GalleryLevelList::AddLevel(const LevelInfoExtendable& level) {
  // An id already in the list keeps its place; the list is still saved and listeners are still
  // told.
  if (std::find(ids.begin(), ids.end(), level.id) == ids.end()) {
    ids.insert(ids.begin(), level.id);
    // A new front id shifts the others by one, so the loaded records no longer line up with `ids`
    // and paging starts again from the first.
    items.clear();
  }
  Save().Forget();
  NotifyValueChange();
}

void GalleryLevelList::RemoveLevel(const LevelInfoExtendable& level) {
  auto it = std::find(ids.begin(), ids.end(), level.id);
  if (it != ids.end()) {
    ids.erase(it);
    items.clear();
  }
  Save().Forget();
  NotifyValueChange();
}

engine::Task<> GalleryLevelList::Expand(int expandRange) {
  if (endReached()) co_return;
  // Two loads at once would both start at the same position and add the same records twice, so a
  // second caller just waits for the running page.
  if (pendingLoad.Valid() && !pendingLoad.IsDone()) {
    co_await pendingLoad;
    co_return;
  }
  pendingLoad = LoadFromDisk(expandRange);
  co_await pendingLoad;
  pendingLoad = {};
}

engine::Task<int> GalleryLevelList::LoadFromDisk(int expandRange) {
  auto* model = Model();
  // An id whose picture is no longer registered would block this page for good: drop it first.
  if (model) {
    size_t before = ids.size();
    auto stale = [&](const std::string& id) { return !model->IsRegistered(id); };
    // Only ids behind the loaded records are checked, which keeps `items` and `ids` in step.
    ids.erase(std::remove_if(ids.begin() + static_cast<long>(std::min(items.size(), ids.size())), ids.end(), stale),
              ids.end());
    if (ids.size() != before) Save().Forget();
  }
  // With 10 ids, 3 loaded and a range of 4, n is min(4, 7) = 4 and the page is ids 3 to 6. The
  // sizes are cast before subtracting so the difference can go below zero instead of wrapping.
  int n = std::min<int>(expandRange, static_cast<int>(ids.size()) - static_cast<int>(items.size()));
  if (n < 1) co_return n;
  std::vector<std::string> page(ids.begin() + static_cast<long>(items.size()),
                                ids.begin() + static_cast<long>(items.size()) + n);
  if (!model) {
    engine::LogError("No picture model for the gallery list " + name());
    co_return 0;
  }
  auto registering = model->RegisterLevels(page);
  auto failure = co_await Settle(registering);
  if (failure) {
    engine::LogError(MessageOf(failure));
    co_return 0;
  }
  for (auto& record : registering.Result()) items.push_back(record);
  co_return n;
}

}  // namespace data
