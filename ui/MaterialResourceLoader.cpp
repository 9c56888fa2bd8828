/*
 * Turns a JSON resource into a material and plugs that function into the resource system as its
 * loader for materials. Failures are logged and end in null, so callers have to check the result.
 */
#include "ui/MaterialResourceLoader.h"

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/graphics/Material.h"

namespace ui {

std::shared_ptr<engine::Material> LoadMaterialResource(const std::string& path) {
  auto json = engine::Resources::Get().LoadJson(path);
  if (!json || !json->is_object()) {
    engine::LogError("No material resource " + path);
    return nullptr;
  }
  try {
    std::string shaderName = json->value("shader", std::string());
    // An empty or missing name skips the lookup and is reported like an unknown shader.
    const engine::Shader* shader = shaderName.empty() ? nullptr : engine::Shader::Find(shaderName);
    if (!shader) {
      engine::LogError("Material " + path + " names no known shader \"" + shaderName + "\"");
      return nullptr;
    }
    auto material = std::make_shared<engine::Material>(*shader);
    material->name = path;
    // Both property sections are optional. A value of the wrong type, or a vector with only three
    // numbers, throws and gives up the whole material.
    if (auto floats = json->find("floats"); floats != json->end())
      for (auto& [name, value] : floats->items()) material->SetFloat(name, value.get<float>());
    if (auto vectors = json->find("vectors"); vectors != json->end())
      for (auto& [name, v] : vectors->items())
        material->SetVector(name, {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>(),
                                   v.at(3).get<float>()});
    return material;
  } catch (const std::exception& e) {
    engine::LogError("Material " + path + " cannot be read: " + e.what());
    return nullptr;
  }
}

void RegisterMaterialLoader() { engine::Resources::Get().RegisterLoader<engine::Material>(LoadMaterialResource); }

}  // namespace ui
