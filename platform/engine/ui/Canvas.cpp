/*
 * Drives the rect transform of root canvases and gathers the scene's canvases in drawing order.
 * Refresh does the placing: it runs on waking, on enabling, when the scale factor changes and,
 * through RefreshAll, for the canvases that RootCanvases finds in the current frame loop's scene.
 * It leaves nested canvases untouched, so those keep the rect their own layout gives them. Waking
 * a canvas or a raycaster also calls a shared service, the interface renderer or the event system.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>

#include "platform/engine/Device.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/input/EventSystem.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

void Canvas::Awake() {
  RectTransformOf(sceneObject());
  InterfaceRenderer::Current();  // the interface pass joins the frame with the first canvas
  Refresh();
}

void Canvas::SetScaleFactor(float factor) {
  scaleFactor_ = factor;
  Refresh();
}

bool Canvas::isRootCanvas() const {
  SceneObject* p = sceneObject().parent();
  return !p || !p->GetComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  for (SceneObject* p = sceneObject().parent(); p; p = p->parent())
    if (auto* c = p->GetComponent<Canvas>()) root = c;
  return *root;
}

RectTransform& Canvas::rectTransform() const { return RectTransformOf(sceneObject()); }

void Canvas::Refresh() {
  auto* rt = sceneObject().GetComponent<RectTransform>();
  if (!rt || !isRootCanvas()) return;
  // With both anchors on one point, sizeDelta is the whole size instead of an addition to a
  // stretched one.
  rt->anchorMin = rt->anchorMax = Vector2::zero();
  rt->localRotation = Quaternion::identity();
  if (renderMode == RenderMode::ScreenSpaceCamera) {
    // Without a camera or a target texture the canvas collapses to zero size.
    Vector2 size{0, 0};
    if (worldCamera && worldCamera->targetTexture)
      size = {static_cast<float>(worldCamera->targetTexture->width()),
              static_cast<float>(worldCamera->targetTexture->height())};
    rt->pivot = Vector2::zero();
    rt->sizeDelta = size;
    rt->anchoredPosition3D = Vector3::zero();
    rt->localScale = Vector3::one();
    return;
  }
  const Device& device = Device::Get();
  Vector2 screen{static_cast<float>(device.screenWidth), static_cast<float>(device.screenHeight)};
  // A factor of zero or less counts as 1, which keeps the division finite. On a 1920 by 1080
  // screen, factor 2 gives a 960 by 540 rect, scaled by 2 and centred at (960, 540).
  float f = scaleFactor_ > 0 ? scaleFactor_ : 1;
  rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = screen / f;
  rt->anchoredPosition3D = Vector3{screen.x * 0.5f, screen.y * 0.5f, 0};
  rt->localScale = Vector3{f, f, 1};
}

namespace {
void CollectRootCanvases(const SceneObject& object, std::vector<Canvas*>& out) {
  if (!object.activeInHierarchy()) return;
  if (auto* c = object.GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
    out.push_back(c);
    return;  // nested canvases draw with their root
  }
  for (auto& child : object.children()) CollectRootCanvases(*child, out);
}
}  // namespace

std::vector<Canvas*> Canvas::RootCanvases() {
  std::vector<Canvas*> out;
  FrameLoop* loop = FrameLoop::TryCurrent();
  // Outside a frame loop the list is empty, so RefreshAll does nothing.
  if (!loop) return out;
  for (auto& root : loop->scene().roots()) CollectRootCanvases(*root, out);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

void PointerRaycaster::Awake() { EventSystem::Current(); }

void Canvas::RefreshAll() {
  for (Canvas* c : RootCanvases()) c->Refresh();
}

}  // namespace engine
