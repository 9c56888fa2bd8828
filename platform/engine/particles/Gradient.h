#pragma once
// Colour over a 0…1 parameter from colour keys and alpha keys, either
// blended between keys or fixed (each key holds until the next one).

#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct GradientColorKey {
  Color color;
  float time = 0;
};
struct GradientAlphaKey {
  float alpha = 1;
  float time = 0;
};

enum class GradientMode { Blend, Fixed };

class Gradient {
 public:
  GradientMode mode = GradientMode::Blend;
  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas);
  const std::vector<GradientColorKey>& colorKeys() const { return colors_; }
  const std::vector<GradientAlphaKey>& alphaKeys() const { return alphas_; }
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colors_{{Color::white(), 0}, {Color::white(), 1}};
  std::vector<GradientAlphaKey> alphas_{{1, 0}, {1, 1}};
};

}  // namespace engine
