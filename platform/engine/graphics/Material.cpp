/*
 * Keeps a material's property values in two tables keyed by name, one for vectors and one for
 * textures, on top of a shader it refers to but does not own. Floats pass through the vector
 * table, so SetFloat clears y, z and w of a vector with the same name.
 */
#include "platform/engine/graphics/Material.h"

#include "platform/engine/Log.h"

namespace engine {

namespace {
const Shader& FindOrThrow(std::string_view name) {
  const Shader* shader = Shader::Find(name);
  if (!shader) throw TracedException("no shader named \"" + std::string(name) + "\"");
  return *shader;
}
}  // namespace

Material::Material(const Shader& shader) : shader_(&shader) {}
Material::Material(std::string_view shaderName) : shader_(&FindOrThrow(shaderName)) {}

// A texture property set to null still counts as present.
bool Material::HasProperty(std::string_view property) const {
  return shader_->FindProperty(property) || values_.contains(property) || textures_.contains(property);
}

void Material::SetFloat(std::string_view property, float value) { SetVector(property, Vector4(value, 0, 0, 0)); }

float Material::GetFloat(std::string_view property) const { return GetVector(property).x; }

void Material::SetVector(std::string_view property, Vector4 value) {
  // The lookup takes the string_view directly; a std::string key is built only when a property is
  // first set.
  auto it = values_.find(property);
  if (it != values_.end())
    it->second = value;
  else
    values_.emplace(std::string(property), value);
}

// The material's own value wins, then the shader's default, then a default Vector4 for a name
// neither knows.
Vector4 Material::GetVector(std::string_view property) const {
  auto it = values_.find(property);
  if (it != values_.end()) return it->second;
  if (const ShaderProperty* p = shader_->FindProperty(property)) return p->defaultValue;
  return {};
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  auto it = textures_.find(property);
  if (it != textures_.end())
    it->second = std::move(texture);
  else
    textures_.emplace(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it != textures_.end() ? it->second : nullptr;
}

}  // namespace engine
