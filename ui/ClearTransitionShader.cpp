/*
 * Implements the wipe as a pixel program for the engine's software-side shader interface. The
 * shader object declares the name, blend mode and properties; CreateProgram makes a program from a
 * material, and Shade then fills a span by choosing one of two textures per pixel.
 */
#include "ui/ClearTransitionShader.h"

#include <memory>
#include <mutex>

#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Shader.h"

namespace ui {

namespace {

class ClearTransitionProgram final : public engine::PixelProgram {
 public:
  // Textures and range are read from the material once, here. A program therefore keeps its
  // values, and a later change of "_ClearRange" shows only through a newly created program.
  explicit ClearTransitionProgram(const engine::Material& m)
      : outline_(engine::Shader::TextureForDrawing(m, "_OutlineTex")),
        filled_(engine::Shader::TextureForDrawing(m, "_FilledTex")),
        range_(m.GetFloat("_ClearRange")) {}

  void Shade(const engine::FragmentSpan& span, engine::ShadeOutput& out) const override {
    engine::TextureSampler outline = span.Sampler(outline_.get());
    engine::TextureSampler filled = span.Sampler(filled_.get());
    for (int i = 0; i < span.count; ++i) {
      engine::Vector2 uv = span.UV(0, i);
      // The edge is hard and inclusive: at a range of 0.25, a pixel at height 0.2 or exactly 0.25
      // takes the filled picture and one at 0.3 the outline.
      out.Set(i, uv.y <= range_ ? filled.Sample(uv) : outline.Sample(uv));
    }
  }

 private:
  // Shared ownership keeps both textures alive for as long as the program exists.
  std::shared_ptr<const engine::Texture> outline_, filled_;
  float range_;
};

class ClearTransitionShader final : public engine::Shader {
 public:
  ClearTransitionShader()
      : Shader(std::string(kClearTransitionShader), engine::BlendMode::Alpha,
               {{"_OutlineTex", engine::ShaderPropertyType::Texture, {}},
                {"_FilledTex", engine::ShaderPropertyType::Texture, {}},
                {"_ClearRange", engine::ShaderPropertyType::Float, {}}}) {}
  std::unique_ptr<engine::PixelProgram> CreateProgram(const engine::Material& material) const override {
    return std::make_unique<ClearTransitionProgram>(material);
  }
};

}  // namespace

void RegisterClearTransitionShader() {
  // The registry lives for the whole run and refuses a name twice.
  static std::once_flag once;
  std::call_once(once, [] { engine::Shader::Register(std::make_unique<ClearTransitionShader>()); });
}

}  // namespace ui
