/*
 * Runs the switching between the main pages once the start-up is complete. Init builds the page
 * table, shows the library and joins the bus; after that, page switches from node events and from
 * the bus both go through ChangeView. It hides the page the model names, shows the new one and
 * then writes the model, so the model has to match the screen for the next switch to hide the
 * right page. Until Init has run the table is empty and a switch does nothing.
 */
#include "shell/RootViewController.h"

#include "core/Boot.h"
#include "core/BusService.h"
#include "core/DataService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "platform/engine/Log.h"
#include "shell/SendMessage.h"
#include "platform/engine/Prefs.h"
#include "shell/RootViewModel.h"

namespace shell {

RootViewController::RootViewController() {
  ui::NodeHandlers::Declare<RootViewController>(
      [](auto& t) { t.Add("ViewTypeChanged", &RootViewController::OnViewTypeChanged); });
}

RootViewController::~RootViewController() {
  // A newer controller may have taken the pointer already, so it is cleared only by the controller
  // it names.
  if (instance_ == this) instance_ = nullptr;
}

// Checked once a frame until the start-up has completed, then Init runs once.
void RootViewController::Update() {
  if (initialised_ || !core::Boot::complete().IsDone()) return;
  // A missing preference reads as 1, so the setting is on by default; 0 or less turns it off.
  IsShowColoredPics = engine::Prefs::Get().GetInt("showColoredPics_on", 1) > 0;
  instance_ = this;
  Init();
}

void RootViewController::Init() {
  if (initialised_) return;
  // Set before any work, so a call that comes back here through one of the messages sent below
  // returns at once.
  initialised_ = true;
  if (auto* data = core::Framework::GetService<core::DataService>())
    if (data->HasModel<core::RootViewModel>())
      rootViewModel_ = dynamic_cast<RootViewModel*>(data->GetModel<core::RootViewModel>());
  if (!rootViewModel_) engine::LogError("RootViewController: the shell's RootViewModel is not installed");

  // A page the prefab left null gets no entry, which is what makes ChangeView ignore its type.
  pages_.clear();
  if (libraryView) pages_.push_back({ViewType::LibraryView, libraryView});
  if (collectionView) pages_.push_back({ViewType::CollectionView, collectionView});
  if (dailyView) pages_.push_back({ViewType::DailyView, dailyView});
  if (galleryView) pages_.push_back({ViewType::GalleryView, galleryView});

  if (navigationView) navigationView->Init();

  if (gameView) gameView->SetVisible(false);
  if (libraryView) libraryView->SetVisible(true);
  if (collectionView) collectionView->SetVisible(false);
  if (dailyView) dailyView->SetVisible(false);
  if (galleryView) galleryView->SetVisible(false);
  if (rootViewModel_) rootViewModel_->SetCurrentView(ViewType::LibraryView);

  // Joined after the table and the model are ready, so the first SwitchView already finds its
  // page.
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->AddListener(*this);

  SendMessage<core::SharedTextureCreated>();
  SendMessage<core::UIReady>();
  SendMessage<core::ShowNotificationPopup>();
}

ui::IVisible* RootViewController::Page(ViewType type) const {
  for (auto& [t, page] : pages_)
    if (t == type) return page;
  return nullptr;
}

void RootViewController::ChangeView(ViewType viewType) {
  ui::IVisible* page = Page(viewType);
  if (!page) return;
  ViewType current = rootViewModel_ ? rootViewModel_->currentView() : ViewType::None;
  // Asking for the current page again skips the hiding and the key clean-up, but still shows the
  // page and updates the bar and the model.
  if (viewType != current) {
    if (auto* old = Page(current)) old->SetVisible(false);
    if (current == ViewType::CollectionView) {
      // They tell the event log how a theme was reached.
      auto& prefs = engine::Prefs::Get();
      for (const char* key : {"PaySpecial_Theme_Photo_Flow", "Banner_Theme_Photo_Flow"})
        if (prefs.HasKey(key)) prefs.DeleteKey(key);
    }
    engine::Log("【GoogleCmp】 googleCmpFirstFlowStatus set false");
    IsLibraryView = viewType == ViewType::LibraryView;
  }
  page->SetVisible(true);
  if (navigationView) navigationView->SetCurrentView(viewType);
  if (rootViewModel_) rootViewModel_->SetCurrentView(viewType);
  if (viewType != ViewType::LibraryView) SendMessage<core::CanApplySchemeParams>();
}

// The pages are asked before the model. With none visible, as after a RefreshPage during a game,
// the model still answers LibraryView.
ViewType RootViewController::GetCurrentViewType() const {
  ViewType found = ViewType::None;
  bool any = false;
  for (auto& [type, page] : pages_)
    if (page->visible()) {
      found = type;
      any = true;
    }
  if (any) return found;
  return rootViewModel_ ? rootViewModel_->currentView() : ViewType::None;
}

void RootViewController::OnViewTypeChanged(ui::NodeEvent& e, ui::Node&) {
  if (auto* changed = dynamic_cast<ViewTypeChanged*>(&e)) ChangeView(changed->viewType);
}

std::vector<core::HandlerTuple> RootViewController::GetInterested() {
  return {
      core::Handle<core::SwitchView>(core::BusMessageTypes::SwitchView,
                                     [this](core::SwitchView& m) { ChangeView(m.viewType); }),
      core::Handle<core::JumpToCategroyByID>(
          core::BusMessageTypes::JumpToCategroyByID,
          [](core::JumpToCategroyByID& m) { engine::Log("Jump to categroy ID:" + m.categoryId); }),
      core::Handle<core::SettingChoose>(core::BusMessageTypes::SettingChoose,
                                        [](core::SettingChoose& m) {
                                          if (m.name != "colored_pics") return;
                                          // Any value other than "open" turns the setting off; the
                                          // preference itself is not written here.
                                          IsShowColoredPics = m.value == "open";
                                        }),
      {core::BusMessageTypes::RefreshPage,
       [this](core::BusMessage&) {
         ChangeView(ViewType::LibraryView);
         // The switch above has made the bar and the model name the library, but the main canvas
         // draws over the game, so the page is hidden again while a game is on.
         if (IsGameing && libraryView) libraryView->SetVisible(false);
       }},
  };
}

}  // namespace shell
