#pragma once
// A material: a shader plus named float, vector, colour and texture
// properties. Copying a material gives an independent per-instance copy
// (textures are shared, as references). Properties the shader does not
// declare can still be set and read; unset ones read the shader's default.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"
#include "platform/engine/graphics/Shader.h"

namespace engine {

class Texture;

class Material {
 public:
  static constexpr std::string_view kMainTex = "_MainTex";

  explicit Material(const Shader& shader);
  // Throws when no shader of that name is registered.
  explicit Material(std::string_view shaderName);
  Material(const Material&) = default;
  Material& operator=(const Material&) = default;

  std::string name;

  const Shader& shader() const { return *shader_; }
  // Keeps the properties already set.
  void SetShader(const Shader& shader) { shader_ = &shader; }

  bool HasProperty(std::string_view property) const;

  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property) const;
  void SetInt(std::string_view property, int value) { SetFloat(property, static_cast<float>(value)); }
  int GetInt(std::string_view property) const { return static_cast<int>(GetFloat(property)); }
  void SetVector(std::string_view property, Vector4 value);
  Vector4 GetVector(std::string_view property) const;
  void SetColor(std::string_view property, Color value) { SetVector(property, Vector4(value)); }
  Color GetColor(std::string_view property) const { return Color(GetVector(property)); }
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;

  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }

 private:
  const Shader* shader_;
  // Floats live in x; colours and vectors share one table, as they do in shaders.
  std::map<std::string, Vector4, std::less<>> values_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
};

}  // namespace engine
