// Small interface scenes drawn headless, checked against pixels worked out by hand.

#include <gtest/gtest.h>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/ui/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/engine/ui/RectMask.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

namespace {

using namespace engine;

// A 100 × 80 screen with one overlay canvas.
struct Scene : ::testing::Test {
  // Members are initialised from top to bottom, and canvasObject and canvas are built from the
  // player's scene, so the player has to stay first. The screen size goes in through the options
  // because the scene is used at once. At() and the expected pixels rely on the width of 100.
  HeadlessPlayer player{[] {
    PlayerOptions o;
    o.screenWidth = 100;
    o.screenHeight = 80;
    return o;
  }()};
  SceneObject& canvasObject = player.scene().Create("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();
  // The last picture read back by Draw(). It is empty before that, so At() throws if a test looks
  // at a pixel without drawing first.
  std::vector<Color32> pixels;

  // Both anchors sit on the same point, so sizeDelta is the plain size and position is the offset
  // from that point to the pivot. With anchor (1, 1), pivot (1, 1), size (20, 10) and position
  // (-5, -5), the right edge is at 100 - 5 = 95 and the left at 95 - 20 = 75.
  Image& AddImage(SceneObject& parent, const std::string& name, Color color, Vector2 anchor, Vector2 pivot,
                  Vector2 size, Vector2 position) {
    SceneObject& o = parent.CreateChild(name);
    Image& image = o.AddComponent<Image>();
    image.color = color;
    RectTransform& rt = image.rectTransform();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.pivot = pivot;
    rt.sizeDelta = size;
    rt.SetAnchoredPosition(position);
    return image;
  }
  // Runs a frame first, so that what the test changed has been through the player's updates, then
  // draws the overlay screen and replaces the stored pixels. A test may alter the scene and call
  // it again to compare two pictures.
  void Draw() {
    player.Step();
    auto screen = InterfaceRenderer::Current().DrawScreenNow();
    pixels = Graphics::ReadPixels(*screen);
  }
  // Row 0 is the bottom of the screen, as in the interface's own coordinates: (50, 20) is entry 20
  // * 100 + 50 = 2050. Keep x below 100, since 100 would land on the first pixel of the next row
  // up.
  Color32 At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * 100 + x); }
  // Count of pixels in [x0, x1) × [y0, y1) that are not black.
  int Lit(int x0, int y0, int x1, int y1) const {
    // The comparison takes in alpha, so a black pixel that is not fully opaque counts as lit too.
    // Because the upper bounds are left out, a fully covered area gives exactly width times
    // height.
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x)
        if (At(x, y) != Color32{0, 0, 0, 255}) ++n;
    return n;
  }
};

// Opaque, full-strength colours come through drawing without rounding and can be compared exactly.
// The tests that blend use EXPECT_NEAR instead.
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlack{0, 0, 0, 255};

TEST_F(Scene, AnchorsAndPivotPlaceTheRectangle) {
  // Top-right anchor, top-right pivot, 20 × 10, 5 units in from both edges:
  // x 75…95, y 65…75.
  AddImage(canvasObject, "Corner", Color::red(), {1, 1}, {1, 1}, {20, 10}, {-5, -5});
  // Stretched over the bottom quarter: anchors (0, 0)-(1, 0.25), no size delta.
  Image& band = AddImage(canvasObject, "Band", Color::green(), {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Only the upper anchor moves. With no size delta the rectangle equals the anchored region, 100
  // wide and 80 * 0.25 = 20 high, so its last row is y 19.
  band.rectTransform().anchorMax = {1, 0.25f};
  Draw();
  // The edges are checked from both sides: 75 and 94 are the first and last columns inside, 74 and
  // 95 the nearest ones outside. An error of one pixel in position or size fails here.
  EXPECT_EQ(At(75, 65), kRed);
  EXPECT_EQ(At(94, 74), kRed);
  EXPECT_EQ(At(95, 70), kBlack);
  EXPECT_EQ(At(74, 70), kBlack);
  EXPECT_EQ(At(80, 75), kBlack);
  EXPECT_EQ(Lit(75, 65, 95, 75), 200);
  EXPECT_EQ(At(0, 0), kGreen);
  EXPECT_EQ(At(99, 19), kGreen);
  EXPECT_EQ(At(50, 20), kBlack);
}

TEST_F(Scene, CanvasScaleFactorScalesUnitsToPixels) {
  canvas.SetScaleFactor(2);  // the canvas is 50 × 40 units
  // The same image as in the anchor test, so the scale factor alone accounts for the different
  // pixels.
  AddImage(canvasObject, "Corner", Color::red(), {1, 1}, {1, 1}, {20, 10}, {-5, -5});
  Draw();
  // Units x 25…45, y 25…35 → pixels x 50…90, y 50…70.
  EXPECT_EQ(Lit(0, 0, 100, 80), 40 * 20);
  EXPECT_EQ(At(50, 50), kRed);
  EXPECT_EQ(At(89, 69), kRed);
  EXPECT_EQ(At(90, 69), kBlack);
  EXPECT_EQ(canvas.rectTransform().rect().size(), (Vector2{50, 40}));
}

// The pivot is the middle of the left edge and lies on the screen centre (50, 40), so unscaled the
// image would cover x 50…70. A scale of -1 flips it to x 30…50. Flipping also reverses the winding
// of the triangles, which would make them vanish if back faces were culled.
TEST_F(Scene, NegativeScaleMirrorsWithoutCulling) {
  Image& image = AddImage(canvasObject, "Left", Color::red(), {0.5f, 0.5f}, {0, 0.5f}, {20, 10}, {0, 0});
  image.rectTransform().localScale = {-1, 1, 1};  // drawn to the left of the centre instead
  Draw();
  EXPECT_EQ(Lit(30, 35, 50, 45), 200);
  EXPECT_EQ(Lit(50, 0, 100, 80), 0);
}

// A zero y scale squashes the quad to a line. Not one pixel may be lit, not even along that line.
TEST_F(Scene, ZeroScaleDrawsNothing) {
  Image& image = AddImage(canvasObject, "Flat", Color::red(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 10}, {0, 0});
  image.rectTransform().localScale = {1, 0, 1};
  Draw();
  EXPECT_EQ(Lit(0, 0, 100, 80), 0);
}

TEST_F(Scene, MaskClipsDescendants) {
  SceneObject& left = canvasObject.CreateChild("LeftHalf");
  left.AddComponent<RectMask>();
  RectTransform& rt = RectTransformOf(left);
  rt.anchorMin = {0, 0};
  rt.anchorMax = {0.5f, 1};
  rt.sizeDelta = {0, 0};
  // The masked parent spans x 0…50, so its centre is at x 25, and the offset of 25 moves the
  // image's centre to x 50. Unclipped, the image would cover the whole screen, so the dark right
  // half can only come from the mask.
  Image& full = AddImage(left, "Full", Color::red(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 80}, {25, 0});
  (void)full;
  Draw();
  EXPECT_EQ(Lit(0, 0, 50, 80), 50 * 80);
  EXPECT_EQ(Lit(50, 0, 100, 80), 0);
}

// A covers x 40…60 and B x 45…65, both y 30…50. Column 52 lies in the overlap and shows which one
// is on top, while 42 belongs to A alone and 62 to B alone.
TEST_F(Scene, LaterSiblingsDrawOnTopAndOrderFollowsTheSiblingIndex) {
  Image& a = AddImage(canvasObject, "A", Color::red(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {0, 0});
  AddImage(canvasObject, "B", Color::green(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20}, {5, 0});
  Draw();
  EXPECT_EQ(At(52, 40), kGreen);
  EXPECT_EQ(At(42, 40), kRed);
  // Only the order changes, not the positions: the overlap turns red while B still shows at x 62.
  a.sceneObject().SetAsLastSibling();
  Draw();
  EXPECT_EQ(At(52, 40), kRed);
  EXPECT_EQ(At(62, 40), kGreen);
  // A child draws over its parent.
  AddImage(a.sceneObject(), "Child", Color::green(), {0.5f, 0.5f}, {0.5f, 0.5f}, {4, 4}, {0, 0});
  Draw();
  EXPECT_EQ(At(50, 40), kGreen);
}

// The inner group sits inside the outer one, so its image gets 0.5 * 0.5 = 0.25 and reads 255 *
// 0.25 ≈ 64. The other image passes through one group only and reads about 128. The margin of 1
// leaves room for rounding.
TEST_F(Scene, CanvasGroupAlphaMultipliesIntoTheSubtree) {
  SceneObject& group = canvasObject.CreateChild("Group");
  group.AddComponent<CanvasGroup>().alpha = 0.5f;
  SceneObject& inner = group.CreateChild("Inner");
  inner.AddComponent<CanvasGroup>().alpha = 0.5f;
  AddImage(group, "Half", Color::white(), {0.25f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
  AddImage(inner, "Quarter", Color::white(), {0.75f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
  Draw();
  EXPECT_NEAR(At(25, 40).r, 128, 1);
  EXPECT_NEAR(At(75, 40).r, 64, 1);
}

// A graphic that draws a mesh of its own: one quad over its rectangle in
// `vertexColor`, as the palette items and the area renderer do.
class MeshGraphic : public Graphic {
 public:
  // The rectangle is in local units measured from the graphic's pivot. The corners run
  // bottom-left, top-left, top-right, bottom-right, and the two triangles share the diagonal from
  // corner 0 to corner 2. The vertex buffer's size and layout are set before the data is written
  // into it.
  void Set(Rect r, Color vertexColor) {
    Vector4 c(vertexColor);
    const VertexData v[4] = {{{r.xMin(), r.yMin(), 0}, c, {0, 0}},
                             {{r.xMin(), r.yMax(), 0}, c, {0, 1}},
                             {{r.xMax(), r.yMax(), 0}, c, {1, 1}},
                             {{r.xMax(), r.yMin(), 0}, c, {1, 0}}};
    mesh_.SetVertexBufferParams(4, VertexData::Layout());
    mesh_.SetVertexBufferData(std::span<const VertexData>(v));
    mesh_.SetIndices(std::vector<int>{0, 1, 2, 2, 3, 0});
    mesh_.SetSubMesh(0, 6);
  }
  const Mesh* customMesh() const override { return &mesh_; }

 private:
  // Held by value, so the pointer given out by customMesh() is good for as long as the graphic
  // lives.
  Mesh mesh_;
};

TEST_F(Scene, MeshGraphicsTakeTheirGroupsCanvasRendererAndColour) {
  // Origins at the screen's bottom-left corner, so mesh units are pixels.
  auto atCorner = [](SceneObject& o) -> SceneObject& {
    RectTransform& rt = RectTransformOf(o);
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.SetAnchoredPosition({0, 0});
    return o;
  };
  SceneObject& group = atCorner(canvasObject.CreateChild("Group"));
  CanvasGroup& fade = group.AddComponent<CanvasGroup>();
  fade.alpha = 0.5f;
  // Each graphic has white vertices, so whatever darkens or tints a pixel comes from the group,
  // the graphic's colour or the canvas renderer. The squares are 10 wide with gaps of 10, which
  // keeps the three samples apart.
  auto add = [&](const std::string& name, Rect r) -> MeshGraphic& {
    MeshGraphic& g = atCorner(group.CreateChild(name)).AddComponent<MeshGraphic>();
    g.Set(r, Color::white());
    return g;
  };
  add("Faded", {0, 0, 10, 10});
  MeshGraphic& tinted = add("Tinted", {20, 0, 10, 10});
  tinted.color = Color(1, 0, 0, 1);
  MeshGraphic& ownAlpha = add("OwnAlpha", {40, 0, 10, 10});
  ownAlpha.canvasRenderer().SetAlpha(0.5f);
  Draw();
  // White at 0.5 over black; red at 0.5; white at 0.25.
  EXPECT_NEAR(At(5, 5).r, 128, 1);
  // A green of exactly 0 shows that the graphic's colour multiplies the white vertices rather than
  // being ignored.
  EXPECT_EQ(At(25, 5).g, 0);
  EXPECT_NEAR(At(25, 5).r, 128, 1);
  EXPECT_NEAR(At(45, 5).r, 64, 1);
  fade.alpha = 0;  // the whole group faded out draws nothing
  Draw();
  EXPECT_EQ(Lit(0, 0, 100, 80), 0);
}

// The green square covers x 45…55 and the red one x 35…65, so (50, 40) shows the upper canvas and
// (40, 40) is red either way. At -1 the second canvas drops behind the first although it was
// created later, so the sorting order outranks creation order.
TEST_F(Scene, SortingOrderPutsCanvasesInLayers) {
  SceneObject& topObject = player.scene().Create("Top");
  Canvas& top = topObject.AddComponent<Canvas>();
  top.sortingOrder = 4;
  AddImage(topObject, "OnTop", Color::green(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {0, 0});
  AddImage(canvasObject, "Below", Color::red(), {0.5f, 0.5f}, {0.5f, 0.5f}, {30, 30}, {0, 0});
  Draw();
  EXPECT_EQ(At(50, 40), kGreen);
  EXPECT_EQ(At(40, 40), kRed);
  top.sortingOrder = -1;
  Draw();
  EXPECT_EQ(At(50, 40), kRed);
}

// The bar spans x 30…70. A quarter of its 40 units is 10, which leaves x 30…40 lit over 10 rows,
// 100 pixels in all.
TEST_F(Scene, HorizontalFillDrawsThatShareFromTheLeft) {
  Image& bar = AddImage(canvasObject, "Bar", Color::red(), {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 10}, {0, 0});
  bar.SetType(Image::Type::Filled);
  bar.SetFillMethod(Image::FillMethod::Horizontal);
  bar.SetFillAmount(0.25f);
  Draw();
  EXPECT_EQ(Lit(30, 35, 40, 45), 100);
  EXPECT_EQ(Lit(40, 35, 70, 45), 0);
}

TEST_F(Scene, TextDrawsInsideItsRectangleOnly) {
  SceneObject& o = canvasObject.CreateChild("Label");
  Text& text = o.AddComponent<Text>();
  text.SetText("Hi!");
  text.SetFontSize(20);
  text.color = Color::white();
  RectTransform& rt = text.rectTransform();
  rt.anchorMin = rt.anchorMax = {0, 1};
  rt.pivot = {0, 1};
  rt.sizeDelta = {40, 30};
  rt.SetAnchoredPosition({5, -5});  // x 5…45, y 45…75
  Draw();
  // How many pixels the glyphs light depends on the font, so this is only a loose lower bound. The
  // two checks below it are exact, as no pixel may stray under or to the right of the box.
  EXPECT_GT(Lit(5, 45, 45, 75), 40);
  EXPECT_EQ(Lit(0, 0, 100, 45), 0);
  EXPECT_EQ(Lit(45, 0, 100, 80), 0);
  EXPECT_GT(text.preferredWidth(), 15);
  EXPECT_LT(text.preferredWidth(), 40);
  // Each glyph is two separate triangles, six vertices, so the three characters give 18.
  EXPECT_EQ(text.vertices().size() % 6, 0u);
  EXPECT_EQ(text.vertices().size(), 18u) << "one quad per visible glyph";
}

// The texture is 16 × 8 and the canvas takes its size from the camera, not from the 100 × 80
// screen. The dot therefore covers x 2…6 and y 1…3. Pixels (2, 1) and (5, 2) are its opposite
// corners, (6, 2) and (1, 1) lie just outside and show the camera's white background.
TEST_F(Scene, CameraRendersItsCanvasIntoATexture) {
  SceneObject& camObject = player.scene().Create("Camera");
  Camera& camera = camObject.AddComponent<Camera>();
  camera.targetTexture = RenderTexture::Create(16, 8);
  SceneObject& saverObject = player.scene().Create("SaverCanvas");
  Canvas& saver = saverObject.AddComponent<Canvas>();
  saver.renderMode = RenderMode::ScreenSpaceCamera;
  saver.worldCamera = &camera;
  // Origin at the bottom-left, one unit per pixel.
  AddImage(saverObject, "Dot", Color::red(), {0, 0}, {0, 0}, {4, 2}, {2, 1});
  player.Step();
  camera.Render();
  auto px = Graphics::ReadPixels(*camera.targetTexture);
  // The row length here is the texture's 16, so At(), which counts rows of 100, cannot be used.
  auto at = [&](int x, int y) { return px[static_cast<std::size_t>(y) * 16 + x]; };
  EXPECT_EQ(at(2, 1), kRed);
  EXPECT_EQ(at(5, 2), kRed);
  EXPECT_EQ(at(6, 2), (Color32{255, 255, 255, 255}));
  EXPECT_EQ(at(1, 1), (Color32{255, 255, 255, 255}));
  // The overlay screen does not show the camera's canvas.
  Draw();
  EXPECT_EQ(Lit(0, 0, 100, 80), 0);
}

}  // namespace
