/*
 * Builds one palette swatch when the returned prefab is run. The root carries the item component,
 * and Part adds a child for each layer, from shadow up to number, whose pointer goes into the
 * item's field. No layer takes raycasts, so a swatch leaves touches to the strip behind it.
 */
#include "game/palette/PlanItemPrefab.h"

#include "game/palette/GameViewPlanItem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {

constexpr engine::Vector2 kItemSize{100, 100};        // one swatch, design units
constexpr engine::Vector2 kShadowOffset{0, -4};       // the shadow sits a little below
constexpr engine::Vector2 kSwatchSize{84, 84};
constexpr engine::Vector2 kSwatchPosition{0, 6};
constexpr engine::Vector2 kBarSize{84, 10};           // the fill bar under the swatch
// Measured from the item's centre: the bar spans y from -44 to -34 and the swatch from -36 to 48,
// so they overlap by 2 units and the bar, created later, lies on top.
constexpr engine::Vector2 kBarPosition{0, -39};
constexpr int kNumberSize = 36;
constexpr engine::Color kShadowColour{0, 0, 0, 0.25f};
constexpr engine::Color kBackgroundColour{1, 1, 1, 1};

// Creates a named child with a graphic of type G, and returns a reference to the component, which
// the child owns.
template <class G>
G& Part(engine::SceneObject& parent, const char* name, engine::Vector2 size, engine::Vector2 position) {
  engine::SceneObject& o = parent.CreateChild(name);
  auto& rt = engine::RectTransformOf(o);
  rt.sizeDelta = size;
  rt.SetAnchoredPosition(position);
  G& g = o.AddComponent<G>();
  g.raycastTarget = false;
  return g;
}

}  // namespace

engine::Prefab PlanItemPrefab() {
  return [] {
    auto root = std::make_unique<engine::SceneObject>("PlanItem");
    engine::RectTransformOf(*root).sizeDelta = kItemSize;
    auto& group = root->AddComponent<engine::CanvasGroup>();
    // The strip finds the touched swatch by content position, so the item itself need not be hit.
    group.blocksRaycasts = false;
    auto& item = root->AddComponent<GameViewPlanItem>();
    item.group = &group;
    item.shadow = &Part<engine::Image>(*root, "Shadow", kItemSize, kShadowOffset);
    item.shadow->color = kShadowColour;
    item.background = &Part<engine::Image>(*root, "Background", kItemSize, {0, 0});
    item.background->color = kBackgroundColour;
    item.colorPalette = &Part<engine::Image>(*root, "Swatch", kSwatchSize, kSwatchPosition);
    item.progresser = &Part<engine::Image>(*root, "Progress", kBarSize, kBarPosition);
    item.progresser->SetType(engine::Image::Type::Filled);
    item.progresser->SetFillMethod(engine::Image::FillMethod::Horizontal);
    item.text = &Part<engine::Text>(*root, "Number", kSwatchSize, kSwatchPosition);
    item.text->SetFontSize(kNumberSize);
    item.text->SetAlignment(engine::TextAlignment::MiddleCenter);
    return root;
  };
}

}  // namespace game
