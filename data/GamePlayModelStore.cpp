// The picture model's registry, progress files, favourites and start-up load.
#include <filesystem>

#include "core/Exceptions.h"
#include "core/Framework.h"
#include "data/GalleryLevelList.h"
#include "data/GamePlayModel.h"
#include "data/Settle.h"
#include "data/records/formats/MessagePackSerializer.h"
#include "data/records/formats/NrbfCollections.h"
#include "data/records/PictureId.h"
#include "platform/engine/Log.h"

namespace data {
namespace {

namespace fs = std::filesystem;

// Only a view: the string must outlive the returned span, which holds while a caller keeps the
// loaded bytes in a local during decoding.
std::span<const uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

void LogWithTrace(const std::exception& e) {
  engine::LogError(e.what());
  engine::LogError(engine::StackTraceOf(e));
}

// The stored fields of a record, copied on the main thread so a worker never reads a record the game is changing.
std::shared_ptr<LevelProgressExtendable> StoredCopy(const LevelProgressExtendable& source) {
  auto copy = std::make_shared<LevelProgressExtendable>();
  copy->playTime = source.playTime;
  copy->percentage = source.percentage;
  // Only previousOperation and levelInfo get objects of their own here; the other fields are plain
  // assignments.
  copy->plans = source.plans;
  copy->areas = source.areas;
  if (source.previousOperation)
    copy->previousOperation = std::make_shared<std::vector<int32_t>>(*source.previousOperation);
  if (source.levelInfo) copy->levelInfo = std::make_shared<LevelInfoExtendable>(*source.levelInfo);
  // The copied level info would otherwise still point at the live progress record, and the worker
  // could reach it through this copy.
  if (copy->levelInfo) copy->levelInfo->progressData.reset();
  copy->resultNoWatermark = source.resultNoWatermark;
  copy->favourite = source.favourite;
  return copy;
}

// Waits for an earlier write to end, whether it worked or not. Settle hands a failure back as a
// value, and it is dropped here, so one failed write does not block the writes queued behind it. A
// task that is not valid means there is nothing to wait for.
engine::Task<> AfterPrevious(engine::Task<> before) {
  if (before.Valid()) co_await Settle(before);
}

// The parameters are taken by value because they must live in the coroutine while it waits for the
// earlier save; references to the caller's data could be gone by then.
engine::Task<> WriteStringsAfter(engine::Task<> before, std::vector<std::string> ids, std::string file) {
  co_await AfterPrevious(std::move(before));
  auto writing = engine::RunOnWorker([ids = std::move(ids), file] {
    auto bytes = NrbfCollections::WriteStrings(ids);
    core::LocalFileService::WriteAllBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
  });
  co_await writing;
}

// The worker shares ownership of the stored copy, so the copy lasts until its bytes are written. A
// failed write surfaces at the co_await and so reaches whoever awaits this task.
engine::Task<> WriteProgressAfter(engine::Task<> before, std::shared_ptr<LevelProgressExtendable> stored, std::string file) {
  co_await AfterPrevious(std::move(before));
  auto writing = engine::RunOnWorker([stored, file] {
    auto bytes = MessagePackSerializer::Serialize(stored);
    core::LocalFileService::WriteAllBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), file);
  });
  co_await writing;
}

}  // namespace

void GamePlayModel::Init() {
  auto* files = core::Framework::GetService<core::LocalFileService>();
  if (!files) throw core::UninitializedException();
  Init(*files);
}

void GamePlayModel::Init(core::LocalFileService& files) {
  // Must come first: LoadRegistry builds its path from fileService_.
  fileService_ = &files;
  // Pictures played on this device show their own thumbnails, saved under this root.
  LevelInfoExtendable::thumbnailCacheRoot = files.cacheRoot();
  LoadRegistry();
  // AddValue takes over the unique_ptr, so this member and the two below are plain pointers to
  // lists the model now holds.
  completed_ = static_cast<GalleryLevelList*>(
      &AddValue(std::make_unique<GalleryLevelList>("galleryLevelListCompleted", this)));
  inProgress_ = static_cast<GalleryLevelList*>(
      &AddValue(std::make_unique<GalleryLevelList>("galleryLevelListInProgress", this)));
  favourites_ = static_cast<GalleryLevelList*>(&AddValue(std::make_unique<GalleryLevelList>("galleryFavourite", this)));
  initialised = true;
}

core::StorageJob GamePlayModel::CreateLoadJob() {
  if (loadJobOverride) return loadJobOverride;
  return [this]() { return RunLoadJob(); };
}

// Chooses between a normal load and a one-time move from the single list "gallery_id_list". If
// that list is empty, the base model's job loads the values. Otherwise its levels are expanded and
// every known level is sorted into the completed or in-progress list.
engine::Task<> GamePlayModel::RunLoadJob() {
  core::Framework::LogInitEvent("init_gamePlay", "status", "start");
  auto legacy = std::make_shared<GalleryLevelList>("gallery_id_list", this);
  co_await legacy->CreateLoadJob()();
  if (legacy->empty()) {
    co_await BaseModel::CreateLoadJob()();
  } else {
    co_await legacy->ExpandAll();
    std::vector<std::string> done, started;
    std::vector<Level> known;
    {
      // The records are copied out under the lock and sorted after it is released. The at() call
      // finds each id because RegisterLevels adds to levels_ and levelOrder_ together.
      std::lock_guard lock(levelsLock_);
      for (const auto& id : levelOrder_) known.push_back(levels_.at(id));
    }
    for (const auto& level : known) {
      // Only exactly 100 counts as finished: a level at 99, or one with no progress record, goes
      // to the in-progress list.
      bool finished = level->progressData && level->progressData->percentage == 100;
      (finished ? done : started).push_back(level->id);
    }
    completed_->SetIds(done);
    inProgress_->SetIds(started);
    // Emptied last, so a failure before this point leaves the old ids in place for another try.
    legacy->SetIds({});
  }
  core::Framework::LogInitEvent("init_gamePlay", "status", "finish");
}

std::string GamePlayModel::RegistryFilePath() const { return fileService_->saveRoot() + "/registry.data"; }

std::string GamePlayModel::ProgressFilePath(const std::string& levelId) const {
  // The id becomes part of a file name, so it is checked before the path is built. A rejected id
  // throws, which AsyncLoadProgressDataFromLocal turns into its own exception.
  RequireSafePictureId(levelId);
  return fileService_->saveRoot() + "/" + levelId + ".data";
}

// registry_ answers lookups and registryOrder_ keeps the order that is saved. Both must hold the
// same ids, so a duplicate, for which insert reports false, is not appended a second time.
void GamePlayModel::AddToRegistry(const std::string& id) {
  if (registry_.insert(id).second) registryOrder_.push_back(id);
}

void GamePlayModel::RemoveFromRegistry(const std::string& id) {
  // The search finds the id whenever erase removed one, because the set and the vector change
  // together.
  if (registry_.erase(id)) registryOrder_.erase(std::find(registryOrder_.begin(), registryOrder_.end(), id));
}

bool GamePlayModel::IsRegistered(const std::string& id) const { return registry_.count(id) > 0; }

// Starts from an empty registry, and a missing or empty file leaves it empty, as on a first start.
void GamePlayModel::LoadRegistry() {
  registry_.clear();
  registryOrder_.clear();
  auto bytes = core::LocalFileService::ReadAllBytes(RegistryFilePath());
  if (!bytes || bytes->empty()) return;
  try {
    for (auto& id : NrbfCollections::ReadStringSet(Bytes(*bytes))) AddToRegistry(id);
  } catch (const std::exception& e) {
    // An unreadable registry must not stop every start: keep it aside and rebuild from the progress files.
    LogWithTrace(e);
    // With an error code the rename reports failure without throwing, so the rebuild still runs.
    // It comes before the rebuild because a file now ending in ".bad" no longer passes the ".data"
    // test there.
    std::error_code ec;
    fs::rename(RegistryFilePath(), RegistryFilePath() + ".bad", ec);
    RebuildRegistryFromProgressFiles();
    // Init is not a coroutine and cannot await, so this save runs on its own; a later SaveRegistry
    // still queues behind it.
    SaveRegistry().Forget();
  }
}

void GamePlayModel::RebuildRegistryFromProgressFiles() {
  std::vector<std::string> ids;
  std::error_code ec;
  // With the error code, a folder that cannot be opened gives an empty loop, and so an empty
  // registry, instead of an exception.
  for (const auto& entry : fs::directory_iterator(fileService_->saveRoot(), ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".data") continue;
    std::string id = entry.path().stem().string();
    if (IsSafePictureId(id)) ids.push_back(id);
  }
  // Directory order is unspecified, so sorting makes the rebuilt order the same on each run. The
  // order in which pictures were first registered is not recovered.
  std::sort(ids.begin(), ids.end());
  for (auto& id : ids) AddToRegistry(id);
}

engine::Task<> GamePlayModel::SaveRegistry() {
  // A copy taken now, written after the previous save: saves never overlap and never read a changing set.
  registrySaveTask_ = WriteStringsAfter(registrySaveTask_, registryOrder_, RegistryFilePath());
  // This is the newest link of the chain, so awaiting it also waits for the saves queued before
  // it.
  return registrySaveTask_;
}

GamePlayModel::Level GamePlayModel::GetLevel(const std::string& id) const {
  std::lock_guard lock(levelsLock_);
  auto it = levels_.find(id);
  return it == levels_.end() ? nullptr : it->second;
}

// Makes each entry of the caller's list point at the one shared record for its id. New entries
// become that record themselves, and a registered one also starts loading its progress. The call
// returns once the loads it gathered have ended, failed ones included.
engine::Task<> GamePlayModel::RegisterLevels(std::shared_ptr<std::vector<Level>> infos) {
  std::vector<engine::Task<>> loads;
  {
    std::lock_guard lock(levelsLock_);
    for (auto& slot : *infos) {
      if (!slot) continue;
      auto known = levels_.find(slot->id);
      if (known != levels_.end()) {
        // The known record wins, because other holders already point at it. It only takes over
        // categories it lacks, and the test value when its own is missing or "0". A second entry
        // with the same id in one list also ends up here.
        auto& record = known->second;
        if (!record->categories) record->categories = slot->categories;
        if (!record->test || *record->test == "0") record->test = slot->test;
        slot = record;
        continue;
      }
      levels_[slot->id] = slot;
      levelOrder_.push_back(slot->id);
      if (IsRegistered(slot->id)) {
        auto progress = GenerateLevelProgress(slot->id);
        // The level info must be set before the load starts, since the load reads it. The flag is
        // false because the caller's info is meant to stay and not be replaced by the stored one.
        progress->levelInfo = slot;
        progress->loadTask = AsyncLoadProgressDataFromLocal(progress, false);
        slot->progressData = progress;
      }
    }
    // A second pass over the whole list, so that known records whose load was started by an
    // earlier call are waited for as well.
    for (auto& slot : *infos)
      if (slot && slot->progressData && slot->progressData->loadTask.Valid()) loads.push_back(slot->progressData->loadTask);
  }
  for (auto& load : loads) {
    // A failed local load stays on the record's own task, where opening the picture meets it.
    auto failure = co_await Settle(load);
    if (failure) engine::LogError(MessageOf(failure));
  }
}

// Builds records from ids alone, with result[i] belonging to ids[i]. The true flag below lets the
// level info stored in the progress file fill a record that so far has nothing but its id.
engine::Task<std::vector<GamePlayModel::Level>> GamePlayModel::RegisterLevels(std::vector<std::string> ids) {
  std::vector<Level> result(ids.size());
  std::vector<engine::Task<>> loads;
  {
    std::lock_guard lock(levelsLock_);
    for (size_t i = 0; i < ids.size(); ++i) {
      auto known = levels_.find(ids[i]);
      if (known != levels_.end()) {
        result[i] = known->second;
        continue;
      }
      // Without a progress file there is no source for the level's details, so one such id fails
      // the whole call.
      if (!IsRegistered(ids[i])) throw std::runtime_error("Level is not available on local storage !!!");
      auto level = std::make_shared<LevelInfoExtendable>(ids[i]);
      levels_[ids[i]] = level;
      levelOrder_.push_back(ids[i]);
      result[i] = level;
      auto progress = GenerateLevelProgress(ids[i]);
      progress->levelInfo = level;
      progress->loadTask = AsyncLoadProgressDataFromLocal(progress, true);
      level->progressData = progress;
      loads.push_back(progress->loadTask);
    }
  }
  for (auto& load : loads) {
    auto failure = co_await Settle(load);
    if (failure) engine::LogError(MessageOf(failure));
  }
  co_return result;
}

// Loads in two stages with different outcomes. If the progress file is missing or cannot be
// decoded, the record stays and the package is not read. If only the package fails, the decoded
// progress is kept without plans and areas. Neither makes the task fail; an unusable id does.
engine::Task<> GamePlayModel::AsyncLoadProgressDataFromLocal(Progress progress, bool overrideLevelInfo) {
  std::string path;
  try {
    path = ProgressFilePath(progress->id);
  } catch (const std::exception& e) {
    engine::LogError(e.what());
    throw core::CorruptedLevelDataException();
  }
  auto self = this;
  auto reading = engine::RunOnWorker([self, progress, overrideLevelInfo, path] {
    auto bytes = core::LocalFileService::ReadAllBytes(path);
    try {
      // Thrown inside the try so that a missing file and an empty record share the path of one
      // that cannot be decoded.
      if (!bytes) throw std::runtime_error("No progress file " + path);
      auto stored = MessagePackSerializer::Deserialize<std::shared_ptr<LevelProgressExtendable>>(Bytes(*bytes));
      if (!stored) throw std::runtime_error("The progress file " + path + " holds no record");
      // The level info is replaced only if the caller asked for it and both the file and the
      // record have one.
      progress->CopyFrom(*stored, overrideLevelInfo && stored->levelInfo && progress->levelInfo);
      self->LateInitProgress(*progress);
    } catch (const std::exception& e) {
      LogWithTrace(e);
      // Files of the earlier progress format are not read by this build; the record keeps what it has.
      engine::LogError("The progress of " + progress->id + " is not in a readable earlier format either");
      return;
    }
    try {
      ReadPackageData(*progress);
    } catch (const std::exception& e) {
      LogWithTrace(e);
      // The plans and areas come from the package, never from the stored copy: without them the package is
      // fetched and unpacked again when the picture is opened, and refused there if it is still bad.
      engine::LogError("The unpacked package of " + progress->id + " cannot be read");
      progress->plans = nullptr;
      progress->areas = nullptr;
    }
  });
  co_await reading;
  // Runs after either outcome, because the worker catches its own standard exceptions.
  LateInitProgress(*progress);
}

// An ordinary function, not a coroutine: the copy is taken and the new link is in place when it
// returns, even if nobody awaits it. With three quick saves, the third waits for the second and
// the second for the first, so the file ends with the newest state.
engine::Task<> GamePlayModel::WriteProgressChained(const Progress& progress) {
  // In one step, before any await: take the previous write and become the last one, so writes never overlap.
  auto previous = progress->saveTask;
  auto snapshot = StoredCopy(*progress);
  const std::string path = ProgressFilePath(progress->levelInfo ? progress->levelInfo->id : progress->id);
  progress->saveTask = WriteProgressAfter(previous, snapshot, path);
  return progress->saveTask;
}

engine::Task<> GamePlayModel::SaveProgress(Progress progress, bool updateGallery) {
  // The write is started first and awaited last, so the copy holds the state at the time of the
  // call, whatever changes during the registry save.
  auto write = WriteProgressChained(progress);
  const auto& level = progress->levelInfo;
  bool added = false;
  if (!IsRegistered(level->id)) {
    level->progressData = progress;
    AddToRegistry(level->id);
    added = true;
    co_await SaveRegistry();
  }
  // A picture's first save always files it in a list; later saves do so only on request.
  if (updateGallery || added) {
    if (progress->percentage == 100) {
      completed_->AddLevel(*level);
      inProgress_->RemoveLevel(*level);
    } else {
      completed_->RemoveLevel(*level);
      // Removed and added again, so that a picture already in the list is entered anew.
      inProgress_->RemoveLevel(*level);
      inProgress_->AddLevel(*level);
    }
  }
  co_await write;
}

engine::Task<> GamePlayModel::DeleteProgress(Progress progress) {
  const auto& level = progress->levelInfo;
  const std::string id = level ? level->id : progress->id;
  core::LocalFileService::DeleteFile(LevelProgressExtendable::ThumbnailAddressOf(fileService_->cacheRoot(), id));
  inProgress_->RemoveLevel(*level);
  completed_->RemoveLevel(*level);
  if (progress->favourite) {
    // A favourite keeps its mark on disk: a favourite-only record replaces the progress.
    auto mark = GenerateLevelProgress(id);
    mark->levelInfo = level;
    mark->percentage = -1;
    mark->favourite = true;
    // Taking over the pending write makes the mark queue behind it; otherwise older progress could
    // land on top of the mark. The id stays registered because its file still exists.
    mark->saveTask = progress->saveTask;
    co_await WriteProgressChained(mark);
    progress->saveTask = mark->saveTask;
    co_return;
  }
  // A write still under way would create the file again after the deletion, so it has to end
  // first.
  co_await AfterPrevious(progress->saveTask);
  core::LocalFileService::DeleteFile(ProgressFilePath(id));
  RemoveFromRegistry(id);
  co_await SaveRegistry();
}

engine::Task<> GamePlayModel::ToggleFavourite(Level level) {
  if (level->progressData && level->progressData->favourite) {
    co_await RemoveFromFavourite(level);
  } else {
    co_await AddToFavourite(level);
  }
}

// A picture with progress has its whole record written again with the mark set. One without gets a
// new record at percentage -1, the same form DeleteProgress leaves for a favourite. Listeners and
// the list are updated after the write, so a failed write skips both.
engine::Task<> GamePlayModel::AddToFavourite(Level level) {
  if (IsRegistered(level->id) && level->progressData) {
    level->progressData->favourite = true;
    co_await WriteProgressChained(level->progressData);
  } else {
    auto progress = GenerateLevelProgress(level->id);
    progress->levelInfo = level;
    progress->percentage = -1;
    progress->favourite = true;
    co_await WriteProgressChained(progress);
    level->progressData = progress;
    AddToRegistry(level->id);
    co_await SaveRegistry();
  }
  level->NotifyValueChange();
  favourites_->AddLevel(*level);
}

// Clears the mark but keeps the file and the registry entry, even for a record that held nothing
// else.
engine::Task<> GamePlayModel::RemoveFromFavourite(Level level) {
  if (!level->progressData) co_return;
  level->progressData->favourite = false;
  co_await WriteProgressChained(level->progressData);
  level->NotifyValueChange();
  favourites_->RemoveLevel(*level);
}

}  // namespace data
