#pragma once
// The canvas events the zoom and pan controller bubbles up to the game
// controller: taps and long presses on the picture (normalised to 0..1
// across it, x to the right, y upward), zoom changes and the end of a
// movement. One instance of each lives in the controller and is refilled
// for every send.

#include "platform/engine/Math.h"
#include "ui/NodeEvent.h"

namespace game {

class GameViewRendererClick : public ui::NodeEventOf<GameViewRendererClick> {
 public:
  engine::Vector2 position;
};

class GameViewRendererLongPress : public ui::NodeEventOf<GameViewRendererLongPress> {
 public:
  engine::Vector2 position;
};

class GameViewRendererZoomChanged : public ui::NodeEventOf<GameViewRendererZoomChanged> {
 public:
  float normalizedScale = 0;  // 0 at the lower zoom limit, 1 at the upper one
  float scale = 1;            // the content's absolute scale
};

class GameViewRendererTranslationEnd : public ui::NodeEventOf<GameViewRendererTranslationEnd> {
 public:
  engine::Vector2 position;  // the content's anchored position
};

}  // namespace game
