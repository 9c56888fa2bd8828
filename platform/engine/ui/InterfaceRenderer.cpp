/*
 * Keeps the interface up to date each frame and turns graphics into mesh draws. The Render hook
 * rebuilds canvases, layout and geometry, and goes on to draw when every frame or a capture is
 * wanted. DrawScreenNow does its own rebuild, so it can be called outside the hook, and then sends
 * overlay canvases to the screen target. Camera::Render gathers the canvases assigned to it,
 * refreshes and lays them out, and shares DrawCanvas with the screen path.
 */
#include "platform/engine/ui/InterfaceRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/InterfaceWalk.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/LoopService.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

InterfaceRenderer::InterfaceRenderer(FrameLoop& loop) {
  loop.AddHook(FramePhase::Render, [this] { OnRender(); });
}

InterfaceRenderer& InterfaceRenderer::Current() { return LoopService<InterfaceRenderer>::Get(); }

// The order matters: layout writes rectangle sizes, and geometry is built from those sizes, so
// graphics come last. Graphics with a custom mesh are skipped because they are drawn from that
// mesh, not from generated vertices.
void InterfaceRenderer::RebuildAll() {
  Canvas::RefreshAll();
  LayoutPass::RebuildAll();
  for (Canvas* canvas : Canvas::RootCanvases())
    VisitGraphics(*canvas, [](const GraphicVisit& v) {
      if (!v.graphic->customMesh()) v.graphic->Rebuild();
    });
}

void InterfaceRenderer::OnRender() {
  RebuildAll();
  if (everyFrame_ || captureNext_) {
    // Cleared before drawing, so one capture request gives one drawn frame; a request made while
    // every frame is drawn is used up by that frame.
    captureNext_ = false;
    DrawScreenNow();
  }
}

std::shared_ptr<RenderTexture> InterfaceRenderer::ScreenTarget() {
  const Device& d = Device::Get();
  auto screen = Graphics::screenTarget();
  // A resize replaces the texture instead of resizing it, so a pointer kept from before still
  // refers to the old target. Fetch the target again for each use.
  if (!screen || screen->IsDestroyed() || screen->width() != d.screenWidth || screen->height() != d.screenHeight) {
    screen = RenderTexture::Create(d.screenWidth, d.screenHeight);
    screen->name = "screen";
    Graphics::SetScreenTarget(screen);
  }
  return screen;
}

std::shared_ptr<RenderTexture> InterfaceRenderer::DrawScreenNow() {
  RebuildAll();
  auto screen = ScreenTarget();
  Graphics::Clear(*screen, clearColor);
  for (Canvas* canvas : Canvas::RootCanvases())
    if (canvas->renderMode == RenderMode::ScreenSpaceOverlay) DrawCanvas(*canvas, *screen);
  ++framesDrawn_;
  return screen;
}

namespace {

// No clip and an empty clip differ: nullopt means draw unclipped, a zero-sized rectangle means
// nothing is visible.
std::optional<RectInt> ClipFor(const std::optional<Rect>& clip, const RenderTexture& target) {
  if (!clip) return std::nullopt;
  // Pixels whose centres lie inside the clip rectangle.
  int x0 = std::max(0, static_cast<int>(std::ceil(clip->xMin() - 0.5f)));
  // Example for one axis: a clip from 10.4 to 20.6 gives ceil(9.9) = 10 and ceil(20.1) = 21, so
  // pixels 10 to 20 are drawn. The end is exclusive, so two clips sharing an edge never both claim
  // a pixel.
  int y0 = std::max(0, static_cast<int>(std::ceil(clip->yMin() - 0.5f)));
  int x1 = std::min(target.width(), static_cast<int>(std::ceil(clip->xMax() - 0.5f)));
  int y1 = std::min(target.height(), static_cast<int>(std::ceil(clip->yMax() - 0.5f)));
  // A clip lying wholly off the target would give a negative size here; it becomes zero, which
  // DrawGraphic skips.
  return RectInt{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void DrawGraphic(const GraphicVisit& v, RenderTexture& target) {
  Graphic& g = *v.graphic;
  auto clip = ClipFor(v.clip, target);
  if (clip && (clip->width == 0 || clip->height == 0)) return;
  Matrix4x4 matrix = g.rectTransform().localToWorldMatrix();
  Material material = g.materialForRendering();
  if (const Mesh* own = g.customMesh()) {
    // The graphic's colour and its groups' alpha apply to its own mesh as
    // they do to generated geometry (fades of the palette, the HUD, the
    // finish screen).
    if (v.alpha <= 0) return;
    Color tint = g.color;
    // Only the local copy is faded; the graphic keeps its own colour for the next draw.
    tint.a *= v.alpha;
    Graphics::DrawMesh(*own, matrix, material, target, clip, tint);
    return;
  }
  // Camera::Render lays out its canvases without rebuilding their graphics, so geometry has to be
  // brought up to date here before the vertices are read.
  g.Rebuild();
  const auto& verts = g.vertices();
  if (verts.empty() || v.alpha <= 0) return;
  // 16-bit indices: large texts go in several draws.
  constexpr std::size_t kChunk = 65535 - 65535 % 3;
  // The chunk size is a multiple of 3, so no triangle is split between draws, and its highest
  // index, 65534, fits in 16 bits. For example, 100002 vertices are drawn as 65535 and then 34467.
  for (std::size_t start = 0; start < verts.size(); start += kChunk) {
    std::size_t n = std::min(kChunk, verts.size() - start);
    std::vector<VertexData> data(n);
    std::vector<int> indices(n);
    for (std::size_t i = 0; i < n; ++i) {
      const InterfaceVertex& u = verts[start + i];
      Color c = u.color;
      // Group alpha goes into the copied vertex, not the graphic's stored ones, so repeated draws
      // don't compound the fade.
      c.a *= v.alpha;
      data[i] = VertexData{u.position, Vector4(c), u.uv0};
      // Vertices are not shared between triangles: each index is its own position, and three in a
      // row make a triangle.
      indices[i] = static_cast<int>(i);
    }
    Mesh mesh;
    mesh.name = g.sceneObject().name();
    mesh.SetVertexBufferParams(static_cast<int>(n), VertexData::Layout());
    mesh.SetVertexBufferData(std::span<const VertexData>(data));
    mesh.SetIndices(indices);
    mesh.SetSubMesh(0, static_cast<int>(n));
    Graphics::DrawMesh(mesh, matrix, material, target, clip);
  }
}

}  // namespace

void InterfaceRenderer::DrawCanvas(Canvas& canvas, RenderTexture& target) {
  VisitGraphics(canvas, [&](const GraphicVisit& v) { DrawGraphic(v, target); });
}

// ---- Camera ------------------------------------------------------------------

void Camera::Render() {
  if (!targetTexture) {
    LogWarning("Camera \"" + sceneObject().name() + "\" has no target texture; nothing rendered");
    return;
  }
  // With clearing off, the canvases are drawn over what the target already holds.
  if (clearBeforeRender) Graphics::Clear(*targetTexture, backgroundColor);
  std::vector<Canvas*> canvases;
  if (FrameLoop* loop = FrameLoop::TryCurrent())
    for (auto& root : loop->scene().roots())
      for (Canvas* c : root->GetComponentsInChildren<Canvas>())
        if (c->worldCamera == this && c->renderMode == RenderMode::ScreenSpaceCamera && c->isRootCanvas() &&
            c->isActiveAndEnabled())
          canvases.push_back(c);
  // Stable, so canvases with equal sortingOrder keep the order in which the scene walk found them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (Canvas* c : canvases) {
    c->Refresh();
    LayoutPass::RebuildNow(c->rectTransform());
    InterfaceRenderer::DrawCanvas(*c, *targetTexture);
  }
}

}  // namespace engine
