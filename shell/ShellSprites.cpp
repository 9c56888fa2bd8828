/*
 * Draws the shell's sprites pixel by pixel into textures. The navigation atlas is a grid with one
 * row per page and one column per press frame: InIcon decides which pixels belong to an icon, and
 * a JSON index gives each cell the name it is looked up by. Both public functions remember their
 * result through a weak pointer only, so the callers own it; once the last owner lets go, the next
 * call draws it again.
 */
#include "shell/ShellSprites.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/Texture2D.h"

namespace shell {

namespace {

constexpr int kFrames = 2;
// The position is the page number that InIcon switches on and also the atlas row, so the order
// here and the cases there must change together.
constexpr std::array<const char*, 4> kFrameNames{"library", "collection-4x_", "daily", "MyArt"};
const engine::Color kRestingIcon{0.478f, 0.478f, 0.478f, 1};  // #7A7A7A, the labels' normal colour
const engine::Color kLitIcon{1, 1, 1, 1};
const engine::Color kLitAccent{0.98f, 0.42f, 0.45f, 1};
constexpr int kRainbowWidth = 64;
constexpr int kRainbowBandPixels = 8;
const std::array<engine::Color, 7> kRainbowBands{{{0.93f, 0.26f, 0.28f, 1},
                                                  {0.98f, 0.58f, 0.2f, 1},
                                                  {0.99f, 0.85f, 0.25f, 1},
                                                  {0.4f, 0.8f, 0.35f, 1},
                                                  {0.25f, 0.7f, 0.9f, 1},
                                                  {0.3f, 0.42f, 0.85f, 1},
                                                  {0.6f, 0.38f, 0.82f, 1}}};

// Whether pixel (x, y) of a frame (0..71, y up) belongs to the page's icon.
bool InIcon(int page, int x, int y) {
  // The upper bounds are exclusive: box(12, 12, 33, 33) covers pixels 12 to 32, a tile of 21 by
  // 21.
  auto box = [&](int x0, int y0, int x1, int y1) { return x >= x0 && x < x1 && y >= y0 && y < y1; };
  switch (page) {
    case 0:  // library: four tiles
      return box(12, 12, 33, 33) || box(39, 12, 60, 33) || box(12, 39, 33, 60) || box(39, 39, 60, 60);
    case 1:  // collections: a stack of cards
      return box(10, 10, 52, 44) || (box(20, 48, 62, 54)) || box(30, 58, 62, 62);
    case 2: {  // daily: a calendar leaf with a header
      // Cutting the inner box out leaves sides and a foot 6 pixels thick and a header of 12 rows,
      // y 44 to 55. The two rings stand on the header from y 56.
      bool frame = box(10, 10, 62, 56) && !box(16, 16, 56, 44);
      return frame || box(20, 56, 26, 64) || box(46, 56, 52, 64) || box(24, 22, 34, 32);
    }
    default: {  // gallery: a framed picture with a sun
      bool frame = box(8, 12, 64, 60) && !box(14, 18, 58, 54);
      float dx = x - 46.0f, dy = y - 42.0f;
      // The sun is a disc of radius 6, compared squared (36). The hill rises one pixel for every
      // two in x: at x = 34 it fills y 18 to 27, and it ends at x = 43.
      return frame || dx * dx + dy * dy < 36 || (y >= 18 && y < 18 + (x - 14) / 2 && x < 44);
    }
  }
}

}  // namespace

std::shared_ptr<engine::SpriteAtlas> NavigationFrameAtlas() {
  static std::weak_ptr<engine::SpriteAtlas> made;
  if (auto atlas = made.lock()) return atlas;
  const int n = kNavigationFramePixels;
  const int width = n * kFrames;
  const int height = n * static_cast<int>(kFrameNames.size());
  auto texture = engine::Texture2D::Create(width, height);
  nlohmann::json index{{"texture", "navigation-frames"}, {"sprites", nlohmann::json::array()}};
  for (int page = 0; page < static_cast<int>(kFrameNames.size()); ++page)
    for (int frame = 0; frame < kFrames; ++frame) {
      // The cell's lower left corner: page 2, frame 1 starts at (72, 144) in the 144 by 288
      // texture.
      int ox = frame * n, oy = page * n;
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          if (!InIcon(page, x, y)) continue;
          engine::Color c = kRestingIcon;
          // The lit frame: white icon with a coloured foot.
          if (frame == 1) c = y < 16 ? kLitAccent : kLitIcon;
          texture->SetPixel(ox + x, oy + y, c);
        }
      // Room for two digits and the terminator, with one byte to spare; frame 1 of "daily" becomes
      // "daily01".
      char suffix[4];
      std::snprintf(suffix, sizeof suffix, "%02d", frame);
      index["sprites"].push_back({{"name", std::string(kFrameNames[page]) + suffix}, {"rect", {ox, oy, n, n}}});
    }
  texture->Apply(false);
  std::string error;
  auto atlas = engine::SpriteAtlas::FromIndex(index.dump(), texture, error);
  // A failure returns null and leaves the weak pointer empty, so the next call tries again.
  if (!atlas) engine::LogError("Navigation frames: " + error);
  made = atlas;
  return atlas;
}

std::shared_ptr<engine::Sprite> RainbowSprite() {
  static std::weak_ptr<engine::Sprite> made;
  if (auto sprite = made.lock()) return sprite;
  const int height = kRainbowBandPixels * static_cast<int>(kRainbowBands.size());
  auto texture = engine::Texture2D::Create(kRainbowWidth, height);
  // y runs upwards and the band table starts with red, so the index is turned round: y = 0 gives 7
  // - 1 - 0 = 6, the last colour, and y = 55 gives 7 - 1 - 6 = 0, red at the top.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kRainbowWidth; ++x)
      texture->SetPixel(x, y, kRainbowBands[kRainbowBands.size() - 1 - y / kRainbowBandPixels]);
  texture->Apply(false);
  auto sprite = engine::Sprite::Create(texture);
  made = sprite;
  return sprite;
}

}  // namespace shell
