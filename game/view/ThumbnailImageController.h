#pragma once
// The loading thumbnail shown over the canvas while a picture opens. The
// game only tells it where the picture's drawing area sits on screen
// (TargetPos, world position) when it first centres a picture; the app shell
// moves and fades the thumbnail.

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace game {

class ThumbnailImageController : public engine::Component {
 public:
  engine::Vector3 TargetPos;
};

}  // namespace game
