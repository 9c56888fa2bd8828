#pragma once
// The picture model: the one record of every picture met in this run, the
// registry of pictures that have a progress file, the progress files
// themselves, the favourite mark and the three gallery lists of the user's
// own pictures. It also turns a picture record into a progress record ready
// for play: the package is taken from the app's assets or downloaded,
// unpacked into "{cacheRoot}/{id}/" on a worker and its detail.json parsed
// into plans and areas.
//
// The main thread drives everything; only unpacking, parsing and file reads
// and writes run on workers. `levels` is guarded by its lock for every read
// and write, since RegisterLevels adds to it from workers.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "core/LocalFileService.h"
#include "core/placeholders/Models.h"
#include "data/records/LevelInfoExtendable.h"
#include "data/records/LevelProgressExtendable.h"
#include "net/records/DetailJson.h"
#include "platform/engine/Task.h"

namespace data {

class GalleryLevelList;

class GamePlayModel : public core::GamePlayModel {
 public:
  using Progress = std::shared_ptr<LevelProgressExtendable>;
  using Level = std::shared_ptr<LevelInfoExtendable>;

  GamePlayModel();
  ~GamePlayModel() override;

  // Takes the local file service from the service registry.
  void Init() override;
  void Init(core::LocalFileService& files);
  core::StorageJob CreateLoadJob() override;

  // ---- Package loading ----
  engine::Task<Progress> PrepareLevelForPlay(Level info);
  // `keepProgress` keeps the play time, percentage and fills (a stored
  // picture whose unpacked folder has gone).
  engine::Task<> AsyncLoadProgressDataFromRemote(Progress progress, bool keepProgress = false);
  // Throws std::invalid_argument for a malformed package description.
  static void ParseMetadata(const net::DetailJson& detailJson, LevelProgressExtendable& progress);
  // Reads the unpacked package that LateInitProgress gave `progress` the addresses of: parses its
  // detail.json and checks its boxes file and region image against it (UnpackedPackage), then sets the
  // plans and areas. Throws, leaving them as they were, for a package the game could not draw. Any thread.
  static void ReadPackageData(LevelProgressExtendable& progress);
  // Throws core::CorruptedLevelDataException for an id that may not name a
  // file and for an unknown canvas kind.
  void LateInitProgress(LevelProgressExtendable& progress) const;
  std::map<std::string, std::string> CacheFilePathDic(const std::string& levelId) const;
  static Progress GenerateLevelProgress(const std::string& id);

  // ---- Registry, progress, favourites ----
  engine::Task<> RegisterLevels(std::shared_ptr<std::vector<Level>> infos);
  engine::Task<std::vector<Level>> RegisterLevels(std::vector<std::string> ids);
  Level GetLevel(const std::string& id) const;
  bool IsRegistered(const std::string& id) const;
  engine::Task<> AsyncLoadProgressDataFromLocal(Progress progress, bool overrideLevelInfo);
  engine::Task<> SaveProgress(Progress progress, bool updateGallery);
  engine::Task<> DeleteProgress(Progress progress);
  engine::Task<> ToggleFavourite(Level level);
  engine::Task<> AddToFavourite(Level level);
  engine::Task<> RemoveFromFavourite(Level level);
  void LoadRegistry();
  engine::Task<> SaveRegistry();
  std::string RegistryFilePath() const;
  // Throws UnsafePictureIdException for an id that may not name a file.
  std::string ProgressFilePath(const std::string& levelId) const;

  const std::vector<std::string>& registryIds() const { return registryOrder_; }
  GalleryLevelList& galleryLevelListCompleted() { return *completed_; }
  GalleryLevelList& galleryLevelListInProgress() { return *inProgress_; }
  GalleryLevelList& galleryFavouriteList() { return *favourites_; }
  core::LocalFileService* fileService() const { return fileService_; }

  // The package password suffix; from the build setting.
  static std::string zipKeySuffix;

 private:
  engine::Task<> RunLoadJob();
  // Chains a write of the record's stored fields behind its previous write.
  engine::Task<> WriteProgressChained(const Progress& progress);
  void AddToRegistry(const std::string& id);
  void RemoveFromRegistry(const std::string& id);
  void RebuildRegistryFromProgressFiles();

  core::LocalFileService* fileService_ = nullptr;
  std::vector<std::string> registryOrder_;
  std::unordered_set<std::string> registry_;
  mutable std::mutex levelsLock_;
  std::map<std::string, Level> levels_;
  std::vector<std::string> levelOrder_;
  engine::Task<> registrySaveTask_;
  GalleryLevelList* completed_ = nullptr;
  GalleryLevelList* inProgress_ = nullptr;
  GalleryLevelList* favourites_ = nullptr;
};

}  // namespace data
