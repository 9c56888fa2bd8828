#pragma once
// The launch-data model: one list value holding exactly one LaunchData, which
// every reader takes at index 0. At start-up it holds the offline defaults at
// once and asks the server in the background; a server answer replaces the
// defaults, the page models reload from it and the pages are told to refresh.
//
// The pieces of that reload that belong to other parts of the app (the
// offline defaults, the consent switch, the reward images, the theme
// activities, the page models) are reached through `LaunchDataHooks`, which
// those parts fill in; a hook left empty is skipped.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/placeholders/Models.h"
#include "core/ReadOnlyList.h"
#include "net/launch/LaunchData.h"
#include "platform/engine/Task.h"

namespace net {

struct LaunchDataHooks {
  // The offline defaults (loading banner, default themes, categories,
  // highlights and channel); empty lists with gdpr 0 when unset.
  std::function<LaunchData()> defaults;
  // The consent switch of a server answer.
  std::function<void(const LaunchData&)> setGdpr;
  // Marks the app online after a server answer.
  std::function<void()> markOnline;
  // Registers a converted theme's activities.
  std::function<void(Theme&)> initActivity;
  // A level-reward image address of the answer at its position.
  std::function<void(int index, const std::string& address)> levelRewardImage;
  // Empties the library, daily and collection models.
  std::function<void()> clearPageModels;
  // Reloads them from the new launch data, in turn.
  std::function<engine::Task<>()> reloadPageModels;

  static LaunchDataHooks& Shared();
};

class LaunchDataList : public core::ReadOnlyList<LaunchData> {
 public:
  LaunchDataList() : ReadOnlyList("LaunchDataList") {}
  // Fills the defaults at once and starts the background load.
  core::StorageJob CreateLoadJob() override;
  // The background load; nothing awaits it. Completes when it has finished.
  engine::Task<> CreateLoadJobRemote();
  // The background load started by the last load job.
  const engine::Task<>& remoteLoad() const { return remoteLoad_; }
  void Replace(LaunchData data);

 private:
  engine::Task<> remoteLoad_;
};

class LaunchDataModel : public core::LaunchDataModel {
 public:
  LaunchDataModel();
  LaunchDataList& launchDataList() { return *list_; }
  const LaunchDataList& launchDataList() const { return *list_; }
  // The highlight records of the first launch-data record (0 without one).
  int FirstHighlightCount() const override;

 private:
  LaunchDataList* list_;
};

// Makes the start-up create this folder's real services and the launch-data
// model in place of the core's stand-ins; called once before the first frame.
void InstallServices();

}  // namespace net
