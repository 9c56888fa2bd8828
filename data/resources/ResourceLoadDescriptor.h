#pragma once
// Load descriptors of ResourceService: which format an image file is read as,
// at what size, and into what kind of result. Each class has one shared
// default instance.

#include <memory>
#include <string>

#include "core/Exceptions.h"
#include "platform/engine/Math.h"
#include "platform/engine/graphics/Texture.h"

namespace data {

class ResourceLoadDescriptor {
 public:
  virtual ~ResourceLoadDescriptor() = default;
  // The class name the failure message carries ("PNG", "WEBP", "PDF").
  virtual const char* ClassName() const = 0;
};

class PNG : public ResourceLoadDescriptor {
 public:
  static const PNG& Default();
  const char* ClassName() const override { return "PNG"; }

  bool nonReadable = true;         // the texture is not kept readable by the processor
  bool makeMipmappedCopy = false;  // decode again into a texture with a full mip chain
};

class WEBP : public ResourceLoadDescriptor {
 public:
  static const WEBP& Default();
  const char* ClassName() const override { return "WEBP"; }

  int width = 0;
  int height = 0;
  bool useHalfPrecision = false;  // RGB565 instead of 8 bits a channel
  int mipCount = 1;
};

class PDF : public ResourceLoadDescriptor {
 public:
  static const PDF& Default();
  const char* ClassName() const override { return "PDF"; }

  int width = 0;  // target resolution of the whole page
  int height = 0;
  // When set, only one tile of the page is rendered, into this texture.
  std::shared_ptr<engine::Texture> tileTexture;
  engine::Vector2 offset;  // tile mode: where the tile starts in the page
  int transferUnitSize = 256;
  int mipCount = 1;  // whole-page mode
};

// "Resource load Failed !! [address] [descriptor class] [result kind]".
using ResourceLoadException = core::ResourceLoadException;

}  // namespace data
