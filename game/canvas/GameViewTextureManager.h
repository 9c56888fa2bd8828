#pragma once
// The textures one open picture's canvas is drawn from, under fixed keys until
// the picture is left: "stencil" (the region image, with its pixel array when
// asked), "filled" (the coloured image of "colored" pictures), "outline" (the
// PDF page, whole) and "grid" (the highlight pattern, which belongs to the
// highlight service and is never destroyed here).
//
//   GameViewTextureManager textures;
//   co_await textures.Init(specific, std::nullopt, regionPath, colouredPath, grid, true);
//   renderer.Init(..., textures.GetTexture("stencil"), textures.GetTexture("filled"), ...);
//
// Loads are asynchronous; the newest Init or Dispose of any manager wins over
// every Init started before it, so leaving a picture quickly never leaves
// stale textures behind. The region image is decoded once: its pixel array is
// read from the file and the texture made from that array. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "core/Exceptions.h"
#include "core/ImageRenderSpecific.h"
#include "data/plugin/JavaUtil.h"
#include "platform/engine/Task.h"
#include "platform/engine/graphics/Texture.h"

namespace game {

// Every failure of Init reaches the caller as this type.
class GameViewTextureManagerException : public core::AppException {
 public:
  using core::AppException::AppException;
};

class GameViewTextureManager {
 public:
  // One named texture. `data` holds the region image's pixels (8-bit RGBA,
  // top row first) when they were asked for.
  struct TextureInfo {
    std::shared_ptr<engine::Texture> texture;
    bool valid = true;
    std::shared_ptr<data::NativePixelArray> data;
    // What the key's load made, kept or destroyed (for the page's checks and tests).
    std::weak_ptr<engine::Texture> loaded;
  };

  GameViewTextureManager();
  ~GameViewTextureManager();
  GameViewTextureManager(const GameViewTextureManager&) = delete;
  GameViewTextureManager& operator=(const GameViewTextureManager&) = delete;

  // Addresses are local file paths or none.
  engine::Task<> Init(core::ImageRenderSpecific imageRenderSpecific, std::optional<std::string> outlineFileAddress,
                      std::optional<std::string> stencilFileAddress, std::optional<std::string> filledFileAddress,
                      std::shared_ptr<engine::Texture> gridTexture, bool loadStencilData);
  // The key's texture while it is valid, else none.
  std::shared_ptr<engine::Texture> GetTexture(const std::string& key) const;
  // The key's pixel array while it is valid, else an empty one. The area
  // renderer takes it over after a successful load.
  std::shared_ptr<data::NativePixelArray> GetData(const std::string& key) const;
  // Destroys the stencil, outline and filled textures and stops every
  // running Init.
  void Dispose();
  // The texture the key's load last made, even when it was destroyed since.
  std::weak_ptr<engine::Texture> LastLoaded(const std::string& key) const;

  // 0 new, 1 ready, -1 corrupted or disposed.
  int state() const { return state_; }
  const core::ImageRenderSpecific& renderSpecific() const { return renderSpecific_; }

  // Shared by every manager.
  static int initGeneration;
  static bool loadingInProgress;

 private:
  engine::Task<> LoadStencil(std::optional<std::string> fileAddress, bool loadData);
  engine::Task<> LoadFilled(std::optional<std::string> fileAddress);
  engine::Task<> LoadOutline(std::optional<std::string> fileAddress);
  void LoadGrid(std::shared_ptr<engine::Texture> gridTexture);
  void DisposeTexture(const std::string& key);

  core::ImageRenderSpecific renderSpecific_;
  int state_ = 0;
  std::map<std::string, std::shared_ptr<TextureInfo>> textures_;
  // Cleared when the manager goes, so a load finishing later touches nothing.
  std::shared_ptr<bool> alive_;
};

}  // namespace game
