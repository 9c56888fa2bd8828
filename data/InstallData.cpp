#include "data/InstallData.h"

#include "core/BootFactories.h"
#include "core/BusService.h"
#include "core/Framework.h"
#include "data/GamePlayModel.h"
#include "data/images/ImageService.h"
#include "data/records/InventoryModel.h"
#include "data/resources/ResourceService.h"
#include "data/resources/TexturePrestoreService.h"

namespace data {

void InstallData() {
  core::BootFactories::Install<core::ImageService, ImageService>();
  core::BootFactories::Install<core::ResourceService, ResourceService>();
  core::BootFactories::Install<core::TexturePrestoreService, TexturePrestoreService>();
  core::BootFactories::Install<core::GamePlayModel, GamePlayModel>();
  core::BootFactories::InstallFactory<core::InventoryModel>([]() -> std::unique_ptr<core::InventoryModel> {
    auto* bus = core::Framework::GetService<core::BusService>();
    if (!bus) throw std::runtime_error("The inventory needs the bus");
    return std::make_unique<InventoryModel>(*bus, core::Framework::globalConfig());
  });
}

}  // namespace data
