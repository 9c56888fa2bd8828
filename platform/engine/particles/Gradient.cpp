/*
 * Keeps colour and alpha keys as two separate lists, each sorted by time and never left empty by
 * SetKeys, and samples both at the same t to build one colour.
 */
#include "platform/engine/particles/Gradient.h"

#include <algorithm>

namespace engine {

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  // A stable sort keeps keys with equal times in the order they were given.
  std::stable_sort(colors.begin(), colors.end(), [](auto& a, auto& b) { return a.time < b.time; });
  std::stable_sort(alphas.begin(), alphas.end(), [](auto& a, auto& b) { return a.time < b.time; });
  if (colors.empty()) colors.push_back({Color::white(), 0});
  if (alphas.empty()) alphas.push_back({1, 0});
  colors_ = std::move(colors);
  alphas_ = std::move(alphas);
}

namespace {
// Fixed: the first key at or after t (a key's value reaches back to the previous key).
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Get get) {
  // Outside the keyed range the nearest end key is used unchanged; reading front and back needs a
  // non-empty list.
  if (t <= keys.front().time) return get(keys.front());
  if (t >= keys.back().time) return get(keys.back());
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t > keys[i].time) continue;
    if (mode == GradientMode::Fixed) return get(keys[i]);
    float span = keys[i].time - keys[i - 1].time;
    // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
    float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
    return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * f;
  }
  return get(keys.back());
}
}  // namespace

Color Gradient::Evaluate(float t) const {
  Color c = Sample<GradientColorKey, Color>(colors_, t, mode, [](const GradientColorKey& k) { return k.color; });
  // The alpha keys overwrite whatever alpha the colour keys carried.
  c.a = Sample<GradientAlphaKey, float>(alphas_, t, mode, [](const GradientAlphaKey& k) { return k.alpha; });
  return c;
}

}  // namespace engine
