#pragma once
// Particle bursts on the canvas: one colour where an area was filled, the
// colour's neighbouring hues where a plan was finished. A burst is a copy of
// its template made under this object, placed where the normalised picture
// point now lies on screen (following the canvas's pan and zoom); the copy
// removes itself when its particles stop.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Scene.h"

namespace engine {
class Canvas;
class RectTransform;
}  // namespace engine

namespace game {

enum class GameParticleType { PlanFinish = 0, AreaFinish = 1 };

class GamingParticleManager : public engine::Component {
 public:
  // Set by the prefab.
  engine::RectTransform* RendererContent = nullptr;  // the zoomed and panned content
  engine::Canvas* MainCanvas = nullptr;  // null: the root canvas above this object
  engine::Prefab planFinishParticle;  // each makes an object with a ClickParticleControllor
  engine::Prefab areaFinishParticle;
  // The canvas size, written by the game controller when a picture starts.
  engine::Vector2 rendererSize;

  // `normalizedFillPosition` is 0..1 across the picture (y upward).
  void PlayGameParticle(GameParticleType type, engine::Vector2 normalizedFillPosition, engine::Color fillColor);
};

}  // namespace game
