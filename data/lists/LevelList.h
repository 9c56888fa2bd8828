#pragma once
// One pageable list of pictures: a library category, a collection or the
// daily list. Pages come from the content server through the list's own
// request object, or from the offline content while no launch data has come
// from the server in this run. Finished pictures are held back while the
// user hides them, remembering where each stood so that it can go back, and
// pictures pinned to a position (by a deep link) keep that position as pages
// arrive. Lists are never stored on the device.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/ReadOnlyList.h"
#include "data/records/LevelInfoExtendable.h"
#include "net/api/LevelListApi.h"
#include "platform/engine/Task.h"

namespace data {

class GamePlayModel;

class LevelList : public core::ReadOnlyList<std::shared_ptr<LevelInfoExtendable>> {
 public:
  using Level = std::shared_ptr<LevelInfoExtendable>;

  // A held-back finished picture and the position it goes back to.
  struct LevelData {
    LevelData(int32_t _index, Level _levelinfo) : index(_index), levelinfo(std::move(_levelinfo)) {}
    int32_t index;
    Level levelinfo;
  };

  // Without a model the picture model is found in the data service.
  LevelList(std::string name, std::unique_ptr<net::LevelListApi> remoteApi, GamePlayModel* model = nullptr);
  ~LevelList();
  LevelList(const LevelList&) = delete;
  LevelList& operator=(const LevelList&) = delete;

  // A list without name or request that is already at its end; pages show it
  // before a real list is bound.
  static std::unique_ptr<LevelList> Dummy();

  // The user's setting: finished pictures stay in the lists. The shell sets it.
  static inline bool IsShowColoredPics = true;

  std::string id;
  // The library category the list is bound to ("For You", "New", ...); none
  // for collection and daily lists.
  std::optional<std::string> catalogName;
  std::string savedCatalogName;
  bool endReached = false;

  // The number of pictures received, 0 at the end of the list, -1 when the
  // server gave no answer. Callers during a fetch share it.
  engine::Task<int32_t> Expand(int32_t expandRange);

  void InsertLevelAt(const std::string& levelId, int32_t index);
  void DoInsert(const std::string& levelId, int32_t index);
  void RemoveColoredLevel();
  void RemoveColoredLevel(const std::string& levelId);
  void LeachColoredPics();
  bool ResetColoredLevelById(const std::string& levelId);
  void ResetToCompleteList();
  void ClearColoredDict();

  // Empties a list of offline placeholders; a list of real pictures only
  // forgets that it was at its end.
  void ClearBlank();
  // Empties the list for a new first page with extra query text; pins and a
  // fetch in flight stay.
  void ClearList(std::string parameter);
  void ClearOldData();
  std::string GetEventParameter();

  net::LevelListApi* remoteApi() const { return remoteApi_.get(); }
  bool fetching() const { return pendingFetch_.Valid(); }
  const std::map<std::string, LevelData>& heldBackById() const { return heldBackById_; }
  const std::map<int32_t, Level>& heldBackByIndex() const { return heldBackByIndex_; }
  std::optional<int32_t> OriginalIndexOf(const std::string& levelId) const;

 private:
  engine::Task<int32_t> RetrieveDataFromServer(int32_t expandRange);
  engine::Task<int32_t> Fetch(int32_t expandRange);
  static engine::Task<int32_t> RetrieveDataFromDummy();
  void InitLevelIndex();
  void AddOriginalIndex(const std::string& levelId);
  void InsertOriginalIndex(const std::string& levelId, int32_t index);
  std::optional<std::size_t> PositionOf(const std::string& levelId) const;
  bool IsFinished(const Level& level) const;
  GamePlayModel* Model() const;
  void InsertClamped(int32_t index, Level level);
  // Forgets the pictures, the held-back ones and the original order.
  void ClearItems();

  std::unique_ptr<net::LevelListApi> remoteApi_;
  GamePlayModel* model_;
  engine::Task<int32_t> pendingFetch_;
  // False once the list is gone: a fetch still in flight then ends without touching it.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  uint64_t fetchGeneration_ = 0;
  std::string eventParameter_;
  bool firstFetch_ = true;
  int32_t nextOriginalIndex_ = 0;
  std::map<std::string, LevelData> heldBackById_;
  std::vector<std::pair<std::string, int32_t>> pinnedInserts_;  // in the order of pinning
  std::map<int32_t, Level> heldBackByIndex_;
  std::unordered_map<std::string, int32_t> originalIndexById_;
};

}  // namespace data
