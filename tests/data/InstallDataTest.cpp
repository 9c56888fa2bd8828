// The start-up makes the picture data's real services and models once they are installed.

#include <gtest/gtest.h>

#include "core/BootFactories.h"
#include "data/GamePlayModel.h"
#include "data/InstallData.h"
#include "data/images/ImageService.h"
#include "data/resources/ResourceService.h"
#include "data/resources/TexturePrestoreService.h"

namespace data {
namespace {

TEST(InstallData, TheStartUpMakesTheRealClasses) {
  InstallData();
  EXPECT_TRUE(dynamic_cast<GamePlayModel*>(core::BootFactories::Make<core::GamePlayModel>().get()));
  EXPECT_TRUE(dynamic_cast<ImageService*>(core::BootFactories::Make<core::ImageService>().get()));
  EXPECT_TRUE(dynamic_cast<ResourceService*>(core::BootFactories::Make<core::ResourceService>().get()));
  EXPECT_TRUE(dynamic_cast<TexturePrestoreService*>(core::BootFactories::Make<core::TexturePrestoreService>().get()));
  EXPECT_TRUE(core::BootFactories::IsInstalled<core::InventoryModel>());
  core::BootFactories::Clear();
}

}  // namespace
}  // namespace data
