#pragma once
// Spins its object clockwise about z at 25 degrees a second; the x and y
// angles stay as they are.

#include "platform/engine/Component.h"

namespace game {

class RotateBySelf : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = -25;

 protected:
  void Update() override;
};

}  // namespace game
