// Rect transform math, screen conversions and layout groups.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/SpriteAtlas.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace engine;

// Compares each component with a tolerance, because rotation and scaling in floats rarely give
// exact values.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// A 200 × 100 screen with one overlay canvas. The player has to be declared before the two
// references, which are initialised from its scene. The screen centre, where the tests' centred
// rectangles start, is (100, 50).
struct Transforms : ::testing::Test {
  HeadlessPlayer player{[] {
    PlayerOptions o;
    o.screenWidth = 200;
    o.screenHeight = 100;
    return o;
  }()};
  SceneObject& canvasObject = player.scene().Create("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
};

TEST_F(Transforms, PointsGoBetweenLocalWorldAndScreenThroughRotationAndScale) {
  SceneObject& o = canvasObject.CreateChild("Box");
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.sizeDelta = {40, 20};
  rt.SetAnchoredPosition({10, 0});  // pivot at screen (110, 50)
  rt.SetLocalEulerAngles({0, 0, 90});
  rt.localScale = {2, 1, 1};
  ExpectNear(rt.position(), {110, 50, 0});
  // Local x turns to screen y, doubled.
  ExpectNear(rt.TransformPoint({5, 0, 0}), {110, 60, 0});
  ExpectNear(rt.InverseTransformPoint({110, 60, 0}), {5, 0, 0});
  Vector2 local;
  // The point is 10 pixels left of the pivot. Undoing the quarter turn makes that 10 units along
  // local y, where the scale is 1, so the doubling of x does not show. An overlay canvas has no
  // camera, hence the nullptr.
  ASSERT_TRUE(ScreenMapping::ScreenToLocal(rt, {100, 50}, nullptr, local));
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 10, 1e-3);
  EXPECT_TRUE(ScreenMapping::ContainsScreenPoint(rt, {110, 85}));  // local x 17.5
  // 45 pixels above the pivot is 45 / 2 = 22.5 along local x, past the half width of 20. The point
  // before it, at 17.5, is still inside.
  EXPECT_FALSE(ScreenMapping::ContainsScreenPoint(rt, {110, 95}));
  // SetPosition takes a world position, and the anchored position follows from it: the anchor is
  // the screen centre at x 100, so 20 - 100 = -80.
  rt.SetPosition({20, 30, 0});
  ExpectNear(rt.position(), {20, 30, 0});
  EXPECT_NEAR(rt.anchoredPosition().x, -80, 1e-3);
  // With a zero scale the transform has no inverse. The conversion reports that by returning
  // false, so callers must check the result before using the point.
  rt.localScale = {0, 1, 1};
  EXPECT_FALSE(ScreenMapping::ScreenToLocal(rt, {20, 30}, nullptr, local));
}

TEST_F(Transforms, ScaleFactorAndStretchedAnchorsSizeChildren) {
  canvas.SetScaleFactor(0.5f);  // 400 × 200 units
  SceneObject& o = canvasObject.CreateChild("Stretch");
  RectTransform& rt = o.AddComponent<RectTransform>();
  rt.anchorMin = {0.25f, 0};
  rt.anchorMax = {0.75f, 1};
  rt.sizeDelta = {-20, 0};
  // The anchors span half of 400 units, 200, and the size delta takes 20 off. Vertically they span
  // all 200 units and the delta is 0.
  EXPECT_EQ(rt.size(), (Vector2{180, 200}));
  // The anchors stay where they are, so the size delta has to make up the difference from their
  // 200 units: -100 gives a width of 100. The rectangle stays centred at 200 units and covers
  // 150…250, which is 75…125 in pixels at a factor of 0.5.
  rt.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  EXPECT_EQ(rt.size().x, 100);
  auto corners = rt.GetWorldCorners();
  // Corner 0 is the bottom-left and corner 2 the top-right. World units on an overlay canvas are
  // screen pixels, so the scale factor is already applied.
  ExpectNear(corners[0], {75, 0, 0});
  ExpectNear(corners[2], {125, 100, 0});
}

TEST_F(Transforms, HorizontalGroupSizesItselfToItsChildren) {
  SceneObject& row = canvasObject.CreateChild("Toast");
  auto& group = row.AddComponent<HorizontalLayoutGroup>();
  // The order is left, right, top, bottom, as the size and offset checks below show: 4 separates
  // the icon from the top edge, and 4 + 6 is added to the height.
  group.padding = {10, 10, 4, 6};
  group.spacing = 5;
  SceneObject& icon = row.CreateChild("Icon");
  icon.AddComponent<RectTransform>().sizeDelta = {30, 20};
  group.controlChildWidth = true;
  SceneObject& label = row.CreateChild("Label");
  Text& text = label.AddComponent<Text>();
  text.SetText("Saved");
  text.SetFontSize(24);
  SceneObject& hidden = row.CreateChild("Hidden");
  hidden.AddComponent<RectTransform>().sizeDelta = {500, 500};
  // An inactive child takes no room and adds no spacing either, which is why the expected width
  // holds a single gap of 5.
  hidden.SetActive(false);
  // Lays the row out at once, so its size can be read without running a frame.
  LayoutPass::RebuildNow(RectTransformOf(row));
  float textWidth = text.preferredWidth();
  EXPECT_GT(textWidth, 40);
  EXPECT_NEAR(RectTransformOf(row).size().x, 10 + 30 + 5 + textWidth + 10, 1e-3);
  EXPECT_NEAR(RectTransformOf(row).size().y, 4 + std::max(20.0f, text.preferredHeight()) + 6, 1e-3);
  // Children from the top-left corner, left to right.
  auto rowCorners = RectTransformOf(row).GetWorldCorners();
  // Corner 1 is the top-left. World y grows upwards, so the distance down from the row's top edge
  // is the row's y minus the child's.
  auto iconCorners = RectTransformOf(icon).GetWorldCorners();
  EXPECT_NEAR(iconCorners[1].x - rowCorners[1].x, 10, 1e-3);
  EXPECT_NEAR(rowCorners[1].y - iconCorners[1].y, 4, 1e-3);
  // The label starts after the left padding, the icon and one gap: 10 + 30 + 5 = 45.
  EXPECT_NEAR(RectTransformOf(label).GetWorldCorners()[1].x - rowCorners[1].x, 45, 1e-3);
  // Switching a child on takes effect in the frame's layout pass.
  hidden.SetActive(true);
  player.Step();
  EXPECT_GT(RectTransformOf(row).size().x, 500);
}

// The second cell starts at 7 + 40 + 6 = 53 and ends at 93, inside the width of 100. A third would
// start at 99 and not fit, so it goes to the next row, at 3 + 30 = 33 from the top.
TEST_F(Transforms, GridPutsCellsInRowsFromTheTopLeft) {
  SceneObject& grid = canvasObject.CreateChild("Grid");
  RectTransform& rt = grid.AddComponent<RectTransform>();
  rt.sizeDelta = {100, 100};
  auto& layout = grid.AddComponent<GridLayoutGroup>();
  layout.cellSize = {40, 30};
  layout.spacing = {6, 0};
  layout.padding.left = 7;
  layout.padding.top = 3;
  for (int i = 0; i < 3; ++i) grid.CreateChild("Card" + std::to_string(i)).AddComponent<RectTransform>();
  player.Step();
  // Offset from the grid's top-left corner with y counted downwards, the direction in which the
  // rows are filled.
  auto topLeft = [&](int i) {
    auto c = RectTransformOf(grid.child(i)).GetWorldCorners()[1];
    auto g = rt.GetWorldCorners()[1];
    return Vector2{c.x - g.x, g.y - c.y};
  };
  EXPECT_EQ(topLeft(0), (Vector2{7, 3}));
  EXPECT_EQ(topLeft(1), (Vector2{53, 3}));
  EXPECT_EQ(topLeft(2), (Vector2{7, 33}));
  // The child was given no size of its own, so 40 × 30 comes from the grid.
  EXPECT_EQ(RectTransformOf(grid.child(2)).size(), (Vector2{40, 30}));
}

TEST(SpriteAtlases, LoadByNameAndRefuseBrokenIndexes) {
  auto dir = std::filesystem::temp_directory_path() / "brindlemere-atlas-test";
  // Accepts a directory that is already there, for example after a run that stopped at an ASSERT
  // before the clean-up at the end. Opening the files for writing replaces their old contents.
  std::filesystem::create_directories(dir);
  auto texture = Texture2D::Create(8, 4);
  // The unnamed stream is destroyed at the end of its statement, which closes the file, so Load
  // finds it complete. The index below is written the same way.
  std::ofstream(dir / "frames.png", std::ios::binary).write(
      reinterpret_cast<const char*>(texture->EncodeToPNG().data()),
      static_cast<std::streamsize>(texture->EncodeToPNG().size()));
  std::ofstream(dir / "frames.json")
      << R"({"texture": "frames.png", "sprites": [{"name": "loading_00000", "rect": [0, 0, 4, 4]},)"
      << R"( {"name": "library00", "rect": [4, 0, 4, 4], "border": [1, 1, 1, 1]}]})";
  // The index names its texture as plain "frames.png", which is looked up beside the index file
  // and not in the working directory.
  auto atlas = SpriteAtlas::Load(dir / "frames.json");
  ASSERT_TRUE(atlas);
  EXPECT_EQ(atlas->spriteCount(), 2);
  auto sprite = atlas->GetSprite("library00");
  ASSERT_TRUE(sprite);
  // The sprite starts at pixel 4 of 8 and is 4 wide, hence 0.5 and 0.5. It takes the full height
  // of 4, hence 0 and 1.
  EXPECT_EQ(sprite->outerUV(), (Rect{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(sprite->uv()[0], (Vector2{0.5f, 1})) << "top-left first";
  EXPECT_EQ(sprite->border(), (Vector4{1, 1, 1, 1}));
  EXPECT_FALSE(atlas->GetSprite("library01"));
  std::string error;
  // The rectangle would end at 6 + 4 = 10 on a texture 8 pixels wide. The whole index is refused,
  // and the error text says why.
  EXPECT_FALSE(SpriteAtlas::FromIndex(R"({"sprites": [{"name": "x", "rect": [6, 0, 4, 4]}]})", texture, error));
  EXPECT_NE(error.find("outside"), std::string::npos);
  EXPECT_FALSE(SpriteAtlas::FromIndex("not json", texture, error));
  // A number no float holds is malformed, not cast.
  EXPECT_FALSE(SpriteAtlas::FromIndex(R"({"sprites": [{"name": "x", "rect": [0, 0, 4, 4], "border": [1e300, 0, 0, 0]}]})",
                                      texture, error));
  EXPECT_NE(error.find("malformed"), std::string::npos) << error;
  std::filesystem::remove_all(dir);
}

// One image is built twice, first sliced and then as a quarter ring. Rebuild() makes the vertices
// at once, so no frame is needed between a change and the checks.
TEST_F(Transforms, SlicedImagesKeepTheirBordersAndRingsFillClockwise) {
  auto texture = Texture2D::Create(4, 4);
  auto sprite = Sprite::Create(texture, {0, 0, 4, 4}, {0.5f, 0.5f}, 100, {1, 1, 1, 1});
  SceneObject& o = canvasObject.CreateChild("Panel");
  Image& image = o.AddComponent<Image>();
  image.SetSprite(sprite);
  image.SetType(Image::Type::Sliced);
  image.SetPixelsPerUnitMultiplier(0.25f);  // borders of 4 units
  image.rectTransform().sizeDelta = {40, 20};
  image.Rebuild();
  // Three columns by three rows give nine slices, each of two triangles with six vertices.
  ASSERT_EQ(image.vertices().size(), 9u * 6);
  // The bottom-left slice: 4 × 4 units showing the sprite's first texel.
  const auto& v = image.vertices();
  // The rectangle is 40 × 20 around its pivot, so the bottom-left corner is (-20, -10), and
  // borders of 4 bring the slice's opposite corner to (-16, -6). One texel of the four-texel
  // sprite is a uv of 0.25.
  EXPECT_EQ(v[0].position, (Vector3{-20, -10, 0}));
  EXPECT_EQ(v[2].position, (Vector3{-16, -6, 0}));
  EXPECT_EQ(v[2].uv0, (Vector2{0.25f, 0.25f}));

  image.SetType(Image::Type::Filled);
  image.SetFillMethod(Image::FillMethod::Radial360);
  image.SetFillAmount(0.25f);
  image.Rebuild();
  // A quarter turn clockwise from the top: every vertex in the right half, top quadrant.
  for (const auto& u : image.vertices()) {
    // The margin absorbs rounding in the points that lie on the two axes. The loop asks for the
    // vertices again because v was taken before the second Rebuild().
    EXPECT_GE(u.position.x, -1e-3);
    EXPECT_GE(u.position.y, -1e-3);
  }
  // The quarter turn is made of eight triangles with three vertices each.
  EXPECT_EQ(image.vertices().size(), 8u * 3);
}

}  // namespace
