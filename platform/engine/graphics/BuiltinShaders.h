#pragma once
// The shaders many parts of the app share. Each reads the material's main
// texture ("_MainTex"); with none set, the texture reads as opaque white.
//
//   default UI          Main(uv0) × vertex colour, blended
//   bitmap-font text    (vertex rgb, vertex alpha × Main(uv0).a), blended:
//                       glyph atlases carry coverage in alpha
//   plain copy          Main(uv0), replacing the target pixel
//   flipping copy       Main(uv0.x, 1 − uv0.y), replacing the target pixel;
//                       turns a picture upside down on the way into a
//                       texture that is saved or handed on as a file would be
//                       (see ImageCodec.h)

#include <memory>
#include <string_view>
#include <vector>

#include "platform/engine/graphics/Shader.h"

namespace engine {

namespace shaders {
inline constexpr std::string_view kDefaultUI = "UI/Default";
inline constexpr std::string_view kBitmapFontText = "UI/BitmapFontText";
inline constexpr std::string_view kCopy = "Hidden/Copy";
inline constexpr std::string_view kFlipCopy = "Hidden/FlipCopy";
}  // namespace shaders

// Made once by the shader registry.
std::vector<std::unique_ptr<Shader>> CreateBuiltinShaders();

// The default UI shader, for graphics without a material of their own.
const Shader& DefaultUIShader();

}  // namespace engine
