/*
 * Builds the shell's scene tree in code and wires the root controller to the parts it drives. The
 * returned function makes a new tree on each call: the canvases are built first, and a raw pointer
 * to each view is kept in a local on the way. The root object then takes the canvases as children,
 * its controller's fields are filled from those locals, and Build hands the tree over. The fields
 * have to be set before the controller's Init runs, because it skips views that are null.
 */
#include "shell/ShellRootPrefab.h"

#include <string>

#include "game/GamePagePrefab.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Text.h"
#include "shell/LoadingFailedPopupPrefab.h"
#include "shell/LoadingViewPrefab.h"
#include "shell/NavigationBarPrefab.h"
#include "shell/RootViewController.h"
#include "ui/CanvasFitter.h"
#include "ui/ObjectBuilder.h"

namespace shell {

namespace {

const engine::Color kTitleColour{0.3f, 0.28f, 0.35f, 1};
constexpr engine::Vector2 kTitleSize{600, 80};
// With a title height of 80 the text box covers 80 to 160 units below the edge.
constexpr float kTitleFromTop = -120;  // the title's centre below the top edge
constexpr int kTitleFontSize = 44;

// The common base of the shell's canvases. A canvas with a higher order draws above one with a
// lower order; the NodeComponent makes it part of the node tree that ends at the root controller.
ui::ObjectBuilder Canvas(const std::string& name, int order) {
  auto b = ui::Object(name);
  b.With<engine::Canvas>([order](engine::Canvas& c) { c.sortingOrder = order; })
      .With<engine::PointerRaycaster>()
      .With<ui::CanvasFitter>()
      .With<ui::NodeComponent>();
  return b;
}

// Makes one full-size tinted page with a title and hands its PageView back through out. The title
// pointer is captured as it is, so it must stay valid until the text is set up; the callers pass
// literals.
ui::ObjectBuilder Page(const std::string& name, ViewType type, const char* title, engine::Color colour,
                       PageView** out) {
  auto b = ui::Object(name);
  b.Stretch()
      .Image(colour, true)
      .With<engine::CanvasGroup>()
      .With<ui::NodeComponent>()
      .With<PageView>(out, [type](PageView& p) { p.viewType = type; })
      .Child(ui::Object("Title")
                 .Anchors({0.5f, 1}, {0.5f, 1})
                 .Size(kTitleSize)
                 .Position({0, kTitleFromTop})
                 .With<engine::Text>([title](engine::Text& t) {
                   t.SetText(title);
                   t.SetFontSize(kTitleFontSize);
                   t.SetAlignment(engine::TextAlignment::MiddleCenter);
                   t.color = kTitleColour;
                   // The title takes no pointer hits, so it does not cover what lies under it.
                   t.raycastTarget = false;
                 }));
  return b;
}

}  // namespace

engine::Prefab ShellRootPrefab() {
  return [] {
    RootViewController* root = nullptr;
    MainUIView* main = nullptr;
    PageView *library = nullptr, *collection = nullptr, *daily = nullptr, *gallery = nullptr;
    auto mainCanvas = Canvas("MainCanvas", MainUIView::kShownSortingOrder);
    mainCanvas.With<MainUIView>(&main)
        .Child(Page("LibraryPage", ViewType::LibraryView, "Library", kLibraryColour, &library))
        .Child(Page("CollectionPage", ViewType::CollectionView, "Collections", kCollectionColour, &collection))
        .Child(Page("DailyPage", ViewType::DailyView, "Daily", kDailyColour, &daily))
        .Child(Page("GalleryPage", ViewType::GalleryView, "My Art", kGalleryColour, &gallery));
    auto bar = NavigationBarPrefab()();
    // Looked up before the move, since bar no longer owns the object afterwards; the component
    // pointer is still needed for the wiring below.
    auto* navigation = bar->GetComponent<NavigationView>();
    mainCanvas.Child(std::move(bar));

    auto gameCanvas = Canvas("GameCanvas", kGameCanvasOrder);
    auto gamePage = game::GamePagePrefab()();
    auto* gameView = gamePage->GetComponent<game::GameView>();
    gameCanvas.Child(std::move(gamePage));

    auto loadingCanvas = Canvas("LoadingCanvas", kLoadingCanvasOrder);
    auto loading = LoadingViewPrefab()();
    auto* loadingView = loading->GetComponent<LoadingViewNew>();
    loadingCanvas.Child(std::move(loading));

    auto popupCanvas = Canvas("PopupCanvas", kPopupCanvasOrder);
    popupCanvas.Child(LoadingFailedPopupPrefab()());

    // A point at the world origin, so the screen canvases under it line up with the screen.
    auto shell = ui::Object("ShellRoot");
    shell.Size({0, 0})
        .With<ui::NodeComponent>()
        .With<RootViewController>(&root)
        .Child(gameCanvas)
        .Child(mainCanvas)
        .Child(loadingCanvas)
        .Child(popupCanvas);
    // root was filled in by With above, so the wiring has to come after that chain.
    root->mainUIView = main;
    root->libraryView = library;
    root->collectionView = collection;
    root->dailyView = daily;
    root->galleryView = gallery;
    root->navigationView = navigation;
    root->loadingView = loadingView;
    root->gameView = gameView;
    return shell.Build();
  };
}

}  // namespace shell
