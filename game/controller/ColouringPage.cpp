/*
 * Puts the colouring screen together and returns its page and controller. The prefab supplies the
 * page with its parts in place; this code adds the controller to the page's root, hands it
 * pointers to those parts, and adds the progress bar and the buttons' behaviour. The page then
 * goes under the caller's canvas, and a separate camera and canvas are made in the same scene for
 * the saver. The pointers handed over are borrowed, as the scene tree owns the objects.
 */
#include "game/controller/ColouringPage.h"

#include "data/GameProgressSaver.h"
#include "game/GamePagePrefab.h"
#include "game/buttons/GameViewBackButton.h"
#include "game/buttons/GameViewProgress.h"
#include "game/buttons/GameViewResetButton.h"
#include "game/canvas/GameViewAreaRenderer.h"
#include "game/canvas/GameViewNumberMesh.h"
#include "game/canvas/GameViewTiledOutlineRenderer.h"
#include "game/controller/GameController.h"
#include "game/palette/GameViewPlanItemView.h"
#include "game/view/GamePage.h"
#include "game/view/GameViewScrollViewController.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"
#include "ui/EnginePointerEventParser.h"

namespace game {

namespace {

constexpr engine::Vector2 kLabelSize{90, 40};  // the progress label, design units
constexpr int kLabelFontSize = 28;
constexpr engine::Color kBarColour{0.98f, 0.6f, 0.1f, 1};  // pumpkin, as the bucket bar
constexpr engine::Color kLabelColour{0.25f, 0.15f, 0.35f, 1};

// Gives a place of the heads-up display a button's pointer events.
engine::SceneObject& Tappable(engine::SceneObject& place) {
  // The image has to be a raycast target, or the pointer raycaster passes over the place and the
  // parser gets no events.
  if (auto* image = place.GetComponent<engine::Image>()) image->raycastTarget = true;
  place.AddComponent<ui::EnginePointerEventParser>();
  return place;
}

void BuildProgress(engine::SceneObject& place, GameViewProgress& progress) {
  engine::SceneObject& bar = place.CreateChild("Bar");
  auto& brt = engine::RectTransformOf(bar);
  brt.SetAnchors({0, 0.5f}, {0, 0.5f});
  // With anchor and pivot on the left edge, a wider bar grows to the right only.
  brt.pivot = {0, 0.5f};
  progress.bar = &bar.AddComponent<engine::Image>();
  progress.bar->color = kBarColour;
  // Neither the bar nor the label takes pointer hits, so a touch goes through them to what lies
  // below.
  progress.bar->raycastTarget = false;
  engine::SceneObject& label = place.CreateChild("Label");
  auto& lrt = engine::RectTransformOf(label);
  lrt.SetAnchors({0, 0.5f}, {0, 0.5f});
  lrt.sizeDelta = kLabelSize;
  progress.text = &label.AddComponent<engine::Text>();
  progress.text->SetFontSize(kLabelFontSize);
  progress.text->SetAlignment(engine::TextAlignment::MiddleCenter);
  progress.text->color = kLabelColour;
  progress.text->raycastTarget = false;
  progress.backGround = &engine::RectTransformOf(place);
}

}  // namespace

ColouringPage BuildColouringPage(engine::SceneObject& canvas) {
  std::unique_ptr<engine::SceneObject> made = GamePagePrefab()();
  GamePage& p = *made->GetComponent<GamePage>();
  auto& controller = made->AddComponent<GameController>();

  controller.gameViewAreaRenderer = p.gameViewAreaRenderer;
  controller.numberMesh = p.gameViewNumberMesh;
  controller.gameViewOutlineRenderer = p.gameViewOutlineRenderer;
  controller.oneStepCompleteButton = p.oneStepCompleteButton;
  controller.planItemView = p.planItemView;

  controller.progress = &p.progress->AddComponent<GameViewProgress>();
  BuildProgress(*p.progress, *controller.progress);
  Tappable(*p.backButton).AddComponent<GameViewTryBackButton>();
  auto& reset = Tappable(*p.resetButton).AddComponent<GameViewResetButton>();
  reset.MyIamge = p.resetButton->GetComponent<engine::Image>();

  controller.scrollViewController = p.scrollViewController;
  controller.nodeComponent = p.node;
  controller.hudGroup = p.hudGroup;
  controller.gamingParticleManager = p.gamingParticleManager;
  controller.imageRenderer = p.imageRenderer;
  controller.rendererSizeMetric = p.rendererSizeMetric;
  controller.buttonLayer = p.buttonLayer;

  // The controller's page parts are wired before the page joins the canvas. AddChild takes over
  // ownership and leaves made empty, so the page is reached through the returned reference from
  // here on.
  engine::SceneObject& page = canvas.AddChild(std::move(made));

  // The thumbnail camera's canvas draws off screen only, so it stands apart from the page's canvas.
  engine::Scene& scene = *canvas.scene();
  auto& camera = scene.Create("SaverCamera").AddComponent<engine::Camera>();
  engine::SceneObject& saverCanvas = scene.Create("SaverCanvas");
  auto& c = saverCanvas.AddComponent<engine::Canvas>();
  // This mode draws through worldCamera rather than straight to the screen, so the two are set
  // together.
  c.renderMode = engine::RenderMode::ScreenSpaceCamera;
  c.worldCamera = &camera;
  auto& saver = saverCanvas.CreateChild("Areas").AddComponent<data::GameProgressSaver>();
  auto& saverOutline = saverCanvas.CreateChild("Outline").AddComponent<engine::RawImage>();
  saver.cam = &camera;
  saver.outlineRenderer = &saverOutline;
  saver.outlineRect = &saverOutline.rectTransform();
  saver.areaRect = &saver.rectTransform();
  controller.gameProgressSaver = &saver;

  // Both pointers are borrowed and stay valid only as long as the page lives under the canvas.
  return {page.GetComponent<GamePage>(), &controller};
}

}  // namespace game
