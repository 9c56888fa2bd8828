// The area renderer on a 1080 x 1920 screen: fills in plan colours or from the
// coloured image, each quad keeping to its own area, the highlight pattern at
// one size on screen at every zoom, and the fill reveal.

#include <cmath>
#include <numeric>

#include "tests/game/CanvasFixture.h"

namespace game::test {
namespace {

const engine::Color32 kWhite{255, 255, 255, 255};

// The picture's areas by pixel count, largest first.
std::vector<int32_t> BySize(const GameViewAreaRenderer& r) {
  std::vector<int32_t> ids;
  for (const auto& [id, rec] : r.areaRecords()) ids.push_back(id);
  std::sort(ids.begin(), ids.end(), [&](int32_t a, int32_t b) {
    return r.areaRecords().at(a).box.pixelCount > r.areaRecords().at(b).box.pixelCount;
  });
  return ids;
}

// The period, in pixels, of a row of pixels' brightness: the shortest lag
// whose autocorrelation comes within 10 % of the best.
int PeriodOf(const std::vector<engine::Color32>& row) {
  std::vector<double> l;
  for (auto c : row) l.push_back(c.r + c.g + c.b);
  const double mean = std::accumulate(l.begin(), l.end(), 0.0) / static_cast<double>(l.size());
  std::vector<double> score(l.size() / 2, -1e300);
  double best = -1e300;
  for (size_t lag = 30; lag < score.size(); ++lag) {
    double s = 0;
    for (size_t i = 0; i + lag < l.size(); ++i) s += (l[i] - mean) * (l[i + lag] - mean);
    score[lag] = s / static_cast<double>(l.size() - lag);
    best = std::max(best, score[lag]);
  }
  // The first peak that high, not just its rising edge.
  for (size_t lag = 30; lag < score.size(); ++lag)
    if (score[lag] >= 0.9 * best) {
      while (lag + 1 < score.size() && score[lag + 1] > score[lag]) ++lag;
      return static_cast<int>(lag);
    }
  return 0;
}

TEST_F(CanvasTest, FilledAreasShowTheirPlanColourOrTheColouredImage) {
  for (const char* name : {"plain-lanterns", "grid-300"}) {
    SCOPED_TRACE(name);
    Picture p = LoadPicture(name);
    Open(p, false);
    areas->AllFillImmediately();
    player.Step();
    Screen();
    int probed = 0;
    for (const auto& [id, area] : p.areas) {
      const engine::Color32 want = Bytes(area->plan->fillColor);
      const engine::Color32 got = ProbeRegion(p, area->info->centerX, area->info->centerY);
      // The coloured image is lossy: its colours come within a few steps of the plan's.
      EXPECT_LE(ColourDistance(got, want), p.colored ? 24 : 3) << "area " << id;
      if (++probed == 40) break;
    }
    areas->Clear();
    NewTextures();
  }
}

TEST_F(CanvasTest, APixelOfOneAreaInsideAnothersQuadKeepsItsOwnLook) {
  Picture p = LoadPicture("no-boxes-moons");
  ASSERT_FALSE(p.boxes) << "this package has no boxes file: the renderer scans the region image";
  Open(p, false);
  const auto ids = BySize(*areas);
  ASSERT_GE(ids.size(), 3u);
  const int32_t sky = ids[0];
  // A moon: its quad lies inside the sky's, and its box corner is sky.
  int32_t moon = 0;
  for (int32_t id : ids)
    if (Info(p, id).centerY < 1000 && id != sky) moon = id;
  ASSERT_NE(moon, 0);
  const BBox box = areas->areaRecords().at(moon).box;
  const float cornerX = box.minX + 8.0f, cornerRow = box.minY + 8.0f;
  ASSERT_EQ(areas->GetStencilColor(static_cast<int>(cornerX), 2048 - static_cast<int>(cornerRow)).b, sky % 256);

  areas->FillArea(*p.areas.at(moon), false, {});
  player.Step();
  Screen();
  EXPECT_LE(ColourDistance(ProbeRegion(p, Info(p, moon).centerX, Info(p, moon).centerY), Bytes(p.areas.at(moon)->plan->fillColor)), 3);
  EXPECT_EQ(ColourDistance(ProbeRegion(p, cornerX, cornerRow), kWhite), 0) << "the moon's quad drew on the sky";

  areas->ResetFillArea();
  areas->FillArea(*p.areas.at(sky), false, {});
  player.Step();
  Screen();
  EXPECT_EQ(ColourDistance(ProbeRegion(p, Info(p, moon).centerX, Info(p, moon).centerY), kWhite), 0)
      << "the sky's quad drew on the moon";
  EXPECT_LE(ColourDistance(ProbeRegion(p, cornerX, cornerRow), Bytes(p.areas.at(sky)->plan->fillColor)), 3);
}

TEST_F(CanvasTest, AHighlightedAreaShowsThePatternAtOneSizeOnScreenAtEveryZoom) {
  Picture p = LoadPicture("no-boxes-moons");
  Open(p, false);
  const int32_t sky = BySize(*areas)[0];
  int32_t other = 0;  // the moon of the lower right, left unmarked
  for (const auto& [id, a] : p.areas)
    if (id != sky && a->info->centerX > 1200 && a->info->centerY < 1700) other = id;
  ASSERT_NE(other, 0);
  areas->HighlightArea(*p.areas.at(sky), true);
  player.Step();

  // A row of sky, away from the moons: region row 1100, columns 100 to 1350.
  auto row = [&](float from, float to) {
    Screen();
    std::vector<engine::Color32> out;
    const engine::Vector2 a = ScreenOf(p, from, 1100), b = ScreenOf(p, to, 1100);
    for (int x = static_cast<int>(a.x) + 2; x < static_cast<int>(b.x) - 2; ++x) out.push_back(At(x, static_cast<int>(a.y)));
    return out;
  };
  const auto atOne = row(100, 1350);
  int patterned = 0;
  for (auto c : atOne) patterned += ColourDistance(c, kWhite) > 60;
  EXPECT_GT(patterned, static_cast<int>(atOne.size()) / 2) << "the sky shows no pattern";
  const int periodAtOne = PeriodOf(atOne);
  // One tile is 128 × scale / 100 × screen height / 1334 pixels; a row of dots repeats every half tile.
  const double tile = 128.0 * 1920 / 1334;
  EXPECT_TRUE(std::abs(periodAtOne - tile / 2) <= 3 || std::abs(periodAtOne - tile) <= 3) << periodAtOne;

  // The moon that is not marked shows only white inside its outline.
  Screen();
  const auto& info = Info(p, other);
  for (float dx : {-80.0f, 0.0f, 80.0f})
    for (float dy : {-80.0f, 0.0f, 80.0f})
      EXPECT_EQ(ColourDistance(ProbeRegion(p, info.centerX + dx, info.centerY + dy), kWhite), 0);

  Zoom(4);
  const auto atFour = row(760, 1300);
  EXPECT_NEAR(PeriodOf(atFour), periodAtOne, 3) << "the pattern changed size with the zoom";
}

TEST_F(CanvasTest, ARevealingAreaShowsItsFillOnlyInsideTheRevealCircle) {
  Picture p = LoadPicture("no-boxes-moons");
  Open(p, false);
  areas->EnableSplatterEffect(true);
  ASSERT_TRUE(areas->EnableSplatterEffect()) << "the test machine counts as low-end";
  const int32_t sky = BySize(*areas)[0];
  const engine::Color32 fill = Bytes(p.areas.at(sky)->plan->fillColor);
  // Tapped at region (300, 1300): renderer units (146.5, 365.2).
  const engine::Vector2 tap{300.0f / 2048 * kRenderer, kRenderer * (1 - 1300.0f / 2048)};
  areas->FillArea(*p.areas.at(sky), true, tap);
  EXPECT_EQ(areas->runningAnimations(), 1u);
  player.StepFrames(6);  // 0.1 s: a radius of about 28 units, alpha 0.6
  Screen();
  const engine::Color32 centre = ProbeRegion(p, 300, 1300);
  EXPECT_GT(ColourDistance(centre, kWhite), 40) << "no fill at the tap";
  EXPECT_LT(ColourDistance(centre, fill), ColourDistance(kWhite, fill));
  EXPECT_EQ(ColourDistance(ProbeRegion(p, 300 + 200, 1300), kWhite), 0) << "fill outside the circle";
  EXPECT_EQ(ColourDistance(ProbeRegion(p, 300, 1300 - 200), kWhite), 0);

  player.StepFrames(90);  // 1.5 s: the circle has passed every corner
  EXPECT_EQ(areas->runningAnimations(), 0u);
  Screen();
  EXPECT_LE(ColourDistance(ProbeRegion(p, 300 + 200, 1300), fill), 3);
  EXPECT_LE(ColourDistance(ProbeRegion(p, 1900, 100), fill), 3);
}

TEST_F(CanvasTest, ReadsTheRegionPixelsFromTheBottomAndGetsNoQuadWithoutAPlan) {
  Picture p = LoadPicture("plain-lanterns");
  // An area without plan gets no quad.
  const int32_t orphan = p.areas.begin()->first;
  p.areas.at(orphan)->plan = nullptr;
  Open(p, false);
  EXPECT_EQ(areas->areaRecords().count(orphan), 0u);
  EXPECT_EQ(areas->areaRecords().size(), p.areas.size() - 1);
  for (const auto& [id, r] : areas->areaRecords()) EXPECT_EQ(r.endVertex - r.firstVertex, 4);
  EXPECT_EQ(areas->mesh()->vertexCount(), static_cast<int>(4 * areas->areaRecords().size()));
  // y counts from the bottom, the bottom row at 1; y = 0 lies below the picture.
  const auto top = areas->GetStencilColor(5, 2048);
  const auto bottom = areas->GetStencilColor(5, 1);
  EXPECT_NE(top.b + 256 * top.g, 0);
  EXPECT_NE(bottom.b + 256 * bottom.g, 0);
  EXPECT_EQ(areas->GetStencilColor(5, 0).a, 0);
  EXPECT_EQ(areas->GetStencilColor(0, -3).a, 0);
  areas->Clear();
  EXPECT_FALSE(areas->mesh());
  EXPECT_EQ(areas->GetStencilColor(5, 1).a, 0) << "Clear releases the region pixels";
}

}  // namespace
}  // namespace game::test
