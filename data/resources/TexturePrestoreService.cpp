#include "data/resources/TexturePrestoreService.h"

#include <fstream>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace data {

namespace {
const std::pair<const char*, const char*> kShipped[] = {
    {"a7c44d00716b47b8f353eddec25fb954f16097b3.jpg", "a7c44d00716b47b8f353eddec25fb954f16097b3"},
    {"781f4d3e0bdcdb43b4b6c91e42a76bbbe906eae1.jpg", "781f4d3e0bdcdb43b4b6c91e42a76bbbe906eae1"},
    {"932d58367a2f41d2e10644c0483f9d7fc832b3b0.png", "932d58367a2f41d2e10644c0483f9d7fc832b3b0"},
    {"07020b99447e9e6f950d6443e44bfe39e5979e83.png", "07020b99447e9e6f950d6443e44bfe39e5979e83"},
    {"240552845e7e33e69c6748ccd6b08f620bf77b4d.png", "240552845e7e33e69c6748ccd6b08f620bf77b4d"},
    {"0d09b488bc7c1035d5c26faaacb663fffe20a142.jpg", "0d09b488bc7c1035d5c26faaacb663fffe20a142"},
    {"cdf346a0fd37c5bbc34d3810cbf48e0c0be84429.jpg", "cdf346a0fd37c5bbc34d3810cbf48e0c0be84429"},
    {"be5ffb3867d5431f8aa5ce1a89aab68068f04059.jpg", "be5ffb3867d5431f8aa5ce1a89aab68068f04059"},
    {"e8401d0c030f340788a649c6f7f029efa2b363c6.jpg", "banner-1"},
};
}  // namespace

void TexturePrestoreService::FillTable(const std::string& thumbnailHost) {
  table_.clear();
  if (thumbnailHost.empty()) return;
  for (const auto& [file, name] : kShipped) table_["https://" + thumbnailHost + "/thumbnail/" + file] = name;
}

void TexturePrestoreService::Init(std::any param) {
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
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
        auto texture = engine::Texture2D::Create(2, 2);
        // A file that is not an image is not a texture resource.
        if (bytes.empty() || !texture->LoadImage(bytes)) return nullptr;
        return texture;
      });
}

}  // namespace data
