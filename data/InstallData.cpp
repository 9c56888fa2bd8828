/*
 * Connects the data layer's services, models and functions to the places where the core and the
 * launch code look for them. InstallData is the entry point: it registers the factories, then
 * fills the launch hooks and the plugin bridge. The hooks and bridge entries are lambdas that do
 * their work when called, so the services they look up need not exist yet at installation.
 */
#include "data/InstallData.h"

#include "core/BootFactories.h"
#include "core/BusService.h"
#include "core/DataService.h"
#include "core/Framework.h"
#include "core/placeholders/JavaUtil.h"
#include "data/GamePlayModel.h"
#include "data/images/ImageService.h"
#include "data/offline/OfflineController.h"
#include "data/plugin/JavaUtil.h"
#include "data/records/InventoryModel.h"
#include "data/resources/ResourceService.h"
#include "data/resources/TexturePrestoreService.h"
#include "data/themes/CollectionViewModel.h"
#include "data/thumbnails/ThumbnailImageCacheService.h"
#include "net/launch/LaunchDataModel.h"

namespace data {

namespace {

// Gives null when the service or the model is missing, so callers test one pointer. HasModel is
// asked first so that GetModel is called only for a model that is there.
template <class T>
T* ModelOf(core::DataService* dataService) {
  return dataService && dataService->HasModel<T>() ? dataService->GetModel<T>() : nullptr;
}

// Loads the models one after another, each finished before the next begins. Missing models and
// empty jobs are skipped, but a load that fails ends the loop, and the models after it are not
// reloaded.
engine::Task<> ReloadPageModels() {
  auto* dataService = core::Framework::GetService<core::DataService>();
  if (!dataService) co_return;
  std::vector<core::BaseModel*> models = {ModelOf<core::LibraryViewModel>(dataService),
                                          ModelOf<core::DailyViewModel>(dataService),
                                          ModelOf<core::CollectionViewModel>(dataService)};
  for (auto* model : models) {
    if (!model) continue;
    auto job = model->CreateLoadJob();
    if (!job) continue;
    auto loading = job();
    co_await loading;
  }
}

// The launch data starts from the offline defaults, takes the collections'
// activities and, once the server has answered, marks the app online and
// refills the page models.
void InstallLaunchDataHooks() {
  // A reference to the shared hooks, so the assignments below take effect in place.
  auto& hooks = net::LaunchDataHooks::Shared();
  hooks.defaults = [] { return OfflineController::CreateDefaultLaunchData(); };
  hooks.initActivity = [](net::Theme& theme) { Theme(theme).IntiActivity(); };
  hooks.markOnline = [] {
    OfflineController::isOffline(false);
    OfflineController::receivedRemoteLaunchData = true;
  };
  hooks.clearPageModels = [] {
    auto* dataService = core::Framework::GetService<core::DataService>();
    if (auto* collections = ModelOf<core::CollectionViewModel>(dataService)) collections->Clear();
  };
  hooks.reloadPageModels = [] { return ReloadPageModels(); };
}

// The start-up reaches the plugin through the core's door; these are the real calls.
void InstallPluginBridge() {
  // Within this namespace a bare JavaUtil is the data layer's class, while core::JavaUtil is the
  // door being filled; dropping the prefix here would name the wrong one.
  auto& bridge = core::JavaUtil::bridge;
  bridge.init = [] { JavaUtil::Init(); };
  bridge.hideSplash = [] { JavaUtil::HideSplash(); };
  bridge.getVersion = [] { return JavaUtil::GetVersion(); };
  bridge.getRegionCodeEx = [] { return JavaUtil::GetRegionCodeEx(); };
  bridge.getCarrierNetworkType = [] { return JavaUtil::GetCarrierNetworkType(); };
  bridge.setCopyMaterial = [](std::shared_ptr<engine::Material> material) {
    JavaUtil::CopyMaterial = std::move(material);
  };
  bridge.setRenderTextureSaveSize = [](int width, int height) { JavaUtil::SetRenderTextureSaveSize(width, height); };
  // Returns the save's task, so the caller can await it and see a failure.
  bridge.saveRenderTexture = [](std::shared_ptr<engine::RenderTexture> texture, std::string filePath) {
    return JavaUtil::SaveRenderTexture(std::move(texture), std::move(filePath));
  };
}

}  // namespace

// The first type of each pair is the core's, under which the object is asked for; the second is
// the class from this layer that gets built.
void InstallData() {
  core::BootFactories::Install<core::ImageService, ImageService>();
  core::BootFactories::Install<core::ResourceService, ResourceService>();
  core::BootFactories::Install<core::TexturePrestoreService, TexturePrestoreService>();
  core::BootFactories::Install<core::ThumbnailImageCacheService, ThumbnailImageCacheService>();
  core::BootFactories::Install<core::GamePlayModel, GamePlayModel>();
  // This model takes constructor arguments, so it needs a factory of its own. The bus is looked up
  // when the factory runs, and must be available by then or the factory throws.
  core::BootFactories::InstallFactory<core::InventoryModel>([]() -> std::unique_ptr<core::InventoryModel> {
    auto* bus = core::Framework::GetService<core::BusService>();
    if (!bus) throw std::runtime_error("The inventory needs the bus");
    return std::make_unique<InventoryModel>(*bus, core::Framework::globalConfig());
  });
  core::BootFactories::Install<core::CollectionViewModel, CollectionViewModel>();
  InstallLaunchDataHooks();
  InstallPluginBridge();
}

}  // namespace data
