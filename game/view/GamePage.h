#pragma once
// The places of the game page, on its root object, for the code that drives
// the page: the game controller wires its renderers, palette and buttons to
// these, the shell switches the page through `view` and listens on `node`
// for the canvas events. Filled by GamePagePrefab; every pointer points into
// the page's own subtree and dies with it.

#include "platform/engine/Component.h"

namespace engine {
class CanvasGroup;
class RectTransform;
class SceneObject;
class ScrollView;
}  // namespace engine

namespace ui {
class NodeComponent;
}

namespace game {

class GameView;
class GameViewAreaRenderer;
class GameViewNumberMesh;
class GameViewTiledOutlineRenderer;
class GameViewPlanItemView;
class GameViewScrollViewController;
class GamingParticleManager;
class MultiTouchEventDispatcher;
class ProcessBarControllor;
class RendererSizeMetric;
class ThumbnailImageController;

class GamePage : public engine::Component {
 public:
  GameView* view = nullptr;
  ui::NodeComponent* node = nullptr;  // the page's node; canvas and button events bubble to it

  // ---- canvas -------------------------------------------------------------------
  engine::ScrollView* scrollView = nullptr;
  GameViewScrollViewController* scrollViewController = nullptr;
  MultiTouchEventDispatcher* touches = nullptr;
  engine::RectTransform* content = nullptr;        // zoomed and panned
  engine::RectTransform* imageRenderer = nullptr;  // the picture rectangle (pivot at its centre)
  // Over the picture rectangle, bottom to top in drawing order: the areas
  // (sized by their renderer), the numbers and the outline.
  engine::SceneObject* areaRenderer = nullptr;
  engine::SceneObject* numberMesh = nullptr;
  engine::SceneObject* outlineRenderer = nullptr;
  GameViewAreaRenderer* gameViewAreaRenderer = nullptr;
  GameViewNumberMesh* gameViewNumberMesh = nullptr;
  GameViewTiledOutlineRenderer* gameViewOutlineRenderer = nullptr;
  RendererSizeMetric* rendererSizeMetric = nullptr;
  GamingParticleManager* gamingParticleManager = nullptr;
  ThumbnailImageController* loadingCtr = nullptr;

  // ---- heads-up display -------------------------------------------------------------
  engine::CanvasGroup* hudGroup = nullptr;  // faded out by the finish flow
  engine::SceneObject* buttonLayer = nullptr;
  engine::SceneObject* backButton = nullptr;
  engine::SceneObject* resetButton = nullptr;
  engine::SceneObject* progress = nullptr;
  engine::SceneObject* hintButton = nullptr;
  engine::SceneObject* bucketButton = nullptr;
  engine::SceneObject* oneStepCompleteButton = nullptr;  // a debug control, off unless debug logging is on
  engine::SceneObject* palette = nullptr;  // the band along the bottom that holds the strip
  GameViewPlanItemView* planItemView = nullptr;  // the strip of colour plans
  ProcessBarControllor* processBarControllor = nullptr;
};

}  // namespace game
