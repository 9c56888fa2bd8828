// The outline drawn sharp when zoomed in through its tile, cleared at zoom 1,
// and the plan numbers at the areas' centres, gone once an area is filled.

#include <cmath>

#include "tests/game/CanvasFixture.h"

namespace game::test {
namespace {

// The largest step of brightness between neighbours along a column of the screen.
int Sharpness(const std::vector<engine::Color32>& column) {
  int best = 0;
  for (size_t i = 1; i < column.size(); ++i) {
    const int a = column[i - 1].r + column[i - 1].g + column[i - 1].b, b = column[i].r + column[i].g + column[i].b;
    best = std::max(best, std::abs(a - b));
  }
  return best;
}

TEST_F(CanvasTest, ZoomedInTheTileReplacesTheBaseOutlineInsideItsBorder) {
  Picture p = LoadPicture("plain-lanterns");
  Open(p);
  ASSERT_TRUE(outline->outlineTexture());
  EXPECT_EQ(outline->outlineTexture()->width(), 4096);  // a 1080-pixel screen, a square picture
  EXPECT_EQ(outline->material()->shader().name(), shaders::kOutlineRaw);

  // Zoomed 8 times onto the top of the lantern's flame, the circle's top edge at region (1024, 440).
  const float zoom = 8;
  const engine::Vector2 pan{0, -(kRenderer * (1 - 440.0f / 2048) - kRenderer / 2) * zoom};
  Zoom(zoom, pan);
  auto column = [&] {
    Screen();
    std::vector<engine::Color32> c;
    for (int y = kScreenH / 2 - 60; y < kScreenH / 2 + 60; ++y) c.push_back(At(kScreenW / 2, y));
    return c;
  };
  const auto base = column();
  ASSERT_LT(std::min_element(base.begin(), base.end(), [](auto a, auto b) { return a.r < b.r; })->r, 80)
      << "no line under the probe";

  outline->ReloadOutlineTexture(zoom, pan);
  ASSERT_TRUE(player.StepUntil([&] { return outline->material()->GetTexture("_OutlineRectTex") != nullptr; }, 600, 1));
  const engine::Vector4 border = outline->material()->GetVector("_RectBorder");
  EXPECT_GT(border.z, border.x);
  EXPECT_GT(border.w, border.y);
  EXPECT_NEAR(outline->material()->GetVector("_RectUVRate").x, zoom * kRenderer / (kScreenW * 1.1f), 0.01);
  const auto tiled = column();
  EXPECT_GT(Sharpness(tiled), Sharpness(base) * 5 / 4) << "base " << Sharpness(base) << ", tile " << Sharpness(tiled);

  // Back at zoom 1 the tile is cleared.
  Zoom(1);
  outline->ReloadOutlineTexture(1, {0, 0});
  EXPECT_FALSE(outline->material()->GetTexture("_OutlineRectTex"));
  EXPECT_EQ(outline->material()->GetVector("_RectBorder").x, 0);
  EXPECT_FALSE(GameViewTiledOutlineRenderer::pendingTask);
}

TEST_F(CanvasTest, NumbersSitAtTheAreaCentresAndGoWhenTheAreaIsFilled) {
  Picture p = LoadPicture("grid-300");
  Open(p, false);
  const engine::Vector2 stencil{2048, 2048};
  auto generate = numbers->GenerateNumbers(p.modelAreas(), stencil, {kRenderer, kRenderer});
  ASSERT_EQ(FailureOf(generate), "(no failure)");
  numbers->UpdateNumberAlpha(1);
  const auto& vertices = numbers->numberVertices();
  ASSERT_EQ(vertices.size(), 6 * p.areas.size());  // one digit each: six plans

  const auto& [id, area] = *p.areas.begin();
  const auto& info = *area->info;
  const auto& levels = numbers->sizeLevels();
  const GameViewNumberMesh::NumberData* number = nullptr;
  for (const auto& [key, list] : levels)
    for (auto* n : list)
      if (n->area == area.get()) number = n;
  ASSERT_TRUE(number);
  // The digit quad is centred on the area's centre, kDigitHeight template units high at the size's scale.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (int i = number->firstVertex; i < number->endVertex; ++i) {
    minX = std::min(minX, vertices[i].position.x);
    maxX = std::max(maxX, vertices[i].position.x);
    minY = std::min(minY, vertices[i].position.y);
    maxY = std::max(maxY, vertices[i].position.y);
  }
  const engine::Vector2 centre{kRenderer * info.centerX / 2048, kRenderer * (1 - info.centerY / 2048)};
  EXPECT_NEAR((minX + maxX) / 2, centre.x, 0.01);
  EXPECT_NEAR((minY + maxY) / 2, centre.y, 0.01);
  const float scale = GameViewNumberMesh::FontSizeToScale(std::floor(info.fontSize));
  EXPECT_NEAR(maxY - minY, GameViewNumberMesh::kDigitHeight * scale, 0.01);

  // On screen: dark digit ink at the centre of the unfilled area.
  auto inkAtCentre = [&] {
    Screen();
    const engine::Vector2 s = ScreenOf(p, info.centerX, info.centerY);
    const int half = static_cast<int>((maxY - minY) / 2);
    int ink = 0;
    for (int y = -half; y <= half; ++y)
      for (int x = -half; x <= half; ++x)
        ink += ColourDistance(At(static_cast<int>(s.x) + x, static_cast<int>(s.y) + y), {51, 51, 51, 255}) < 60;
    return ink;
  };
  EXPECT_GT(inkAtCentre(), 20);

  // Filled: the number is gone in the next frame.
  area->filled(true);
  areas->FillArea(*area, false, {});
  player.Step();
  for (int i = number->firstVertex; i < number->endVertex; ++i)
    EXPECT_EQ(numbers->mesh()->GetVertex<engine::VertexData>(i).color.w, 0.0f);
  EXPECT_EQ(inkAtCentre(), 0);
  numbers->UpdateNumberAlpha(1);
  EXPECT_EQ(number->currentAlpha(), 0.0f) << "a filled area's number stays hidden at every detail level";
  numbers->Reset();
  EXPECT_EQ(area->ValueChangedListenerCount(), 0u);
}

TEST(NumberMesh, SizeLevelsFadeInOneAfterAnother) {
  engine::HeadlessPlayer player;
  auto& object = player.scene().Create("Numbers");
  object.AddComponent<engine::RectTransform>();
  auto& mesh = object.AddComponent<GameViewNumberMesh>();
  // Three areas, font sizes 3 (key 5), 60 and 200 (key 120), plans 7, 42 and 105.
  std::vector<std::unique_ptr<data::Area>> areas;
  std::vector<std::unique_ptr<data::Plan>> plans;
  std::map<int32_t, data::Area*> byId;
  const float sizes[] = {3, 60, 200};
  const int planNumbers[] = {7, 42, 105};
  for (int i = 0; i < 3; ++i) {
    auto info = std::make_shared<data::AreaInfo>(data::AreaInfo{i + 1, sizes[i], 100, 100});
    auto planInfo = std::make_shared<data::PlanInfo>(data::PlanInfo{planNumbers[i], "#000000", nullptr});
    plans.push_back(std::make_unique<data::Plan>(planInfo));
    areas.push_back(std::make_unique<data::Area>(info));
    areas.back()->plan = plans.back().get();
    byId[i + 1] = areas.back().get();
  }
  auto task = mesh.GenerateNumbers(byId, {200, 200}, {200, 200});
  ASSERT_TRUE(player.StepUntil([&] { return task.IsDone(); }, 600, 1));
  task.Result();
  std::vector<int> keys;
  for (const auto& [key, list] : mesh.sizeLevels()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<int>{5, 60, 120}));
  EXPECT_EQ(mesh.numberVertices().size(), 6u * (1 + 2 + 3));
  // 105: the digits 1, 0 and 5 at −115, +1 and +115 template units times the scale.
  const auto* n105 = mesh.sizeLevels().at(120)[0];
  const float scale = GameViewNumberMesh::FontSizeToScale(120);
  auto centreOf = [&](int digit) {
    float sum = 0;
    for (int i = 0; i < 6; ++i) sum += mesh.numberVertices()[n105->firstVertex + 6 * digit + i].position.x;
    return sum / 6 - 100;
  };
  EXPECT_NEAR(centreOf(0), 115 * scale, 0.01);  // ones
  EXPECT_NEAR(centreOf(1), 1 * scale, 0.01);    // tens
  EXPECT_NEAR(centreOf(2), -115 * scale, 0.01);  // hundreds

  mesh.UpdateNumberAlpha(0.5f);
  EXPECT_EQ(mesh.sizeLevels().at(120)[0]->currentAlpha(), 1.0f);
  EXPECT_NEAR(mesh.sizeLevels().at(60)[0]->currentAlpha(), 0.5f, 1e-5);
  EXPECT_EQ(mesh.sizeLevels().at(5)[0]->currentAlpha(), 0.0f);
  EXPECT_NEAR(mesh.GetNormalizedLevel(200), 1.0f / 3, 1e-6);
  EXPECT_EQ(mesh.GetNormalizedLevel(3), 1.0f);
  mesh.UpdateNumberAlpha(1);
  for (const auto& [key, list] : mesh.sizeLevels()) EXPECT_EQ(list[0]->currentAlpha(), 1.0f) << key;
  mesh.Reset();
}

}  // namespace
}  // namespace game::test
