#pragma once
// The picture's percentage on the game page: a label reading "v%" that rides
// on the end of a bar growing from minBarWidth (0 %) to the panel's width
// (100 %), kept inside the panel on the right. The game controller sets the
// value after every fill and at start.

#include "platform/engine/Component.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class GameViewProgress : public engine::Component {
 public:
  engine::Text* text = nullptr;
  engine::Image* bar = nullptr;
  engine::RectTransform* backGround = nullptr;
  float minBarWidth = 20;

  int value() const { return value_; }
  void value(int v);

 private:
  int value_ = 0;
};

}  // namespace game
