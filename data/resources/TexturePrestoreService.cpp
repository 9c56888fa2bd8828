/*
 * Maps full thumbnail addresses to shipped resource names and loads the matching texture on
 * request. The table has to be filled with a host before GetPrestoreTexture() can find anything,
 * and RegisterTextureResources() supplies the loader for 2D textures.
 */
#include "data/resources/TexturePrestoreService.h"

#include <fstream>
#include <utility>

#include "data/resources/PrestoreThumbnails.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace data {

void TexturePrestoreService::FillTable(const std::string& thumbnailHost) {
  table_.clear();
  if (thumbnailHost.empty()) return;
  for (const auto& [file, name] : kPrestoreThumbnails) table_["https://" + thumbnailHost + "/thumbnail/" + file] = name;
}

void TexturePrestoreService::Init(std::any param) {
  // The pointer form gives null for an empty or differently typed parameter, such as a const
  // char*, instead of throwing; the table then stays empty.
  const auto* host = std::any_cast<std::string>(&param);
  FillTable(host ? *host : std::string());
  initState.Confirm();
}

std::shared_ptr<engine::Texture2D> TexturePrestoreService::GetPrestoreTexture(const std::string& url) const {
  auto it = table_.find(url);
  if (it == table_.end()) return nullptr;
  return engine::Resources::Get().Load<engine::Texture2D>("Prestore/" + it->second);
}

void TexturePrestoreService::RegisterTextureResources() {
  engine::Resources::Get().RegisterLoader<engine::Texture2D>(
      [](const std::string& path) -> std::shared_ptr<engine::Texture2D> {
        auto file = engine::Resources::Get().Resolve(path, {".png", ".jpg", ".jpeg"});
        if (!file) return nullptr;
        std::ifstream in(*file, std::ios::binary);
        // A file that cannot be opened gives zero bytes here and so ends as null below.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        auto texture = engine::Texture2D::Create(2, 2);
        // A file that is not an image is not a texture resource.
        if (bytes.empty() || !texture->LoadImage(bytes)) return nullptr;
        return texture;
      });
}

}  // namespace data
