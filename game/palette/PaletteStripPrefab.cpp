/*
 * Builds the palette strip's object tree when the returned prefab is run: a masked band along the
 * parent's bottom edge that scrolls sideways. The view is wired to the scroll view and event
 * parser on the same root, so those pointers live as long as the view does.
 */
#include "game/palette/GameViewPlanItemView.h"
#include "game/palette/PlanItemPrefab.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ScrollView.h"
#include "ui/EnginePointerEventParser.h"

namespace game {

namespace {

constexpr float kStripHeight = 150;                     // design units
constexpr engine::Color kStripColour{1, 1, 1, 0.92f};  // a pale band behind the swatches

}  // namespace

engine::Prefab PaletteStripPrefab() {
  return [] {
    auto root = std::make_unique<engine::SceneObject>("Palette");
    auto& rt = engine::RectTransformOf(*root);
    rt.SetAnchors({0, 0}, {1, 0});
    rt.pivot = {0.5f, 0};
    rt.sizeDelta = {0, kStripHeight};
    root->AddComponent<engine::Image>().color = kStripColour;  // also what taps on the strip hit
    root->AddComponent<engine::RectMask>();
    auto& parser = root->AddComponent<ui::EnginePointerEventParser>();
    auto& scroll = root->AddComponent<engine::ScrollView>();
    scroll.vertical = false;
    auto& view = root->AddComponent<GameViewPlanItemView>();
    engine::SceneObject& content = root->CreateChild("Content");
    auto& crt = engine::RectTransformOf(content);
    // Left-anchored at full height with zero width; with the pivot on the left edge, widening the
    // content extends it to the right only.
    crt.SetAnchors({0, 0}, {0, 1});
    crt.pivot = {0, 0.5f};
    crt.sizeDelta = {0, 0};
    scroll.content = &crt;
    view.scrollView = &scroll;
    view.nodeComponent = &parser;
    // This stores the swatch prefab, not a swatch: none is built here.
    view.itemTemplate = PlanItemPrefab();
    return root;
  };
}

}  // namespace game
