#pragma once
// Materials packaged as resources ("Materials/ClearMaterial"): a JSON file
// naming a registered shader and the starting values of its properties:
//   {"shader": "UI/ClearTransition", "floats": {"_ClearRange": 0},
//    "vectors": {"_Tint": [1, 1, 1, 1]}}
// Textures are set by the code that uses the material.

#include <memory>
#include <string>

namespace engine {
class Material;
}

namespace ui {

// Reads one material resource; logs why and gives null when it cannot.
std::shared_ptr<engine::Material> LoadMaterialResource(const std::string& path);
// Lets engine::Resources::Load<engine::Material> read them.
void RegisterMaterialLoader();

}  // namespace ui
