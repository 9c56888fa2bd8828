#include "platform/engine/graphics/Shader.h"

#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"

namespace engine {

namespace {
std::map<std::string, std::unique_ptr<Shader>, std::less<>>& Registry() {
  static std::map<std::string, std::unique_ptr<Shader>, std::less<>> registry = [] {
    std::map<std::string, std::unique_ptr<Shader>, std::less<>> r;
    for (auto& shader : CreateBuiltinShaders()) {
      std::string name = shader->name();
      r.emplace(std::move(name), std::move(shader));
    }
    return r;
  }();
  return registry;
}
}  // namespace

Shader::Shader(std::string name, BlendMode blend, std::vector<ShaderProperty> properties)
    : name_(std::move(name)), blend_(blend), properties_(std::move(properties)) {}

Shader::~Shader() = default;

const ShaderProperty* Shader::FindProperty(std::string_view name) const {
  for (const auto& p : properties_)
    if (p.name == name) return &p;
  return nullptr;
}

void Shader::Register(std::unique_ptr<Shader> shader) {
  if (!shader) throw TracedException("cannot register a null shader");
  auto& registry = Registry();
  if (registry.contains(shader->name()))
    throw TracedException("a shader named \"" + shader->name() + "\" is already registered");
  std::string name = shader->name();
  registry.emplace(std::move(name), std::move(shader));
}

const Shader* Shader::Find(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  if (it == registry.end()) {
    LogError("shader \"" + std::string(name) + "\" not found");
    return nullptr;
  }
  return it->second.get();
}

std::shared_ptr<const Texture> Shader::TextureForDrawing(const Material& material, std::string_view property) {
  std::shared_ptr<Texture> texture = material.GetTexture(property);
  if (!texture) return nullptr;
  if (texture->IsDestroyed()) {
    LogError("material \"" + material.name + "\" samples destroyed texture \"" + texture->name + "\" as " +
             std::string(property));
    return nullptr;
  }
  if (auto* rt = dynamic_cast<RenderTexture*>(texture.get()); rt && !rt->IsCreated()) rt->Create();
  return texture;
}

}  // namespace engine
