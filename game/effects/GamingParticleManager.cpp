/*
 * Turns a normalised picture point into canvas coordinates, picks the template for the event and
 * starts a burst on a fresh copy of it. It does nothing without content, a filled template or a
 * scene.
 */
#include "game/effects/GamingParticleManager.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/ClickParticleControllor.h"

namespace game {

namespace {

// Bursts sit this far above the content's anchor, matching the canvas's drop.
constexpr float kBurstLift = 70;

}  // namespace

void GamingParticleManager::PlayGameParticle(GameParticleType type, engine::Vector2 normalized, engine::Color color) {
  if (!RendererContent) return;
  engine::Vector2 anchored = RendererContent->anchoredPosition();
  engine::Vector3 scale = RendererContent->localScale;
  // The anchor is the picture's centre, hence the 0.5. With anchored.x 10, width 1000, zoom 2 and
  // normalized.x 0.75, x is 10 + 0.25 * 1000 * 2 = 510.
  float x = anchored.x + (normalized.x - 0.5f) * rendererSize.x * scale.x;
  float y = anchored.y + kBurstLift + (normalized.y - 0.5f) * rendererSize.y * scale.y;
  engine::Log("[GamingParticleManager] particle at (" + std::to_string(x) + ", " + std::to_string(y) + ")");
  const engine::Prefab* prefab = nullptr;
  if (type == GameParticleType::AreaFinish) prefab = &areaFinishParticle;
  if (type == GameParticleType::PlanFinish) prefab = &planFinishParticle;
  if (!prefab || !*prefab || !sceneObject().scene()) return;
  engine::Canvas* canvas = MainCanvas;
  if (!canvas)
    if (auto* own = engine::RectTransformOf(sceneObject()).canvas()) canvas = &own->rootCanvas();
  // Stays 1 when neither the set canvas nor one above this object exists.
  float canvasScale = canvas ? canvas->rectTransform().localScale.x : 1;
  auto& copy = sceneObject().scene()->Instantiate(*prefab, &sceneObject());
  auto* burst = copy.GetComponentInChildren<ui::ClickParticleControllor>(true);
  // Without the burst component nothing would play on the copy, so it is destroyed at once.
  if (!burst) {
    copy.Destroy();
    return;
  }
  if (type == GameParticleType::AreaFinish)
    burst->PlaySingleColorParticle(canvasScale, {x, y}, color);
  else
    burst->PlayMultiColorParticle(canvasScale, {x, y}, color);
}

}  // namespace game
