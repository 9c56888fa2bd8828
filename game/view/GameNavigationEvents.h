#pragma once
// The node events by which a picture is entered, restarted and left. Tiles,
// banners and deep links bubble EnterGame; the finish popup's replay button
// bubbles ResetGame; the game controller bubbles ExitGame. The app shell's
// root view controller, at the top of the node tree, handles all three.
// Senders keep one instance and refill it before each bubble.

#include <cstdint>
#include <memory>
#include <string>

#include "core/RefCountWrapper.h"
#include "core/TypeName.h"
#include "game/view/ViewType.h"
#include "ui/NodeEvent.h"

namespace data {
class LevelInfoExtendable;
class LevelProgressExtendable;
}  // namespace data

namespace engine {
class RenderTexture;
}

namespace game {

class GameViewTextureManager;

// The finished picture's image, shared by the game, the finish screen and the shell.
using ResultTexture = core::RefCountWrapper<std::shared_ptr<engine::RenderTexture>>;

class EnterGame : public ui::NodeEvent {
 public:
  EnterGame() : NodeEvent(core::SimpleTypeName<EnterGame>()) {}

  std::shared_ptr<data::LevelInfoExtendable> levelInfo;
  int32_t index = 0;  // the picture's place in the list it was tapped in
  std::string category;
  shell::ViewType location = shell::ViewType::None;    // the kind of list; GameView once finished
  shell::ViewType sourceView = shell::ViewType::None;  // the page on screen at the tap
  int32_t tab = -1;                                    // the gallery tab, -1 elsewhere
  GameViewTextureManager* textureManager = nullptr;    // every sender leaves it empty
  bool isThemeListView = false;
  std::shared_ptr<ResultTexture> resultTexture;  // handed over on leaving a finished picture
  bool fromCollectionList = false;
  bool plainLoading = false;  // the loading view shows no flying thumbnail

 protected:
  explicit EnterGame(std::string name) : NodeEvent(std::move(name)) {}
};

// A restart of the picture the finish popup shows; no fields of its own.
class ResetGame : public EnterGame {
 public:
  ResetGame() : EnterGame(core::SimpleTypeName<ResetGame>()) {}
};

class ExitGame : public ui::NodeEventOf<ExitGame> {
 public:
  std::shared_ptr<data::LevelProgressExtendable> progress;
  std::shared_ptr<ResultTexture> resultTexture;  // present when the picture was completed
  int32_t currentPlan = 0;                       // the plan selected when leaving
};

}  // namespace game
