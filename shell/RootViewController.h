#pragma once
// The one component that owns the app's four main pages, the navigation bar,
// the loading view and the game view. It waits for the start-up to complete,
// then decides which page is on screen and keeps the page model current.
// Page switches arrive as ViewTypeChanged node events from the buttons below
// it and as SwitchView bus messages; a switch to a type without a page is
// ignored. Main thread only.

#include <map>
#include <memory>
#include <vector>

#include "core/IMessageListener.h"
#include "game/view/GameView.h"
#include "game/view/ViewType.h"
#include "platform/engine/Component.h"
#include "shell/LoadingViewNew.h"
#include "shell/MainUIView.h"
#include "shell/NavigationView.h"
#include "shell/PageView.h"
#include "ui/NodeEvent.h"

namespace shell {

class RootViewModel;

class RootViewController : public engine::Component, public core::IMessageListener {
 public:
  RootViewController();
  ~RootViewController() override;

  static RootViewController* Instance() { return instance_; }
  // Finished pictures stay in the library's lists (the preference "showColoredPics_on").
  static inline bool IsShowColoredPics = true;

  // ---- set by the prefab ----------------------------------------------------
  MainUIView* mainUIView = nullptr;
  PageView* libraryView = nullptr;
  PageView* collectionView = nullptr;
  NavigationView* navigationView = nullptr;
  PageView* dailyView = nullptr;
  PageView* galleryView = nullptr;
  LoadingViewNew* loadingView = nullptr;
  game::GameView* gameView = nullptr;
  engine::SceneObject* buttonLayer = nullptr;

  bool IsGameing = false;
  bool IsExitGame = false;
  bool IsLibraryView = true;

  void Init();
  // Switches the page; a type without a page does nothing at all.
  void ChangeView(ViewType viewType);
  // The last visible page in table order, else the model's value.
  ViewType GetCurrentViewType() const;
  PageView* GetLibraryView() const { return libraryView; }
  bool initialised() const { return initialised_; }

  void OnViewTypeChanged(ui::NodeEvent& e, ui::Node& dispatcher);

  bool IsActive() override { return true; }
  std::vector<core::HandlerTuple> GetInterested() override;
  std::shared_ptr<const engine::LifeToken> lifeToken() const override { return sceneObject().lifeToken(); }

 protected:
  void Update() override;

 private:
  static inline RootViewController* instance_ = nullptr;
  // In table order: library, collection, daily, gallery.
  std::vector<std::pair<ViewType, ui::IVisible*>> pages_;
  ui::IVisible* Page(ViewType type) const;
  RootViewModel* rootViewModel_ = nullptr;
  bool initialised_ = false;
};

}  // namespace shell
