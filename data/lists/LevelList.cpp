/*
 * Holds a picture list that grows page by page and takes finished pictures out while remembering
 * where they belong. Expand starts a page through Fetch, which runs RetrieveDataFromServer; that
 * registers the pictures with the model, appends and numbers them, takes out the finished ones
 * unless they are to be shown, and then applies the pinned places. The held-back maps and the
 * original indices feed the next page's offset and overlap check and the reset methods, so they
 * have to change together with `items`. The shared `alive_` flag lets a fetch that outlives the
 * list stop before it touches members.
 */
#include "data/lists/LevelList.h"

#include <algorithm>
#include <cmath>

#include "core/DataService.h"
#include "core/Framework.h"
#include "core/Utils.h"
#include "core/placeholders/Services.h"
#include "data/GamePlayModel.h"
#include "data/Settle.h"
#include "data/offline/OfflineController.h"
#include "platform/engine/Log.h"

namespace data {

namespace {

constexpr const char* kPlaceholderPrefix = "tempLevel_";

bool IsPlaceholder(const std::string& id) { return id.starts_with(kPlaceholderPrefix); }

// The day number the list requests send: whole days since the first launch,
// counted from 1.
int32_t DayNumber() {
  const auto first = core::Utils::GetDateFromPlayerPref("LOG_SERVICE_DAY_ONE");
  const double seconds = engine::DateTime::Now().TotalSecondsSince(first);
  // 90000 seconds after the first launch is one whole day, so day 2. A clock set back before the
  // first launch gives a negative span, which still counts as day 1.
  return static_cast<int32_t>(std::max(0.0, std::floor(seconds / 86400.0))) + 1;
}

}  // namespace

LevelList::LevelList(std::string name, std::unique_ptr<net::LevelListApi> remoteApi, GamePlayModel* model)
    : ReadOnlyList(std::move(name)), remoteApi_(std::move(remoteApi)), model_(model) {}

// A list without a request: `endReached` makes Expand answer 0 and keeps it away from
// RetrieveDataFromServer, which throws when there is no request.
std::unique_ptr<LevelList> LevelList::Dummy() {
  auto list = std::make_unique<LevelList>("", nullptr);
  list->endReached = true;
  return list;
}

// The model given at construction wins; otherwise the registered one is looked up on each call.
// Null when neither exists, so callers have to check.
GamePlayModel* LevelList::Model() const {
  if (model_) return model_;
  auto* dataService = core::Framework::GetService<core::DataService>();
  return dataService && dataService->HasModel<GamePlayModel>() ? dataService->GetModel<GamePlayModel>() : nullptr;
}

std::optional<int32_t> LevelList::OriginalIndexOf(const std::string& levelId) const {
  auto it = originalIndexById_.find(levelId);
  if (it == originalIndexById_.end()) return std::nullopt;
  return it->second;
}

std::optional<std::size_t> LevelList::PositionOf(const std::string& levelId) const {
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] && items[i]->id == levelId) return i;
  return std::nullopt;
}

bool LevelList::IsFinished(const Level& level) const {
  return level && level->progressData && level->progressData->percentage >= 100;
}

// An index outside the list goes to the nearest end: in a list of 3, index 7 inserts at 3 and
// index -2 at 0.
void LevelList::InsertClamped(int32_t index, Level level) {
  const auto at = std::min<std::size_t>(static_cast<std::size_t>(std::max(0, index)), items.size());
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), std::move(level));
}

engine::Task<int32_t> LevelList::RetrieveDataFromDummy() {
  co_await engine::NextFrame();
  co_return 0;
}

engine::Task<int32_t> LevelList::Expand(int32_t expandRange) {
  if (endReached) return RetrieveDataFromDummy();
  // Calls made while a page is in flight share its task, and their own `expandRange` is ignored.
  if (pendingFetch_.Valid()) return pendingFetch_;
  auto fetch = Fetch(expandRange);
  // A substitute page can complete before this returns; it is no longer in
  // flight then, and the next Expand must fetch again.
  if (!fetch.IsDone()) pendingFetch_ = fetch;
  return fetch;
}

LevelList::~LevelList() { *alive_ = false; }

engine::Task<int32_t> LevelList::Fetch(int32_t expandRange) {
  const uint64_t generation = ++fetchGeneration_;
  // Copied before the first wait, because the member itself is gone if the list is destroyed
  // meanwhile.
  auto alive = alive_;
  auto retrieving = RetrieveDataFromServer(expandRange);
  // The failure is taken as a value so that the marker is dropped before it is thrown on;
  // otherwise a failed page would be handed out again by later Expand calls.
  auto failure = co_await Settle(retrieving);
  if (!*alive) co_return -1;
  // Only this fetch's own marker is dropped: an emptying may have let a newer
  // fetch start meanwhile.
  if (generation == fetchGeneration_) pendingFetch_ = {};
  if (failure) std::rethrow_exception(failure);
  co_return retrieving.Result();
}

// Gives the number of pictures the page brought, including repeated ones, or -1 when there was no
// result or the list is gone.
engine::Task<int32_t> LevelList::RetrieveDataFromServer(int32_t expandRange) {
  if (!remoteApi_) throw std::logic_error("the picture list " + name() + " has no request");
  const int32_t day = DayNumber();
  auto alive = alive_;
  std::optional<std::vector<Level>> result;
  if (!OfflineController::receivedRemoteLaunchData) {
    result = OfflineController::CreateLevelInfoExtendableByCatalog(catalogName.value_or(""), remoteApi_->path());
  } else {
    // Only pictures hidden one at a time are in `heldBackByIndex_`. Of 20 pictures with 3 hidden
    // in bulk and 1 singly, 16 are shown and the offset is 17, so the next page repeats three
    // places and the overlap check below drops the known ids.
    const int32_t offset = firstFetch_ ? 0 : static_cast<int32_t>(items.size() + heldBackByIndex_.size());
    auto running = remoteApi_->Run(id, offset, expandRange, day, GetEventParameter());
    result = co_await running;
    if (!*alive) co_return -1;
    // What the list showed before stays visible until the first server answer is here, and is
    // cleared before the new pictures are appended.
    if (firstFetch_) {
      firstFetch_ = false;
      // Not ClearOldData: this fetch is still the one in flight until it ends.
      ClearItems();
    }
  }
  // `endReached` is left as it was, so a later Expand can ask again.
  if (!result) co_return -1;

  auto* model = Model();
  if (!model) throw std::runtime_error("the picture list " + name() + " needs the picture model");
  auto registered = std::make_shared<std::vector<Level>>(std::move(*result));
  auto registering = model->RegisterLevels(registered);
  co_await registering;
  if (!*alive) co_return -1;

  // Saved only when the catalogue name differs from the last one saved, so further pages of the
  // same catalogue are not saved again.
  if (OfflineController::receivedRemoteLaunchData && catalogName &&
      (*catalogName == "For You" || *catalogName == "New") && *catalogName != savedCatalogName) {
    OfflineController::SaveLevelInfoExtendableToLoacl(*catalogName, *registered);
    savedCatalogName = *catalogName;
  }

  for (const auto& level : *registered) {
    if (!level) continue;
    // Pictures hidden in bulk are known only by id, so the server repeats
    // them at the overlap of the next page.
    if (!heldBackById_.empty() && originalIndexById_.count(level->id)) continue;
    items.push_back(level);
  }
  InitLevelIndex();
  // Pins are applied after every page because DoInsert ignores an index beyond the end: a pin at
  // 25 does nothing with 20 pictures and takes effect once the list is long enough.
  const auto pins = pinnedInserts_;
  for (const auto& [pinnedId, index] : pins) DoInsert(pinnedId, index);
  // The page's own size is compared, not what was appended, so skipped repeats do not end the
  // list. Asking for 20 and getting 14 does.
  if (static_cast<int32_t>(registered->size()) < expandRange) endReached = true;
  NotifyChanged();
  co_return static_cast<int32_t>(registered->size());
}

void LevelList::InitLevelIndex() {
  // Every picture is looked at, not only those after the count of indices
  // handed out: pictures hidden in bulk or skipped at an overlap shift that
  // count, and a picture left without an index would come again with the
  // next page's overlap and show twice.
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (IsPlaceholder(items[i]->id)) return;  // placeholders get no places and hide nothing
    AddOriginalIndex(items[i]->id);
  }
  // This comes after the numbering, because a picture taken out in bulk is recognised in the next
  // page's overlap by its original index.
  LeachColoredPics();
}

void LevelList::AddOriginalIndex(const std::string& levelId) {
  // A known id keeps its index and does not advance the counter: A, B, A gives A 0, B 1 and a next
  // index of 2.
  if (originalIndexById_.emplace(levelId, nextOriginalIndex_).second) ++nextOriginalIndex_;
}

void LevelList::InsertOriginalIndex(const std::string& levelId, int32_t index) {
  // Makes room first: inserting at 1 among A 0, B 1, C 2 moves B to 2 and C to 3.
  for (auto& [key, original] : originalIndexById_)
    if (original >= index) ++original;
  originalIndexById_.emplace(levelId, index);
}

// The place is remembered even if nothing can be inserted yet, and a second call for the same
// picture replaces its earlier place.
void LevelList::InsertLevelAt(const std::string& levelId, int32_t index) {
  auto pin = std::find_if(pinnedInserts_.begin(), pinnedInserts_.end(),
                          [&](const auto& entry) { return entry.first == levelId; });
  if (pin != pinnedInserts_.end()) {
    pin->second = index;
  } else {
    pinnedInserts_.emplace_back(levelId, index);
  }
  DoInsert(levelId, index);
}

void LevelList::DoInsert(const std::string& levelId, int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return;
  const auto at = static_cast<std::size_t>(index);
  if (items[at]->id == levelId) return;
  auto* model = Model();
  Level level = model ? model->GetLevel(levelId) : nullptr;
  if (!level) return;
  // A picture already shown trades places with the one at `index`, so the list does not grow and
  // the picture does not appear twice.
  if (auto j = PositionOf(levelId)) {
    const std::string& hereId = items[at]->id;
    if (originalIndexById_.count(hereId) && originalIndexById_.count(levelId)) {
      originalIndexById_[hereId] = static_cast<int32_t>(*j);
      originalIndexById_[levelId] = index;
    }
    std::swap(items[at], items[*j]);
    return;
  }
  engine::Log("Insert a Level Info:index:" + std::to_string(index) + ",id:" + levelId +
              ",catalog:" + catalogName.value_or(""));
  items.insert(items.begin() + index, level);
  InsertOriginalIndex(levelId, index);
  // A finished picture is inserted first and then taken out, so that the held-back maps record its
  // place.
  if (IsFinished(level) && !IsShowColoredPics) RemoveColoredLevel(levelId);
}

void LevelList::RemoveColoredLevel() {
  if (items.empty() || IsShowColoredPics) return;
  auto* model = Model();
  // Walks from the end, so an erase does not shift the positions still to be visited.
  for (std::size_t p = items.size(); p-- > 0;) {
    Level known = model ? model->GetLevel(items[p]->id) : nullptr;
    if (!known || !IsFinished(known)) continue;
    if (!heldBackById_.count(known->id)) {
      // Pictures held back on an earlier page are missing before this one, so
      // its place in the complete list is further on by their number.
      const auto at = static_cast<int32_t>(p);
      // With one picture held back at place 2, a finished one now at 5 is recorded at 6. Those
      // taken out earlier in this same pass have higher places and are not counted.
      const auto before = std::count_if(heldBackById_.begin(), heldBackById_.end(),
                                        [&](const auto& entry) { return entry.second.index <= at; });
      heldBackById_.emplace(known->id, LevelData(at + static_cast<int32_t>(before), items[p]));
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(p));
  }
}

void LevelList::RemoveColoredLevel(const std::string& levelId) {
  auto position = PositionOf(levelId);
  if (!position) return;
  const auto p = static_cast<int32_t>(*position);
  // The index must exist before `originalIndexById_.at` below, which throws for an unknown id.
  if (!originalIndexById_.count(levelId)) {
    if (IsPlaceholder(levelId)) return;
    AddOriginalIndex(levelId);
  }
  Level picture = items[*position];
  heldBackByIndex_[originalIndexById_.at(levelId)] = picture;
  if (!heldBackById_.count(levelId)) {
    const auto before = std::count_if(heldBackById_.begin(), heldBackById_.end(),
                                      [&](const auto& entry) { return entry.second.index <= p; });
    heldBackById_.emplace(levelId, LevelData(p + static_cast<int32_t>(before), picture));
  }
  items.erase(items.begin() + p);
}

void LevelList::LeachColoredPics() {
  if (!items.empty() && !IsShowColoredPics) RemoveColoredLevel();
}

// True means the picture is known as held back, not that it was put back: one that still has
// progress stays out. Missing progress data counts as 0 percent.
bool LevelList::ResetColoredLevelById(const std::string& levelId) {
  if (items.empty() || heldBackById_.empty()) return false;
  auto held = heldBackById_.find(levelId);
  if (held == heldBackById_.end()) return false;
  // The entry stays after a reset, so a picture put back once must not be
  // put back a second time.
  if (PositionOf(levelId)) return true;
  const auto& level = held->second.levelinfo;
  const int32_t percentage = level && level->progressData ? level->progressData->percentage : 0;
  if (percentage <= 0) InsertClamped(held->second.index, level);
  return true;
}

void LevelList::ResetToCompleteList() {
  try {
    std::vector<const LevelData*> ordered;
    for (const auto& [key, data] : heldBackById_) ordered.push_back(&data);
    // Lowest place first, so each insert finds the places before it filled. With B and D shown, A
    // held at 0 and C at 2, this gives A B C D; the other way round, C would end up after D.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const LevelData* a, const LevelData* b) { return a->index < b->index; });
    for (const LevelData* data : ordered)
      if (data->levelinfo && !PositionOf(data->levelinfo->id)) InsertClamped(data->index, data->levelinfo);
  } catch (const std::exception& e) {
    engine::LogError(std::string("重制回完整列表出错:") + e.what());
  }
}

// Pictures still hidden stay out of `items`, and neither reset method can bring them back
// afterwards.
void LevelList::ClearColoredDict() {
  heldBackByIndex_.clear();
  heldBackById_.clear();
}

// Empties the list only if it starts with a placeholder; real pictures stay, and in both cases
// Expand may fetch again.
void LevelList::ClearBlank() {
  endReached = false;
  if (items.empty() || !items.front() || !IsPlaceholder(items.front()->id)) return;
  ClearOldData();
  engine::Log(catalogName.value_or("") + "      Clearing");
}

// The parameter waits here until the next server request takes it.
void LevelList::ClearList(std::string parameter) {
  eventParameter_ = std::move(parameter);
  endReached = false;
  ClearItems();
}

void LevelList::ClearOldData() {
  pendingFetch_ = {};
  // With fetch 1 still running, this makes the generation 2 and the next fetch 3, so fetch 1
  // leaves the newer marker alone when it ends.
  ++fetchGeneration_;
  ClearItems();
}

// The numbering restarts at 0 along with the maps. `pinnedInserts_` is kept, so pins apply to the
// new content too.
void LevelList::ClearItems() {
  items.clear();
  heldBackByIndex_.clear();
  originalIndexById_.clear();
  heldBackById_.clear();
  nextOriginalIndex_ = 0;
}

// Hands the parameter out once; later requests send an empty one until ClearList sets it again.
std::string LevelList::GetEventParameter() { return std::exchange(eventParameter_, ""); }

}  // namespace data
