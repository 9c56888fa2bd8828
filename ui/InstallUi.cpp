#include "ui/InstallUi.h"

#include "core/BootFactories.h"
#include "ui/ClearTransitionShader.h"
#include "ui/MaterialResourceLoader.h"
#include "ui/PopupService.h"
#include "ui/ResolutionService.h"
#include "ui/ThemeManager.h"
#include "platform/engine/Resources.h"
#include "platform/engine/graphics/Texture2D.h"
#include <fstream>
#include <iterator>

namespace ui {

void InstallUi() {
  core::BootFactories::Install<core::PopupService, ui::PopupService>();
  core::BootFactories::Install<core::ResolutionService, ui::ResolutionService>();
  // The finish screen's reveal reads its material from the packaged resources.
  RegisterClearTransitionShader();
  RegisterMaterialLoader();
  // The start-up loads and applies themes through the toolkit's manager.
  ThemeManager::instance();
  // Theme sprites are PNG files of the asset catalogue, each a whole-texture sprite.
  engine::Assets::Get().RegisterKind<engine::Sprite>(
      "sprite", [](const std::filesystem::path& file) -> std::shared_ptr<engine::Sprite> {
        std::ifstream in(file, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto texture = engine::Texture2D::Create(1, 1);
        if (bytes.empty() || !texture->LoadImage(bytes)) return nullptr;
        return engine::Sprite::Create(texture);
      });
}

}  // namespace ui
