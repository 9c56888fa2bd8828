#pragma once
// The shader of the transition that reveals a finished picture: the filled
// picture wipes in over its outline from the bottom up as "_ClearRange" runs
// from 0 to 1. Per pixel:
//   mix(_OutlineTex(uv), _FilledTex(uv), step(uv.y, _ClearRange)), blended.

#include <string_view>

namespace ui {

inline constexpr std::string_view kClearTransitionShader = "UI/ClearTransition";

// Adds the shader to the engine's registry; later calls change nothing.
void RegisterClearTransitionShader();

}  // namespace ui
