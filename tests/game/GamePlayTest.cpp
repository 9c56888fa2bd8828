// The colouring screen of the running app on a built-in picture: the loading values of a start, fills by
// taps through the real input path and what they draw, the progress label, finished plans leaving the
// palette, saves that come back at the next start, and the finish of a picture.

#include <cmath>
#include <set>

#include "core/LocalFileService.h"
#include "core/DataService.h"
#include "data/GamePlayModel.h"
#include "data/records/formats/MessagePackSerializer.h"
#include "game/buttons/GameViewProgress.h"
#include "game/palette/GameViewPlanItem.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/ui/Text.h"
#include "tests/game/PlaySupport.h"

namespace {

using namespace playtest;

// Loading values of a start with n stored fills, as the controller must send them.
std::vector<int> ExpectedLoading(std::size_t n) {
  std::vector<int> v{80, 85, 90};
  for (std::size_t k = 1; k <= n; ++k) v.push_back(80 + static_cast<int>(15 * k / n));
  v.push_back(95);
  v.push_back(100);
  return v;
}

bool Near(engine::Color32 a, engine::Color b, int tolerance = 40) {
  auto ch = [](float f) { return static_cast<int>(std::lround(f * 255)); };
  return std::abs(a.r - ch(b.r)) <= tolerance && std::abs(a.g - ch(b.g)) <= tolerance &&
         std::abs(a.b - ch(b.b)) <= tolerance;
}

class GamePlay : public PlayTest {
 protected:
  // The unfilled areas of the current plan, in plan order.
  std::vector<data::Area*> OpenAreasOfCurrentPlan() const {
    std::vector<data::Area*> out;
    for (int32_t id : *controller->currentPlan()->info->indices)
      if (!controller->areas().at(id)->filled()) out.push_back(controller->areas().at(id));
    return out;
  }
  // Taps the centre of each open area of the current plan until the plan is done or `max` taps were made.
  int FillCurrentPlan(int max = 1000) {
    data::Plan* plan = controller->currentPlan();
    int taps = 0;
    while (controller->currentPlan() == plan && taps < max) {
      auto open = OpenAreasOfCurrentPlan();
      if (open.empty()) break;
      Tap(ScreenOf(CentreOf(*open.front())));
      ++taps;
    }
    return taps;
  }
};

TEST_F(GamePlay, AFreshStartSendsTheLoadingValuesAndAStartWithStoredFillsCountsThemUp) {
  ASSERT_TRUE(Start(BuiltInId()));
  EXPECT_EQ(messages->loading, ExpectedLoading(0));
  ASSERT_NE(controller->currentPlan(), nullptr);
  EXPECT_EQ(controller->currentPlan()->info->index, 1) << "the palette selects the first plan";

  for (int i = 0; i < 3; ++i) Tap(ScreenOf(CentreOf(*OpenAreasOfCurrentPlan().front())));
  std::vector<int32_t> filled = controller->operationRecord()->currentHistory();
  ASSERT_EQ(filled.size(), 3u);
  // Leave and open the picture again, as the shell does: the same controller, its stored progress.
  auto ending = controller->EndGame();
  ASSERT_TRUE(Settle([&] { return ending.IsDone(); }));
  controller->Dispose();
  messages->loading.clear();
  auto level = controller->progressData()->levelInfo;
  auto again = controller->StartGame(level, shell::ViewType::None, "");
  ASSERT_TRUE(Settle([&] { return again.IsDone(); }));
  ASSERT_FALSE(again.IsFaulted());
  EXPECT_EQ(messages->loading, ExpectedLoading(3));
  EXPECT_EQ(controller->operationRecord()->currentHistory(), filled) << "the stored fills, in their order";
  for (int32_t id : filled) EXPECT_TRUE(controller->areas().at(id)->filled());
}

TEST_F(GamePlay, ATapOnAnAreaOfTheCurrentPlanFillsItAndTheNextFrameShowsItsColour) {
  ASSERT_TRUE(Start(BuiltInId()));
  data::Area* area = OpenAreasOfCurrentPlan().front();
  engine::Vector2 at = ScreenOf(PointIn(*area));
  auto before = Screenshot();
  Tap(at);
  ASSERT_TRUE(area->filled());
  // The reveal grows from the tap point: the very next frame already shows the colour around it.
  auto after = Screenshot();
  engine::Color32 was = PixelAt(before, at);
  int coloured = 0;
  for (int dy = -8; dy <= 8; ++dy)
    for (int dx = -8; dx <= 8; ++dx) coloured += Near(PixelAt(after, {at.x + dx, at.y + dy}), area->plan->fillColor);
  EXPECT_GT(coloured, 0) << "no pixel near the tap shows " << area->plan->info->fillColor << "; it was " << int(was.r)
                         << "," << int(was.g) << "," << int(was.b);
  EXPECT_EQ(messages->Count(core::BusMessageTypes::ClickColor), 1);
  int expected = static_cast<int>(1.0f / static_cast<float>(controller->operationRecord()->availableOperations()) * 100);
  EXPECT_EQ(controller->progress->value(), expected);
  EXPECT_EQ(controller->progress->text->text(), std::to_string(expected) + "%");
}

TEST_F(GamePlay, TapsOnAnotherPlansAreaOrOutsideThePictureChangeNoPixelAndSendNothing) {
  ASSERT_TRUE(Start(BuiltInId()));
  data::Plan* current = controller->currentPlan();
  auto size = controller->progressData()->imageRenderSpecific.stencilSize;
  // A point of another plan's area with no unfilled area of the current plan within the search radius.
  std::optional<engine::Vector2> other;
  const int radius = 51, step = 16;
  for (int y = radius; y < size[1] - radius && !other; y += step)
    for (int x = radius; x < size[0] - radius && !other; x += step) {
      engine::Vector2 p{x / size[0], y / size[1]};
      data::Area* a = AreaUnder(p);
      if (!a || !a->plan || a->plan == current) continue;
      bool clear = true;
      for (int dy = -radius; dy <= radius && clear; dy += 3)
        for (int dx = -radius; dx <= radius && clear; dx += 3) {
          data::Area* n = AreaUnder({(x + dx) / size[0], (y + dy) / size[1]});
          clear = !(n && n->plan == current);
        }
      if (clear) other = p;
    }
  ASSERT_TRUE(other) << "the picture has a place far from the first plan";
  auto quiet = [&] {
    player->StepUntil([] { return !game::GameViewTiledOutlineRenderer::tileRendering; }, 600, 2);
    player->StepFrames(30);
  };
  quiet();
  auto before = Screenshot();
  Tap(ScreenOf(*other));
  Tap(ScreenOf({-0.2f, -0.05f}));  // beside the picture's bottom-left corner
  quiet();
  auto after = Screenshot();
  EXPECT_EQ(controller->operationRecord()->totalOperation(), 0);
  EXPECT_EQ(messages->Count(core::BusMessageTypes::ClickColor), 0);
  std::size_t changed = 0;
  for (std::size_t i = 0; i < before.size(); ++i) changed += !(before[i] == after[i]);
  EXPECT_EQ(changed, 0u) << "pixels changed by taps that fill nothing";
}

TEST_F(GamePlay, AFinishedPlanLeavesThePaletteAndTheNextPlanIsSelected) {
  ASSERT_TRUE(Start(BuiltInId()));
  auto* palette = controller->planItemView;
  const std::size_t shown = palette->items().size();
  int first = controller->currentPlan()->info->index;
  FillCurrentPlan();
  Settle([&] { return palette->items().size() < shown; }, 120);
  EXPECT_EQ(palette->items().size(), shown - 1);
  for (auto* item : palette->items()) EXPECT_NE(item->index(), first);
  ASSERT_NE(controller->currentPlan(), nullptr);
  EXPECT_NE(controller->currentPlan()->info->index, first);
  EXPECT_GE(messages->Count(core::BusMessageTypes::LightVibrate), 1);
}

TEST_F(GamePlay, CompletingThePictureStoresAHundredSendsTheFinishOnceAndWritesUprightPictures) {
  ASSERT_TRUE(Start(BuiltInId()));
  int guard = 0;
  while (!controller->operationRecord()->gameComplete() && controller->currentPlan() && guard++ < 200) {
    FillCurrentPlan();
    player->StepFrames(2);
  }
  ASSERT_TRUE(controller->operationRecord()->gameComplete());
  ASSERT_TRUE(Settle([&] { return !exits->exits.empty(); }, 600));
  player->StepFrames(120);
  EXPECT_EQ(exits->exits, (std::vector<bool>{true})) << "one ExitGame, with the finished picture";
  EXPECT_EQ(messages->Count(core::BusMessageTypes::GameFinishViewShow), 1);
  EXPECT_EQ(controller->progressData()->percentage, 100);
  EXPECT_EQ(controller->progress->value(), 100);

  auto* files = core::Framework::GetService<core::LocalFileService>();
  std::string thumb = controller->progressData()->thumbnailAddress(files->cacheRoot());
  std::string result = controller->progressData()->resultAddress(files->cacheRoot());
  ASSERT_TRUE(Settle([&] { return fs::exists(result) && fs::exists(thumb); }, 600));
  player->StepUntil([] { return false; }, 60, 5);
  auto* model = dynamic_cast<data::GamePlayModel*>(
      core::Framework::GetService<core::DataService>()->GetModel<core::GamePlayModel>());
  auto stored = core::LocalFileService::ReadAllBytes(model->ProgressFilePath(BuiltInId()));
  ASSERT_TRUE(stored);
  auto record = data::MessagePackSerializer::Deserialize<std::shared_ptr<data::LevelProgressExtendable>>(
      std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(stored->data()), stored->size()));
  EXPECT_EQ(record->percentage, 100) << "the stored record says finished";

  // Both pictures are upright: a point near the top and one near the bottom show the colours of the
  // areas that lie there in the region image.
  for (const std::string& file : {thumb, result}) {
    auto bytes = core::LocalFileService::ReadAllBytes(file);
    ASSERT_TRUE(bytes) << file;
    auto image = engine::DecodeImage(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()),
                                                              bytes->size()));
    ASSERT_TRUE(image) << file;
    int checked = 0;
    for (float ny : {0.9f, 0.15f}) {
      engine::Vector2 p{0.5f, ny};
      data::Area* a = AreaUnder(p);
      if (!a || !a->plan) continue;
      // PNG rows count from the top.
      int px = static_cast<int>(p.x * image->width), py = static_cast<int>((1 - p.y) * image->height);
      engine::Color32 c = image->pixels.at(static_cast<std::size_t>(py * image->width + px));
      EXPECT_TRUE(Near(c, a->plan->fillColor, 60))
          << file << " at " << ny << ": " << int(c.r) << "," << int(c.g) << "," << int(c.b);
      ++checked;
    }
    EXPECT_EQ(checked, 2) << file;
  }
}

}  // namespace
