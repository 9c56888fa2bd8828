/*
 * Builds a named set of sprites from a JSON index and the image beside it. Load decodes the image
 * first, then hands it with the index text to FromIndex, which checks the entries against the
 * image's size and makes the sprites. Loading is all or nothing: one refused entry yields null
 * instead of a partial atlas. FromIndex gives its reason through the error string, and Load logs
 * it.
 */
#include "platform/engine/ui/SpriteAtlas.h"

#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/graphics/Texture2D.h"

namespace engine {

namespace {
// A file that cannot be opened gives an empty vector, the same as an empty file.
std::vector<uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

std::shared_ptr<SpriteAtlas> SpriteAtlas::FromIndex(const std::string& indexJson, std::shared_ptr<Texture2D> texture,
                                                    std::string& error) {
  // The false turns parse exceptions off: broken JSON comes back as a discarded value, which is
  // tested next.
  auto index = nlohmann::json::parse(indexJson, nullptr, false);
  if (index.is_discarded() || !index.is_object() || !index.contains("sprites") || !index["sprites"].is_array()) {
    error = "the index is not an object with a \"sprites\" array";
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->texture_ = texture;
  for (const auto& s : index["sprites"]) {
    // An empty result means malformed. A missing key gives the fallback, and since the fallback
    // for rect is itself empty, rect is required while pivot and border are optional.
    auto numbers = [&](const char* key, std::size_t n, std::vector<float> fallback) -> std::vector<float> {
      if (!s.contains(key)) return fallback;
      const auto& a = s[key];
      if (!a.is_array() || a.size() != n) return {};
      std::vector<float> out;
      for (const auto& v : a) {
        auto number = JsonNumber<float>(v);  // a number beyond a float's range is refused, not cast
        if (!number) return {};
        out.push_back(*number);
      }
      return out;
    };
    if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) {
      error = "a sprite has no name";
      return nullptr;
    }
    std::string spriteName = s["name"].get<std::string>();
    auto rect = numbers("rect", 4, {});
    auto pivot = numbers("pivot", 2, {0.5f, 0.5f});
    auto border = numbers("border", 4, {0, 0, 0, 0});
    if (rect.empty() || pivot.empty() || border.empty()) {
      error = "sprite \"" + spriteName + "\" has a malformed rect, pivot or border";
      return nullptr;
    }
    // In a texture 256 wide, x = 200 and width 64 reach 264, so the sprite is refused. Without a
    // texture there is no size to check against.
    if (texture && (rect[0] < 0 || rect[1] < 0 || rect[0] + rect[2] > texture->width() ||
                    rect[1] + rect[3] > texture->height())) {
      error = "sprite \"" + spriteName + "\" lies outside the texture";
      return nullptr;
    }
    auto sprite = Sprite::Create(texture, Rect{rect[0], rect[1], rect[2], rect[3]}, Vector2{pivot[0], pivot[1]}, 100,
                                 Vector4{border[0], border[1], border[2], border[3]});
    sprite->name = spriteName;
    atlas->sprites_.push_back(std::move(sprite));
  }
  return atlas;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::filesystem::path& indexFile) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(indexFile, ec)) {
    LogError("Sprite atlas index " + indexFile.string() + " not found");
    return nullptr;
  }
  auto bytes = ReadAll(indexFile);
  std::string json(bytes.begin(), bytes.end());
  auto index = nlohmann::json::parse(json, nullptr, false);
  // Broken JSON is not an object either, so it takes the default name here (ui.json gives ui.png)
  // and is left for FromIndex to refuse.
  std::string textureName = index.is_object() && index.contains("texture") && index["texture"].is_string()
                                ? index["texture"].get<std::string>()
                                : indexFile.stem().string() + ".png";
  // The texture lives beside its index; a name that climbs out is refused.
  std::filesystem::path texturePath = indexFile.parent_path() / std::filesystem::path(textureName).filename();
  auto pixels = ReadAll(texturePath);
  auto texture = Texture2D::Create(1, 1);
  texture->name = textureName;
  if (pixels.empty() || !texture->LoadImage(pixels)) {
    LogError("Sprite atlas " + indexFile.string() + ": could not read its texture " + texturePath.string());
    return nullptr;
  }
  std::string error;
  auto atlas = FromIndex(json, texture, error);
  if (!atlas) {
    LogError("Sprite atlas " + indexFile.string() + ": " + error);
    return nullptr;
  }
  atlas->name = indexFile.stem().string();
  return atlas;
}

// Searches in index order, so the first of two sprites with the same name is returned.
std::shared_ptr<Sprite> SpriteAtlas::GetSprite(const std::string& spriteName) const {
  for (const auto& s : sprites_)
    if (s->name == spriteName) return s;
  return nullptr;
}

}  // namespace engine
