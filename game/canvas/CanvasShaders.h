#pragma once
// The shaders of the colouring canvas, each written on whole runs of pixels
// (platform/engine/graphics/SpanRuns.h).
//
//   area, plain / textured   a quad's pixel is kept only where the region
//                            image ("_StencilTex") has the quad's key; filled:
//                            the plan colour (plain) or "_FilledTex"
//                            (textured); highlighted and unfilled: "_GridTex"
//                            in screen space, one tile every 128 × "GridScale"
//                            / 100 × "screenHeight" / 1334 pixels from
//                            "screenMin"; revealing: the fill inside the reveal
//                            circle, over the unfilled look, by the reveal
//                            alpha. Blended.
//   outline raw / blended    "_OutlineTex" as black lines; inside "_RectBorder"
//                            (page uv, y from the top) the zoomed tile
//                            "_OutlineRectTex" at "_RectUVRate" replaces it.
//                            Blended: with "_blackLineOpen" 0 the lines take
//                            half the colour of "_FilledTex". Blended.
//   highlight back / draw    (_BGColor.rgb, 1) replacing; (_MainColor.rgb,
//                            _MainColor.a × Main(uv).a) blended.

#include <string_view>

namespace game {

namespace shaders {
inline constexpr std::string_view kAreaPlain = "Brindlemere/Area";
inline constexpr std::string_view kAreaTextured = "Brindlemere/AreaTextured";
inline constexpr std::string_view kOutlineRaw = "Brindlemere/OutlineRaw";
inline constexpr std::string_view kOutlineBlended = "Brindlemere/OutlineBlended";
inline constexpr std::string_view kHighlightBack = "Brindlemere/HighlightBack";
inline constexpr std::string_view kHighlightDraw = "Brindlemere/HighlightDraw";
}  // namespace shaders

// Puts the canvas shaders in the engine's registry; later calls do nothing.
void RegisterCanvasShaders();

}  // namespace game
