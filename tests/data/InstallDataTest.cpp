// The start-up makes the picture data's real services and models once they are installed.

#include <gtest/gtest.h>

#include "core/BootFactories.h"
#include "core/placeholders/JavaUtil.h"
#include "data/GamePlayModel.h"
#include "data/InstallData.h"
#include "data/images/ImageService.h"
#include "data/plugin/JavaUtil.h"
#include "data/resources/ResourceService.h"
#include "data/resources/TexturePrestoreService.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/plugin/UtilFunctions.h"

namespace data {
namespace {

// Installs the picture data's factories, has the start-up's factory table make the services and
// models, and checks by cast that the real classes come out. It then calls the start-up's JavaUtil
// and watches the effect in the plugin, before and after the table is cleared.
TEST(InstallData, TheStartUpMakesTheRealClasses) {
  InstallData();
  EXPECT_TRUE(dynamic_cast<GamePlayModel*>(core::BootFactories::Make<core::GamePlayModel>().get()));
  EXPECT_TRUE(dynamic_cast<ImageService*>(core::BootFactories::Make<core::ImageService>().get()));
  EXPECT_TRUE(dynamic_cast<ResourceService*>(core::BootFactories::Make<core::ResourceService>().get()));
  EXPECT_TRUE(dynamic_cast<TexturePrestoreService*>(core::BootFactories::Make<core::TexturePrestoreService>().get()));
  // Only its presence is checked; no instance is made here.
  EXPECT_TRUE(core::BootFactories::IsInstalled<core::InventoryModel>());

  // The start-up's plugin calls reach the real bridge.
  auto material = std::make_shared<engine::Material>(engine::shaders::kCopy);
  // Inside this namespace a plain JavaUtil is the data one, so the start-up's needs its core
  // prefix.
  core::JavaUtil::SetCopyMaterial(material);
  EXPECT_EQ(JavaUtil::CopyMaterial, material);
  // The counter is shared by the whole process, so the checks compare against its value now.
  const int hidden = plugin::UtilFunctions::Get().hideSplashCount();
  core::JavaUtil::HideSplash();
  EXPECT_EQ(plugin::UtilFunctions::Get().hideSplashCount(), hidden + 1);
  EXPECT_EQ(core::JavaUtil::GetCarrierNetworkType(), plugin::UtilFunctions::Get().GetCarrierNetworkType());
  EXPECT_TRUE(core::JavaUtil::bridge.saveRenderTexture && core::JavaUtil::bridge.setRenderTextureSaveSize);

  // Clearing also cuts the plugin bridge, so the next HideSplash leaves the counter alone.
  core::BootFactories::Clear();
  core::JavaUtil::HideSplash();
  EXPECT_EQ(plugin::UtilFunctions::Get().hideSplashCount(), hidden + 1) << "cleared, the stand-in answers again";
  // The field is static and would keep the material alive after the test.
  JavaUtil::CopyMaterial = nullptr;
}

}  // namespace
}  // namespace data
