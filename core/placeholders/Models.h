#pragma once
// Stand-ins for the data models the start-up creates, each a named model
// without values until its own part of the app lands. LaunchDataModel and
// GamePlayModel let a test replace their load jobs.

#include <functional>
#include <memory>
#include <string>

#include "core/BaseModel.h"
#include "core/RuntimeValueType.h"

namespace core {

// The editor-made achievement configuration handed over by the boot configuration.
struct AchievementConfig {};

class AchievementModel : public BaseModel {
 public:
  explicit AchievementModel(AchievementConfig* config) : BaseModel("AchievementModel"), config(config) {}
  AchievementConfig* config;
};

class InventoryModel : public BaseModel {
 public:
  InventoryModel() : BaseModel("InventoryModel") {}
};

class LaunchDataModel : public BaseModel {
 public:
  LaunchDataModel() : BaseModel("LaunchDataModel") {}
  StorageJob CreateLoadJob() override { return loadJobOverride ? loadJobOverride : BaseModel::CreateLoadJob(); }
  // The highlight records of the first launch-data record.
  virtual int FirstHighlightCount() const { return 0; }
  static inline StorageJob loadJobOverride;
};

class GamePlayModel : public BaseModel {
 public:
  GamePlayModel() : BaseModel("GamePlayModel") {}
  virtual void Init() { initialised = true; }
  StorageJob CreateLoadJob() override { return loadJobOverride ? loadJobOverride : BaseModel::CreateLoadJob(); }
  bool initialised = false;
  static inline StorageJob loadJobOverride;
};

class LibraryViewModel : public BaseModel {
 public:
  LibraryViewModel() : BaseModel("LibraryViewModel") {}
};

class CollectionViewModel : public BaseModel {
 public:
  CollectionViewModel() : BaseModel("CollectionViewModel") {}
  virtual void Clear() {}
};

class DailyViewModel : public BaseModel {
 public:
  DailyViewModel() : BaseModel("DailyViewModel") {}
};

class GalleryViewModel : public BaseModel {
 public:
  GalleryViewModel() : BaseModel("GalleryViewModel") {}
  void Init() { initialised = true; }
  bool initialised = false;
};

class RootViewModel : public BaseModel {
 public:
  RootViewModel() : BaseModel("RootViewModel") {
    AddValue(std::make_unique<RuntimeValueType<int32_t>>("currentView", 0));
  }
};

}  // namespace core
