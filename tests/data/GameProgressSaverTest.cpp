// The progress thumbnail: a tiny three-area picture drawn by the saver's
// camera canvas and saved as a real PNG, checked pixel by pixel.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "data/GameProgressSaver.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "tests/data/PictureDataFixture.h"

namespace data {
namespace {

using engine::Color;
using engine::Color32;

// The picture, 8 × 4 region pixels, top row first:
//   area 1 (key 10, 1): the left half;
//   area 2 (key 20, 2): the top half of the right half;
//   area 3 (key 30, 3): the bottom half of the right half.
// Every area's quad covers the whole picture, so only the region image decides
// which pixels belong to it. The outline is one black dot at the top-left.
constexpr int kW = 8, kH = 4;

struct Area {
  float green, blue;
  Color plan;
};
const Area kAreas[] = {{10, 1, Color(1, 0, 0, 1)}, {20, 2, Color(0, 1, 0, 1)}, {30, 3, Color(1, 1, 0, 1)}};

int AreaAt(int x, int row) { return x < 4 ? 0 : (row < 2 ? 1 : 2); }

std::shared_ptr<engine::Texture2D> TopFirstTexture(const std::function<Color(int x, int row)>& pixel) {
  auto texture = engine::Texture2D::Create(kW, kH);
  for (int row = 0; row < kH; ++row)
    for (int x = 0; x < kW; ++x) texture->SetPixel(x, kH - 1 - row, pixel(x, row));  // texture row 0 is the bottom
  texture->Apply();
  texture->filterMode = engine::FilterMode::Point;
  return texture;
}

class GameProgressSaverTest : public test::PictureDataTest {
 protected:
  GameProgressSaverTest() {
    engine::SceneObject& camObject = player.scene().Create("SaverCamera");
    camera = &camObject.AddComponent<engine::Camera>();
    engine::SceneObject& canvasObject = player.scene().Create("SaverCanvas");
    auto& canvas = canvasObject.AddComponent<engine::Canvas>();
    canvas.renderMode = engine::RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = camera;
    saver = &canvasObject.CreateChild("Areas").AddComponent<GameProgressSaver>();
    outline = &canvasObject.CreateChild("Outline").AddComponent<engine::RawImage>();
    saver->cam = camera;
    saver->outlineRenderer = outline;
    saver->outlineRect = &outline->rectTransform();
    saver->areaRect = &saver->rectTransform();

    region = TopFirstTexture([](int x, int row) {
      const Area& a = kAreas[AreaAt(x, row)];
      return Color(0.7f, a.green / 255.0f, a.blue / 255.0f, 1);
    });
    lines = TopFirstTexture([](int x, int row) { return x == 0 && row == 0 ? Color(0, 0, 0, 1) : Color(1, 1, 1, 0); });
    specifics.thumbnailSize = {kW, kH};
    player.Step();
  }

  // One whole-picture quad per area, in renderer units of 16 × 8.
  void SetFills(bool area1, bool area2, bool area3) {
    const bool filled[] = {area1, area2, area3};
    std::vector<engine::AreaVertex> vertices;
    std::vector<int> indices;
    const engine::Vector2 corners[] = {{0, 0}, {0, 8}, {16, 8}, {16, 0}};
    for (int k = 0; k < 3; ++k) {
      for (auto c : corners) {
        engine::AreaVertex v;
        v.position = {c.x, c.y, filled[k] ? 1.0f : 0.0f};
        v.stateFlags = {filled[k] ? 1.0f : 0.0f, 0, 0};
        v.color = engine::Vector4(kAreas[k].plan);
        v.uv0 = {c.x / 16, c.y / 8};
        v.stencilKey = {kAreas[k].green / 255.0f, kAreas[k].blue / 255.0f};
        vertices.push_back(v);
      }
      for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(4 * k + i);
    }
    mesh->SetVertexBufferParams(static_cast<int>(vertices.size()), engine::AreaVertex::Layout());
    mesh->SetVertexBufferData(std::span<const engine::AreaVertex>(vertices));
    mesh->SetIndices(indices);
    mesh->SetSubMesh(0, static_cast<int>(indices.size()));
  }

  // The saved file's pixels, top row first.
  engine::DecodedImage Save(const std::string& name) {
    const std::string path = (root() / name).string();
    auto task = saver->SaveThumbnail(path);
    EXPECT_TRUE(Finish(task));
    task.Result();
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto image = engine::DecodeImage(bytes);
    EXPECT_TRUE(image);
    return image ? *image : engine::DecodedImage{};
  }

  engine::Camera* camera = nullptr;
  GameProgressSaver* saver = nullptr;
  engine::RawImage* outline = nullptr;
  std::shared_ptr<engine::Texture2D> region, lines;
  std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
  core::ImageRenderSpecific specifics;
};

void ExpectNear(Color32 actual, Color32 expected, const std::string& where) {
  EXPECT_LE(std::abs(actual.r - expected.r) + std::abs(actual.g - expected.g) + std::abs(actual.b - expected.b) +
                std::abs(actual.a - expected.a),
            3)
      << where << ": " << int(actual.r) << "," << int(actual.g) << "," << int(actual.b) << "," << int(actual.a);
}

TEST_F(GameProgressSaverTest, SavesAnUprightThumbnailOfTheFilledAreasOnWhite) {
  const Color32 white(255, 255, 255, 255), red(255, 0, 0, 255), green(0, 255, 0, 255), yellow(255, 255, 0, 255),
      black(0, 0, 0, 255), blue(0, 0, 255, 255), halfBlue(0, 0, 128, 255);
  auto coloured = TopFirstTexture([](int, int) { return Color(0, 0, 1, 1); });
  struct Case {
    const char* why;
    std::shared_ptr<engine::Texture2D> filled;
    // The file's (x, row): the outline dot, area 1, area 2 (top right), area 3 (bottom right).
    Color32 dot, area1, area2, area3;
  } cases[] = {
      {"plan colours", nullptr, black, red, green, white},
      // With the coloured image the lines take half its colour (the black-line setting is off by default).
      {"coloured image", coloured, halfBlue, blue, blue, white},
  };
  for (const auto& c : cases) {
    SetFills(true, true, false);
    saver->Init(specifics, {16, 8}, region, c.filled, lines, mesh);
    EXPECT_EQ(saver->saveMaterial->GetFloat("_sampleFilled"), c.filled ? 1.0f : 0.0f) << c.why;
    EXPECT_EQ(outline->material->GetFloat("_UseFilledTexture"), c.filled ? 1.0f : 0.0f) << c.why;
    auto image = Save(std::string("t_") + (c.filled ? "coloured" : "plain") + ".png");
    ASSERT_EQ(image.width, kW);
    ASSERT_EQ(image.height, kH);
    auto at = [&](int x, int row) { return image.pixels[static_cast<std::size_t>(row) * kW + x]; };
    ExpectNear(at(0, 0), c.dot, std::string(c.why) + " dot");
    for (int row = 0; row < kH; ++row)
      for (int x = 0; x < kW; ++x) {
        if (x == 0 && row == 0) continue;
        const Color32 expected = AreaAt(x, row) == 0 ? c.area1 : AreaAt(x, row) == 1 ? c.area2 : c.area3;
        ExpectNear(at(x, row), expected, std::string(c.why) + " at " + std::to_string(x) + "," + std::to_string(row));
      }
  }

  // The texture is drawn afresh each time: a new fill shows at once.
  SetFills(true, true, true);
  auto image = Save("t_all.png");
  ExpectNear(image.pixels[3 * kW + 7], blue, "area 3 filled later");
  EXPECT_EQ(saver->thumbnailTexture()->width(), kW);
}

TEST_F(GameProgressSaverTest, AFailedSaveFaultsItsTaskAndBadSizesAreRefused) {
  SetFills(true, false, false);
  auto notReady = saver->SaveThumbnail((root() / "early.png").string());
  EXPECT_NE(FailureOf(notReady), "(no failure)");

  saver->Init(specifics, {16, 8}, region, nullptr, lines, mesh);
  auto failed = saver->SaveThumbnail((root() / "no/such/folder/x.png").string());
  EXPECT_NE(FailureOf(failed).find("no/such/folder/x.png"), std::string::npos);

  core::ImageRenderSpecific none;
  EXPECT_THROW(saver->Init(none, {16, 8}, region, nullptr, lines, mesh), std::invalid_argument);
  EXPECT_THROW(saver->Init(specifics, {0, 8}, region, nullptr, lines, mesh), std::invalid_argument);
  // The earlier picture is still there.
  EXPECT_EQ(saver->thumbnailTexture()->height(), kH);
}

}  // namespace
}  // namespace data
