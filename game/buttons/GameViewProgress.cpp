/*
 * Setting the value updates the label's text, the bar's width and then the label's position, which
 * follows the bar's end.
 */
#include "game/buttons/GameViewProgress.h"

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace game {

namespace {
constexpr float kBarHeight = 20;   // units
constexpr float kRightInset = 10;  // the label keeps this far from the panel's right edge
}  // namespace

void GameViewProgress::value(int v) {
  value_ = v;
  if (text) text->SetText(std::to_string(v) + "%");
  float panel = engine::RectTransformOf(sceneObject()).size().x;
  // With a panel of 300 and a minimum of 20, 50 % gives 20 + 280 * 0.5 = 160.
  float w = minBarWidth + (panel - minBarWidth) * static_cast<float>(v) / 100.0f;
  if (bar) engine::RectTransformOf(bar->sceneObject()).sizeDelta = {w, kBarHeight};
  if (!text) return;
  auto& label = engine::RectTransformOf(text->sceneObject());
  label.SetAnchoredPosition({w, label.anchoredPosition().y});
  // A 60 wide label at 100 % of a 300 panel is pulled back from 300 to 300 - 30 - 10 = 260.
  float half = label.size().x / 2;
  if (panel <= label.anchoredPosition().x + half + kRightInset)
    label.SetAnchoredPosition({panel - half - kRightInset, label.anchoredPosition().y});
}

}  // namespace game
