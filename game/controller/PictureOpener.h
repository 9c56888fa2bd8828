#pragma once
// Opens one picture on the colouring screen as soon as the app has started,
// in place of the first page: the app's --open-picture. It finds the picture
// among the pictures stored on the device (progress or cache) and the
// built-in ones, builds the colouring page on a screen canvas of its own and
// starts the game. The id must already have passed the picture-id rule.
//
//   auto& opener = scene.Create("PictureOpener").AddComponent<game::PictureOpener>();
//   opener.pictureId = id;   // before the first frame
//
// Main thread only.

#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Task.h"

namespace game {

class GameController;

class PictureOpener : public engine::Component {
 public:
  enum class State { Waiting, Opening, Playing, Failed };

  std::string pictureId;

  State state() const { return state_; }
  // Why the picture could not be opened.
  const std::string& error() const { return error_; }
  GameController* controller() const { return controller_; }

 protected:
  void Start() override;

 private:
  engine::Task<> Open();
  void Fail(const std::string& why);

  State state_ = State::Waiting;
  std::string error_;
  GameController* controller_ = nullptr;
};

}  // namespace game
