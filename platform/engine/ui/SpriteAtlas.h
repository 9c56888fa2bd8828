#pragma once
// A set of sprites in one texture, looked up by name ("library00",
// "loading_00000"). The build packs the frames into a PNG and writes a JSON
// index beside it:
//   {"texture": "name.png",
//    "sprites": [{"name": "a", "rect": [x, y, w, h], "pivot": [0.5, 0.5],
//                 "border": [left, bottom, right, top]}, …]}
// with rectangles in texture pixels from the bottom-left corner; pivot and
// border may be left out.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/ui/Sprite.h"

namespace engine {

class Texture2D;

class SpriteAtlas {
 public:
  // Reads the index and its texture. Logs why and returns null on failure.
  static std::shared_ptr<SpriteAtlas> Load(const std::filesystem::path& indexFile);
  // From an index already read and a texture already decoded.
  static std::shared_ptr<SpriteAtlas> FromIndex(const std::string& indexJson, std::shared_ptr<Texture2D> texture,
                                                std::string& error);

  std::string name;
  int spriteCount() const { return static_cast<int>(sprites_.size()); }
  // Null when the atlas has no sprite of that name.
  std::shared_ptr<Sprite> GetSprite(const std::string& spriteName) const;
  const std::vector<std::shared_ptr<Sprite>>& sprites() const { return sprites_; }
  const std::shared_ptr<Texture2D>& texture() const { return texture_; }

 private:
  std::vector<std::shared_ptr<Sprite>> sprites_;
  std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
