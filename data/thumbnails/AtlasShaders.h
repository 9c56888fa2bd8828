#pragma once
// The shaders of the thumbnail atlas's passes: a thumbnail is resampled to its
// cell size with a separable Lanczos filter (two passes), sharpened against a
// blurred copy of itself, and copied through a mask into its cell; the
// reserved corner image is copied in without blending. Every pass replaces
// the target's pixels, because the work textures are reused from one
// thumbnail to the next.
//
//   Lanczos        "_SourceSize", "_TargetSize", "_Scale", "_Flag" (0 along x
//                  over "_uvMin"…"_uvMax", 1 along y over the whole texture)
//   blur           3 × 3 Gaussian, weights 1-2-1
//   sharpen        clamp(src + "_SharpenIntensity" × (src − "_SharpenBlurRT"), 0, 1)
//   masked copy    (src.rgb, src.a × "_MaskTex".a), read at uv clamped to
//                  ["texelSize" / 2, 1 − "texelSize" / 2]
//   copy, no blend the source as it is

#include <string_view>

namespace data {

namespace atlas_shaders {
inline constexpr std::string_view kLanczosResample = "Hidden/Atlas/LanczosResample";
inline constexpr std::string_view kHpfBlur = "Hidden/Atlas/HpfBlur";
inline constexpr std::string_view kHpfSharpen = "Hidden/Atlas/HpfSharpen";
inline constexpr std::string_view kMaskedCopy = "Hidden/Atlas/MaskedCopy";
inline constexpr std::string_view kCopyNoBlend = "Hidden/Atlas/CopyNoBlend";
}  // namespace atlas_shaders

// Puts the five shaders into the engine's registry; later calls do nothing.
void RegisterAtlasShaders();

// The Lanczos kernel with a = 3: sinc(x) · sinc(x / 3) for |x| < 3, else 0.
float Lanczos3(float x);

}  // namespace data
