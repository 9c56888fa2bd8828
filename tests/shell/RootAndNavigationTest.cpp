// The app's scene as it opens: the library page with the navigation bar, a
// tap on a bar entry switching pages (focus, model, what the screen shows),
// the red dots of the daily button, and the page switches the bus asks for.

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "core/DataService.h"
#include "core/Messages.h"
#include "platform/engine/Prefs.h"
#include "shell/NavigationBarPrefab.h"
#include "shell/RootViewModel.h"
#include "shell/ShellRootPrefab.h"

namespace {

using shell::ViewType;

class RootAndNavigationTest : public shelltest::ShellTest {
 protected:
  void BeforeShell() override {
    // No daily dot from the remote switch; a dot already shown earlier today stays.
    engine::Prefs::Get().SetInt("remote_DailyReddotShow", 0);
    engine::Prefs::Get().SetInt("remote_CollectionReddotShow", 0);
  }
  shell::RootViewModel& model() {
    auto* data = core::Framework::GetService<core::DataService>();
    return dynamic_cast<shell::RootViewModel&>(*data->GetModel<core::RootViewModel>());
  }
  shell::NavigationButton& Button(ViewType type) { return *root->navigationView->button(type); }
  engine::Vector2 ButtonCentre(ViewType type) { return Centre(Button(type).sceneObject()); }
  // A point in the middle of the page area, clear of the bar and the title.
  engine::Vector2 PagePoint() const { return {shelltest::kWidth / 2.0f, shelltest::kHeight / 2.0f}; }
};

TEST_F(RootAndNavigationTest, TheAppOpensOnTheLibraryPageWithTheBarAtTheBottom) {
  player->StepFrames(60);  // the springy focus of the library icon settles
  EXPECT_EQ(model().currentView(), ViewType::LibraryView);
  EXPECT_EQ(root->GetCurrentViewType(), ViewType::LibraryView);
  EXPECT_TRUE(root->libraryView->visible());
  EXPECT_FALSE(root->dailyView->visible());
  EXPECT_FALSE(root->gameView->visible());
  EXPECT_TRUE(Button(ViewType::LibraryView).focused());
  EXPECT_FALSE(Button(ViewType::DailyView).focused());

  Draw("library-page.png");
  float s = scale();
  EXPECT_TRUE(shelltest::Near(At(PagePoint()), shell::kLibraryColour));
  // The bar: 140 design units from the bottom edge, dark across the width.
  EXPECT_TRUE(shelltest::Near(At(10, 130 * s), shell::kBarColour));
  EXPECT_TRUE(shelltest::Near(At(shelltest::kWidth - 10, 5), shell::kBarColour));
  EXPECT_TRUE(shelltest::Near(At(10, 150 * s), shell::kLibraryColour));
  // Three buttons at b = 115.2, 375 and 634.8 design units (b = (750 + 116) × 0.2 − 58).
  float width = core::Framework::GetService<ui::ResolutionService>()->GetCurrentResolution()[0];
  ASSERT_NEAR(width, 750, 1);
  EXPECT_NEAR(shell::NavigationView::ButtonX(750, 750, 0), 115.2f, 1e-3);
  EXPECT_NEAR(ButtonCentre(ViewType::LibraryView).x, 115.2f * s, 1);
  EXPECT_NEAR(ButtonCentre(ViewType::DailyView).x, 375 * s, 1);
  EXPECT_NEAR(ButtonCentre(ViewType::GalleryView).x, 634.8f * s, 1);
  EXPECT_NEAR(ButtonCentre(ViewType::LibraryView).y, 80 * s, 1);
  // The focused library icon shows its lit frame (white), the daily one its resting grey.
  auto& libraryIcon = Button(ViewType::LibraryView).buttonImage->rectTransform();
  auto& dailyIcon = Button(ViewType::DailyView).buttonImage->rectTransform();
  EXPECT_EQ(Button(ViewType::LibraryView).frameIndex(), 1);
  // A point inside the lower-left tile of the library icon and on the daily leaf's frame.
  auto lc = libraryIcon.GetWorldCorners();
  auto dc = dailyIcon.GetWorldCorners();
  float px = (lc[2].x - lc[0].x) / 72;
  EXPECT_TRUE(shelltest::Near(At(lc[0].x + 20 * px, lc[0].y + 25 * px), engine::Color(1, 1, 1, 1), 8));
  EXPECT_TRUE(shelltest::Near(At(dc[0].x + 12 * px, dc[0].y + 30 * px), engine::Color(0.478f, 0.478f, 0.478f, 1), 8));
}

TEST_F(RootAndNavigationTest, ATapOnABarEntrySwitchesThePageAndMovesTheFocus) {
  uitest::BusRecorder recorder({core::BusMessageTypes::CanApplySchemeParams});
  bus().AddListener(recorder);
  struct Case {
    ViewType tap;
    engine::Color colour;
    bool schemeParams;  // a pending deep-link parameter may be applied off the library page
    const char* shot;
  };
  const Case cases[] = {{ViewType::DailyView, shell::kDailyColour, true, "daily-page.png"},
                        {ViewType::GalleryView, shell::kGalleryColour, true, "gallery-page.png"},
                        {ViewType::GalleryView, shell::kGalleryColour, true, "gallery-again.png"},
                        {ViewType::LibraryView, shell::kLibraryColour, false, "library-again.png"}};
  ViewType before = ViewType::LibraryView;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shot);
    recorder.seen.clear();
    Tap(ButtonCentre(c.tap));
    EXPECT_EQ(model().currentView(), c.tap);
    EXPECT_EQ(root->GetCurrentViewType(), c.tap);
    EXPECT_EQ(root->navigationView->currentView(), c.tap);
    EXPECT_TRUE(Button(c.tap).focused());
    if (before != c.tap) {
      EXPECT_FALSE(Button(before).focused());
    }
    EXPECT_EQ(root->IsLibraryView, c.tap == ViewType::LibraryView);
    EXPECT_EQ(recorder.seen.size(), c.schemeParams ? 1u : 0u);
    Draw(c.shot);
    EXPECT_TRUE(shelltest::Near(At(PagePoint()), c.colour));
    before = c.tap;
  }
}

TEST_F(RootAndNavigationTest, SwitchesToTypesWithoutAPageAreIgnored) {
  for (ViewType t : {ViewType::GameView, ViewType::SettingView, ViewType::None}) {
    root->ChangeView(t);
    EXPECT_EQ(model().currentView(), ViewType::LibraryView);
  }
  core::SwitchView m;
  m.viewType = ViewType::DailyView;
  bus().SendMessage(m);
  EXPECT_EQ(model().currentView(), ViewType::DailyView);
  EXPECT_FALSE(root->libraryView->visible());
  // With two pages visible, the later one in table order answers.
  root->galleryView->SetVisible(true);
  root->libraryView->SetVisible(true);
  EXPECT_EQ(root->GetCurrentViewType(), ViewType::GalleryView);
}

TEST_F(RootAndNavigationTest, LeavingTheCollectionsPageForgetsHowAThemeWasReached) {
  auto& prefs = engine::Prefs::Get();
  root->ChangeView(ViewType::CollectionView);
  prefs.SetInt("PaySpecial_Theme_Photo_Flow", 1);
  prefs.SetInt("Banner_Theme_Photo_Flow", 1);
  root->ChangeView(ViewType::DailyView);
  EXPECT_FALSE(prefs.HasKey("PaySpecial_Theme_Photo_Flow"));
  EXPECT_FALSE(prefs.HasKey("Banner_Theme_Photo_Flow"));
  prefs.SetInt("Banner_Theme_Photo_Flow", 1);
  root->ChangeView(ViewType::GalleryView);
  EXPECT_TRUE(prefs.HasKey("Banner_Theme_Photo_Flow"));
}

TEST_F(RootAndNavigationTest, ARefreshWhileAPictureIsOpenLeavesTheLibraryHidden) {
  root->ChangeView(ViewType::DailyView);
  root->IsGameing = true;
  core::BusMessage refresh(core::BusMessageTypes::RefreshPage);
  bus().SendMessage(refresh);
  EXPECT_EQ(model().currentView(), ViewType::LibraryView);
  EXPECT_FALSE(root->libraryView->visible());
}

TEST_F(RootAndNavigationTest, HidingTheMainCanvasTakesThePagesOffTheScreen) {
  root->mainUIView->SetVisible(false);
  EXPECT_FALSE(root->mainUIView->MainCanvas()->enabled());
  EXPECT_EQ(root->mainUIView->MainCanvas()->sortingOrder, 0);
  player->Step();
  Draw("main-hidden.png");
  EXPECT_FALSE(shelltest::Near(At(PagePoint()), shell::kLibraryColour));
  root->mainUIView->SetVisible(true);
  EXPECT_EQ(root->mainUIView->MainCanvas()->sortingOrder, 4);
  player->Step();
  Draw("main-shown.png");
  EXPECT_TRUE(shelltest::Near(At(PagePoint()), shell::kLibraryColour));
}

// A dot shown on an earlier start today shows again, and a tap clears it for good.
class DailyRedDotTest : public RootAndNavigationTest {
 protected:
  void BeforeShell() override {
    RootAndNavigationTest::BeforeShell();
    engine::Prefs::Get().SetInt("DailyViewreddot_showed", 1);
    engine::Prefs::Get().SetInt("DailyView_reddot", 1);
  }
};

TEST_F(DailyRedDotTest, TheDailyDotShowsUntilTheButtonIsTapped) {
  auto& daily = Button(ViewType::DailyView);
  ASSERT_NE(daily.reddot, nullptr);
  EXPECT_TRUE(daily.reddot->activeSelf());
  EXPECT_FALSE(Button(ViewType::GalleryView).reddot->activeSelf());
  Draw("daily-dot.png");
  EXPECT_TRUE(shelltest::Near(At(Centre(*daily.reddot)), shell::kRedDotColour));

  Tap(ButtonCentre(ViewType::DailyView));
  EXPECT_FALSE(daily.reddot->activeSelf());
  EXPECT_EQ(engine::Prefs::Get().GetInt("DailyView_reddot", -1), 0);
  EXPECT_EQ(engine::Prefs::Get().GetInt("DailyViewreddot_showed", -1), 0);
  Draw("daily-dot-cleared.png");
  EXPECT_FALSE(shelltest::Near(At(Centre(*daily.reddot)), shell::kRedDotColour));
}

// On the first start of a day, with the remote switch on, the daily dot shows and is remembered.
class FirstStartRedDotTest : public RootAndNavigationTest {
 protected:
  void BeforeShell() override { engine::Prefs::Get().SetInt("remote_DailyReddotShow", 1); }
};

TEST_F(FirstStartRedDotTest, TheRemoteSwitchShowsTheDailyDotOnTheFirstStartOfTheDay) {
  ASSERT_TRUE(core::Booter::Instance()->isDailyGameSetup);
  EXPECT_TRUE(Button(ViewType::DailyView).reddot->activeSelf());
  EXPECT_EQ(engine::Prefs::Get().GetInt("DailyViewreddot_showed", 0), 1);
  EXPECT_EQ(engine::Prefs::Get().GetInt("DailyView_reddot", 0), 1);
}

}  // namespace

namespace {

TEST_F(RootAndNavigationTest, NavBarDisplayHidesAndShowsTheBar) {
  core::NavBarDisplay hide;
  hide.visible = false;
  bus().SendMessage(hide);
  player->Step();
  Draw("bar-hidden.png");
  EXPECT_FALSE(root->navigationView->sceneObject().activeSelf());
  EXPECT_TRUE(shelltest::Near(At(10, 5), shell::kLibraryColour));
  core::NavBarDisplay show;
  show.visible = true;
  bus().SendMessage(show);
  player->Step();
  Draw("bar-shown.png");
  EXPECT_TRUE(shelltest::Near(At(10, 5), shell::kBarColour));
}

TEST_F(RootAndNavigationTest, OnlyTheColouredPicturesSettingChangesWhetherFinishedPicturesShow) {
  shell::RootViewController::IsShowColoredPics = true;
  struct Case {
    const char* name;
    const char* value;
    bool show;
  };
  for (const Case& c : {Case{"colored_pics", "close", false}, Case{"music", "open", false},
                        Case{"colored_pics", "open", true}}) {
    core::SettingChoose m;
    m.name = c.name;
    m.value = c.value;
    bus().SendMessage(m);
    EXPECT_EQ(shell::RootViewController::IsShowColoredPics, c.show) << c.name << " " << c.value;
  }
}

}  // namespace
