// A screen of interface graphics at 1080 × 1920 on every core: a library
// page's worth of picture tiles, sliced buttons, round palette swatches,
// texts and a half-faded overlay, drawn as the app draws its screen (layout,
// geometry, then the rasteriser), next to a memset of the screen.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "bench/FrameFloor.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Rasterizer.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace engine;

// The red channel grows with x and the green with y, so neighbouring texels differ. With round
// set, alpha cuts a disc out of the square; otherwise every pixel is opaque.
std::shared_ptr<Sprite> MakeSprite(int side, bool round, Color tint) {
  auto texture = Texture2D::Create(side, side);
  std::vector<Color32> pixels(static_cast<size_t>(side) * side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Adding 0.5 measures from pixel centres, which keeps the disc symmetric: for side 64, dx
      // runs from -31.5 to 31.5.
      float dx = x + 0.5f - side / 2.0f, dy = y + 0.5f - side / 2.0f;
      // Alpha is the distance left to the rim, clamped to 0..1, so the edge fades over about one
      // pixel. For side 96, a middle pixel gives 48 - 0.7, clamped to 1, and a corner pixel 48 -
      // 67.2, clamped to 0.
      float a = round ? std::fmin(1.0f, std::fmax(0.0f, side / 2.0f - std::sqrt(dx * dx + dy * dy))) : 1.0f;
      pixels[static_cast<size_t>(y) * side + x] =
          Color32(Color(tint.r * x / side, tint.g * y / side, tint.b, a));
    }
  texture->SetPixels32(pixels);
  return Sprite::Create(texture);
}

// The constructor builds the whole scene, so one Screen can be drawn many times. The player is a
// member with its own initialiser and therefore exists before the constructor body asks for its
// scene.
struct Screen {
  HeadlessPlayer player{[] {
    PlayerOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    return o;
  }()};

  // Both anchors and the pivot sit at the parent's zero corner, so r reads as plain position and
  // size from that corner.
  Image& Add(SceneObject& parent, const std::shared_ptr<Sprite>& sprite, Color color, Rect r) {
    SceneObject& o = parent.CreateChild("Graphic");
    Image& image = o.AddComponent<Image>();
    image.SetSprite(sprite);
    image.color = color;
    RectTransform& rt = image.rectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {r.width, r.height};
    rt.SetAnchoredPosition({r.x, r.y});
    return image;
  }

  Screen() {
    SceneObject& root = player.scene().Create("Canvas");
    root.AddComponent<Canvas>();
    auto tile = MakeSprite(256, false, Color(1, 0.8f, 0.6f, 1));
    auto swatch = MakeSprite(96, true, Color(0.3f, 0.9f, 0.5f, 1));
    auto button = MakeSprite(64, false, Color(0.9f, 0.9f, 1, 1));
    Add(root, nullptr, Color(0.95f, 0.95f, 0.97f, 1), {0, 0, 1080, 1920});  // background
    // Three columns of picture tiles under the header, with their frames.
    for (int row = 0; row < 5; ++row)
      for (int col = 0; col < 3; ++col) {
        // The step of 345 is a 330 tile and a gap of 15. Column 2 spans x 720 to 1050, leaving the
        // same 30 margin as on the left. Row 0 spans y 1500 to 1830 and row 4 spans 120 to 450, so
        // both reach into the bars added afterwards.
        Rect r{30.0f + col * 345, 1500.0f - row * 345, 330, 330};
        // The frame stands out 6 on each side, which leaves 3 between neighbouring frames.
        Add(root, button, Color(1, 1, 1, 0.9f), {r.x - 6, r.y - 6, r.width + 12, r.height + 12});
        Add(root, tile, Color::white(), r);
        Add(root, swatch, Color(1, 0.3f, 0.3f, 1), {r.x + 270, r.y + 270, 48, 48});  // a badge
      }
    // Header and tab bar, with their buttons and texts.
    Add(root, button, Color(0.2f, 0.4f, 0.9f, 1), {0, 1800, 1080, 120});
    Add(root, button, Color(1, 1, 1, 1), {0, 0, 1080, 160});
    for (int i = 0; i < 5; ++i) {
      // Swatches and labels share the step of 210, so they stay paired; the last label spans x 870
      // to 1070.
      Add(root, swatch, Color(0.5f, 0.5f, 0.5f, 1), {60.0f + i * 210, 40, 80, 80});
      SceneObject& o = root.CreateChild("Label");
      Text& text = o.AddComponent<Text>();
      text.SetText("Tab " + std::to_string(i + 1));
      text.SetFontSize(30);
      text.color = Color(0.1f, 0.1f, 0.1f, 1);
      RectTransform& rt = text.rectTransform();
      rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
      rt.sizeDelta = {200, 40};
      rt.SetAnchoredPosition({30.0f + i * 210, 0});
    }
    SceneObject& title = root.CreateChild("Title");
    Text& text = title.AddComponent<Text>();
    text.SetText("Library - new pictures every day");
    text.SetFontSize(28);
    RectTransform& rt = text.rectTransform();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.sizeDelta = {1000, 60};
    rt.SetAnchoredPosition({40, 1830});
    // A half-faded popup over it all: a palette of round swatches.
    SceneObject& popup = root.CreateChild("Popup");
    popup.AddComponent<CanvasGroup>().alpha = 0.6f;
    RectTransform& prt = RectTransformOf(popup);
    prt.anchorMin = prt.anchorMax = prt.pivot = {0, 0};
    Add(popup, button, Color(0, 0, 0, 0.5f), {0, 0, 1080, 1920});
    // Eight swatches to a row, by integer division: i = 39 lands in column 7, row 4, at x 950 and
    // y 820, and ends at x 1060, inside the screen.
    for (int i = 0; i < 40; ++i)
      Add(popup, swatch, Color(0.2f + 0.02f * i, 0.8f - 0.015f * i, 0.5f, 1),
          {40.0f + (i % 8) * 130, 300.0f + (i / 8) * 130, 110, 110});
    player.Step();
  }
};

void BM_InterfaceScreen1080x1920(benchmark::State& state) {
  // Static, so the scene is built once and shared by both thread settings and by repeated calls of
  // this function.
  static Screen screen;
  Rasterizer::Get().SetMaxThreads(static_cast<int>(state.range(0)));
  state.counters["threads"] = Rasterizer::Get().threadsAvailable();
  // This untimed draw keeps first-use work out of the loop and yields the target whose pixels the
  // memset measures.
  auto target = InterfaceRenderer::Current().DrawScreenNow();
  Graphics::Flush();
  for (auto _ : state) {
    InterfaceRenderer::Current().DrawScreenNow();
    // Flushing inside the loop charges pending drawing to the iteration that asked for it.
    Graphics::Flush();
    benchmark::ClobberMemory();
  }
  // The rasteriser is shared by the whole program, so a limit left here would carry over into the
  // next benchmark.
  Rasterizer::Get().SetMaxThreads(0);
  auto& pixels = target->TargetPixels("benchmark").pixels;
  state.counters["memset_ms"] = bench::MemsetSeconds(pixels.data(), pixels.size() * sizeof(Color32)) * 1e3;
}
// Wall-clock time is needed because the main thread's CPU time leaves out work done on other
// threads.
BENCHMARK(BM_InterfaceScreen1080x1920)->ArgName("threads")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
