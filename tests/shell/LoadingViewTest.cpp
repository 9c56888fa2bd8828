// The loading view over the pages: its progress figure and bar half way,
// the steps by which the figure counts, its tips, its hiding, and the
// load-failure popup over it with its two buttons.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ShellTestSupport.h"
#include "core/GlobalConfig.h"
#include "core/Messages.h"
#include "platform/engine/Device.h"
#include "platform/engine/Prefs.h"
#include "shell/LoadingFailedPopup.h"
#include "shell/LoadingFailedPopupPrefab.h"
#include "shell/LoadingViewPrefab.h"
#include "shell/ShellRootPrefab.h"
#include "ui/PopupService.h"

namespace {

using shell::LoadingViewNew;

// Each test drives the view as the app does: progress arrives as a bus message, frames are stepped
// so that fades and counting can run, and only then are the texts, the object states and the drawn
// pixels read.
class LoadingViewTest : public shelltest::ShellTest {
 protected:
  LoadingViewNew& view() { return *root->loadingView; }
  void Progress(int percent) {
    core::LoadingProgress m;
    m.percent = percent;
    bus().SendMessage(m);
  }
  // The bar itself changes width with the progress, so the full width has to be measured on its
  // parent.
  engine::RectTransform& Track() { return engine::RectTransformOf(*view().progressBar->sceneObject().parent()); }
  shell::LoadingFailedPopup& popup() { return *player->scene().FindObjectOfType<shell::LoadingFailedPopup>(true); }
  ui::PopupService& popups() { return *core::Framework::GetService<ui::PopupService>(); }
};

TEST(LoadingProgressSteps, TheFigureCountsUpInShrinkingStepsAndJumpsDown) {
  std::vector<int> seen;
  // Each result is fed back in as the shown figure, so the loop ends only because every step moves
  // forward and the last one lands on 100.
  int shown = 0;
  while (shown < 100) seen.push_back(shown = LoadingViewNew::StepProgress(shown, 100));
  // The step is 15 while the target is far off. From 90 only ten are left and the step is 9, so 99
  // shows before 100.
  EXPECT_EQ(seen, (std::vector<int>{15, 30, 45, 60, 75, 90, 99, 100}));
  // A gap of 15 gives 14 and a gap of 5 gives 4, each one short of the target, while a gap of 4 is
  // closed at once.
  EXPECT_EQ(LoadingViewNew::StepProgress(0, 15), 14);
  EXPECT_EQ(LoadingViewNew::StepProgress(0, 5), 4);
  EXPECT_EQ(LoadingViewNew::StepProgress(0, 4), 4);
  // A lower target is taken in one step, with no counting back from 70.
  EXPECT_EQ(LoadingViewNew::StepProgress(70, 20), 20);
}

TEST_F(LoadingViewTest, HalfWayTheFigureAndTheBarShowFiftyPercentOverThePages) {
  view().SetVisible(true);
  Progress(50);
  player->StepFrames(30);  // the 0.3 s fade-in and the count to 50
  EXPECT_EQ(view().shownProgress(), 50);
  EXPECT_EQ(view().progressText->text(), "50%");
  // Progress is kept in two places, the width of the bar and the fill of the slider image, and
  // both have to agree with the figure.
  EXPECT_NEAR(view().progressBar->rectTransform().sizeDelta.x, 0.5f * LoadingViewNew::kProgressBarWidth, 1e-3);
  EXPECT_NEAR(view().m_BrushProgressSlider->fillAmount(), 0.5f, 1e-4);

  // Draw stores the pixels that At reads, so it has to come after the stepping and before the
  // colour checks.
  Draw("loading-half.png");
  float s = scale();
  auto c = Track().GetWorldCorners();
  // Corners 0 and 2 are opposite ones, lower left and upper right, so their mean gives the middle
  // row of the track.
  float y = (c[0].y + c[2].y) / 2;
  float left = c[0].x, width = c[2].x - c[0].x;
  ASSERT_NEAR(width, LoadingViewNew::kProgressBarWidth * s, 1);
  // The loaded half is the coloured track, the rest is still under the grey cover.
  EXPECT_TRUE(shelltest::Near(At(left + width * 0.25f, y), shell::kTrackColour));
  // The probes at 0.45 and 0.55 pin the edge to within a tenth of the width; those at 0.25 and
  // 0.75 alone would accept a bar anywhere between them.
  EXPECT_TRUE(shelltest::Near(At(left + width * 0.45f, y), shell::kTrackColour));
  EXPECT_TRUE(shelltest::Near(At(left + width * 0.55f, y), shell::kCoverColour));
  EXPECT_TRUE(shelltest::Near(At(left + width * 0.75f, y), shell::kCoverColour));
  // It covers the page and the bar.
  EXPECT_TRUE(shelltest::Near(At(20, shelltest::kHeight - 20), shell::kBackdrop));
  // Row 0 is the bottom of the screen, so this point lies where the navigation bar would otherwise
  // show.
  EXPECT_TRUE(shelltest::Near(At(20, 20), shell::kBackdrop));
}

TEST_F(LoadingViewTest, HidingFadesOutThenResetsTheFigure) {
  view().SetVisible(true);
  Progress(85);
  player->StepFrames(30);
  // The action belongs to the latest change of visibility, so it is fetched once for showing and
  // again after the call that hides.
  auto shownDone = view().visibilityAction();
  EXPECT_TRUE(shownDone.IsDone());
  view().SetVisible(false);
  auto hidden = view().visibilityAction();
  player->StepFrames(20);
  EXPECT_FALSE(hidden.IsDone());
  EXPECT_TRUE(view().sceneObject().activeSelf());
  // Hiding sends the target to 100 although the last message said 85, so the figure runs to the
  // end while the view goes away.
  EXPECT_EQ(view().targetProgress(), 100);
  player->StepFrames(50);  // 0.3 s delay and 0.7 s fade in all
  EXPECT_TRUE(hidden.IsDone());
  EXPECT_FALSE(view().sceneObject().activeSelf());
  EXPECT_EQ(view().progressText->text(), "0%");
  EXPECT_EQ(view().shownProgress(), 0);
  Draw("loading-hidden.png");
  EXPECT_TRUE(shelltest::Near(At(shelltest::kWidth / 2.0f, shelltest::kHeight / 2.0f), shell::kLibraryColour));
}

TEST_F(LoadingViewTest, TipsShowOncePerDayForUnusedFeaturesAndADamagedRecordStartsAfresh) {
  auto& config = *core::Framework::globalConfig();
  auto& prefs = engine::Prefs::Get();
  config.loadingTipsShow = true;
  // With both of these features marked as used, the tip left to show is Tip2.
  prefs.SetInt("LongPressToSwitchColors", 1);
  prefs.SetInt("ShowColoredPicsUsed", 1);
  prefs.SetString("TipsTextDicJSON", "{\"keys\": [0, 1");  // cut short

  view().SetVisible(true);
  ASSERT_NE(view().tipInstance(), nullptr);
  EXPECT_EQ(view().tipInstance()->name(), "Tip2");
  EXPECT_FALSE(view().defTipsText->activeSelf());
  // The parse throws on malformed text, so getting past it already shows that the damaged record
  // was replaced.
  auto record = nlohmann::json::parse(prefs.GetString("TipsTextDicJSON"));
  ASSERT_EQ(record["keys"].size(), 3u);
  // Keys and values are parallel arrays, and only the entry of the tip that was shown has its
  // count raised.
  EXPECT_EQ(record["values"][2]["showNum"], 1);
  EXPECT_EQ(record["values"][0]["showNum"], 0);

  // Showing again while shown does nothing: no second tip.
  auto* first = view().tipInstance();
  view().SetVisible(true);
  EXPECT_EQ(view().tipInstance(), first);

  view().SetVisible(false);
  // Seventy frames cover the whole hide, delay and fade, after which the view holds no tip.
  player->StepFrames(70);
  EXPECT_EQ(view().tipInstance(), nullptr);
  // The same day of the month: the default tip, and nothing stored.
  std::string stored = prefs.GetString("TipsTextDicJSON");
  view().SetVisible(true);
  EXPECT_EQ(view().tipInstance(), nullptr);
  EXPECT_TRUE(view().defTipsText->activeSelf());
  EXPECT_EQ(prefs.GetString("TipsTextDicJSON"), stored);
}

TEST_F(LoadingViewTest, WithTipsSwitchedOffOnlyTheDefaultTipShowsAndNothingIsStored) {
  core::Framework::globalConfig()->loadingTipsShow = false;
  view().SetVisible(true);
  EXPECT_EQ(view().tipInstance(), nullptr);
  EXPECT_TRUE(view().defTipsText->activeSelf());
  EXPECT_FALSE(engine::Prefs::Get().HasKey("TipsTextDicJSON"));
}

TEST_F(LoadingViewTest, TheFailurePopupCoversTheLoadingViewAndItsButtonsAskForRetryOrCancel) {
  uitest::BusRecorder recorder({core::BusMessageTypes::RetryGameLoad, core::BusMessageTypes::CancelGameLoad});
  bus().AddListener(recorder);
  view().SetVisible(true);
  player->StepFrames(30);
  popups().Push(ui::PopupType::LoadingFailed);
  player->StepFrames(20);  // the 0.25 s fade-in
  ASSERT_TRUE(popup().visible());
  EXPECT_EQ(popup().text->text(), shell::LoadingFailedPopup::TermText("10101"));

  Draw("loading-failed.png");
  float s = scale();
  engine::Vector2 mid{shelltest::kWidth / 2.0f, shelltest::kHeight / 2.0f};
  // The panel (560 × 640 design units) in the middle; the dimmed loading view around it.
  EXPECT_TRUE(shelltest::Near(At(mid.x - 270 * s, mid.y + 300 * s), shell::kPanelColour));
  // Half the panel is 280 units wide, so 290 lies just outside it. The colour there must be
  // neither the panel's nor the plain backdrop's, which shows that the popup dims what is behind
  // it.
  EXPECT_FALSE(shelltest::Near(At(mid.x - 290 * s, mid.y), shell::kPanelColour));
  EXPECT_FALSE(shelltest::Near(At(mid.x - 290 * s, mid.y), shell::kBackdrop));
  auto* cancel = popup().sceneObject().Find("Panel/CancelButton");
  auto* retry = popup().sceneObject().Find("Panel/RetryButton");
  ASSERT_NE(cancel, nullptr);
  ASSERT_NE(retry, nullptr);
  EXPECT_TRUE(shelltest::Near(At(Centre(*cancel).x - 90 * s, Centre(*cancel).y), shell::kCancelColour));
  EXPECT_TRUE(shelltest::Near(At(Centre(*retry).x + 90 * s, Centre(*retry).y), shell::kRetryColour));

  Tap(Centre(*retry), 20);
  // Comparing the whole list also shows that one tap sends one message and no cancel along with
  // it.
  EXPECT_EQ(recorder.seen, (std::vector<core::BusMessageTypes>{core::BusMessageTypes::RetryGameLoad}));
  EXPECT_FALSE(popup().visible());
  EXPECT_TRUE(popups().empty());

  // The popup object stays in the scene after closing, so the cancel button found earlier still
  // serves for the second push.
  popups().Push(ui::PopupType::LoadingFailed);
  player->StepFrames(20);
  Tap(Centre(*cancel), 20);
  EXPECT_EQ(recorder.seen.back(), core::BusMessageTypes::CancelGameLoad);
  EXPECT_FALSE(popup().sceneObject().activeSelf());
}

TEST_F(LoadingViewTest, OfflineThePopupSaysToCheckTheNetwork) {
  engine::Device::Get().reachability = engine::NetworkReachability::NotReachable;
  popups().Push(ui::PopupType::LoadingFailed);
  player->Step();
  EXPECT_EQ(popup().text->text(), shell::LoadingFailedPopup::TermText("10185"));
  // The device object is shared, so the network state is put back. The check above is an EXPECT,
  // which does not return early, so this line runs even when that check fails.
  engine::Device::Get().reachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace
