// One-mesh widgets: elements merged into one mesh in slices, partial
// rewrites, the 16-bit limit, and the typed elements' alpha, scale, sprite,
// fill and the atlas font.

#include <gtest/gtest.h>

#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Scene.h"
#include "platform/engine/graphics/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RectTransform.h"
#include "ui/ImageMesh.h"
#include "ui/MeshElement.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// BuildWidget makes a heart, a bar and a label and merges them into one CompoundMesh. The tests
// then change one element and read the merged mesh back through MeshVertex. `writes` counts the
// elements' change notices, which tells a rewrite from a call that did nothing.
class MeshElementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // With 256 pixels a side, the sprite edges fall on exact fractions such as 64 / 256 = 0.25.
    atlas = engine::Texture2D::Create(256, 256);
    heartSprite = engine::Sprite::Create(atlas, {0, 0, 64, 64});
    barSprite = engine::Sprite::Create(atlas, {64, 0, 128, 32});
    otherSprite = engine::Sprite::Create(atlas, {0, 128, 64, 64});
  }
  // A widget: a heart at (100, 0), a bar and a six-letter label.
  void BuildWidget(const std::string& label = "abcdef") {
    auto root = std::make_unique<engine::SceneObject>("widget");
    root->AddComponent<engine::Canvas>();
    auto& compoundObject = root->CreateChild("compound");
    compound = &compoundObject.AddComponent<ui::CompoundMesh>();
    heart = &AddImage<ui::AlphaImageMesh>(compoundObject, "heart", heartSprite, {100, 0}, {40, 40});
    bar = &AddImage<ui::FilledImageMesh>(compoundObject, "bar", barSprite, {0, -50}, {200, 20});
    auto& textObject = compoundObject.CreateChild("label");
    engine::RectTransformOf(textObject).sizeDelta = {400, 60};
    text = &textObject.AddComponent<ui::TextWithExposedVertex>();
    text->SetFont(engine::Font::Default());
    text->SetText(label);
    labelMesh = &textObject.AddComponent<ui::MeshUpdater>();
    player.scene().Add(std::move(root));
    // The listeners go on before Build, so the first write of each element is counted too. Tests
    // that count later changes set `writes` back to 0 first.
    for (ui::MeshElement* e : std::vector<ui::MeshElement*>{heart, bar, labelMesh})
      e->AddVertexDatasChangedListener([this](ui::MeshElement&) { ++writes; });
    // The list order fixes the slices: heart 0 to 5, bar 6 to 11, label from 12 on.
    compound->Build({heart, bar, labelMesh});
  }
  template <class E>
  E& AddImage(engine::SceneObject& parent, const std::string& name, std::shared_ptr<engine::Sprite> sprite,
              Vector2 position, Vector2 size) {
    auto& o = parent.CreateChild(name);
    auto& rt = engine::RectTransformOf(o);
    rt.SetAnchoredPosition(position);
    rt.sizeDelta = size;
    // The sprite is set before the mesh element is added beside it, so the element finds its image
    // ready.
    o.AddComponent<ui::ImageWithExposedVertex>().SetSprite(std::move(sprite));
    return o.AddComponent<E>();
  }
  engine::VertexData MeshVertex(int i) const { return compound->mesh()->GetVertex<engine::VertexData>(i); }

  engine::HeadlessPlayer player;
  std::shared_ptr<engine::Texture2D> atlas;
  std::shared_ptr<engine::Sprite> heartSprite, barSprite, otherSprite;
  ui::CompoundMesh* compound = nullptr;
  ui::AlphaImageMesh* heart = nullptr;
  ui::FilledImageMesh* bar = nullptr;
  ui::TextWithExposedVertex* text = nullptr;
  ui::MeshUpdater* labelMesh = nullptr;
  int writes = 0;
};

TEST_F(MeshElementTest, ElementsAreMergedIntoOneMeshInSlices) {
  BuildWidget();
  // Six letters of six vertices each: two triangles per quad with no shared corners.
  ASSERT_EQ(labelMesh->vertexDatas().size(), 36u);
  ASSERT_NE(compound->mesh(), nullptr);
  EXPECT_EQ(compound->mesh()->vertexCount(), 48);
  EXPECT_EQ(compound->mesh()->subMeshIndexCount(), 48);
  // Since no vertex is shared, each index equals its own position in the list.
  EXPECT_EQ(compound->mesh()->indices()[47], 47);
  EXPECT_EQ(writes, 3);
  // The heart's bottom-left sits at its offset in the compound's space.
  EXPECT_FLOAT_EQ(MeshVertex(0).position.x, 80);
  // Half the heart's size of 40 is taken off its centre: 100 - 20 = 80 across and 0 - 20 = -20 up.
  EXPECT_FLOAT_EQ(MeshVertex(0).position.y, -20);
  // The bar's slice starts at 6, the label's at 12.
  EXPECT_FLOAT_EQ(MeshVertex(6).position.x, -100);
  // The bar is 20 high and centred at -50, which puts its lower edge at -60.
  EXPECT_FLOAT_EQ(MeshVertex(6).position.y, -60);
  // The label sits at the compound's origin, so its own x and the merged x agree.
  EXPECT_FLOAT_EQ(MeshVertex(12).position.x, labelMesh->vertexDatas()[0].position.x);
  // Colours are floats, uvs the sprite's.
  EXPECT_FLOAT_EQ(MeshVertex(0).color.w, 1.0f);
  EXPECT_FLOAT_EQ(MeshVertex(8).uv0.x, 0.75f);  // the bar's top-right u: (64 + 128) / 256
}

TEST_F(MeshElementTest, AChangeRewritesOnlyItsOwnSlice) {
  BuildWidget();
  // Mark the heart's slice so a rewrite would show.
  std::vector<engine::VertexData> marked(6);
  // Default vertices have x = 0 where the heart has 80, so any rewrite of the slice would bring 80
  // back.
  compound->UpdateVertices(0, marked);
  writes = 0;
  bar->SetAlpha(0.5f);
  EXPECT_EQ(writes, 1);
  EXPECT_FLOAT_EQ(MeshVertex(6).color.w, 0.5f);
  EXPECT_FLOAT_EQ(MeshVertex(0).position.x, 0);  // untouched
  // The label's slice, behind the bar's, must keep its alpha as well.
  EXPECT_FLOAT_EQ(MeshVertex(12).color.w, 1.0f);

  // Same alpha again: no write. Not dirty and not forced: no write.
  bar->SetAlpha(0.5f);
  // Nothing about the heart has changed, so an unforced refresh has nothing to send.
  heart->Refresh(false);
  EXPECT_EQ(writes, 1);
}

TEST_F(MeshElementTest, TheMeshHoldsAtMost65535VerticesAndKeepsTheOldOneOnRefusal) {
  ui::CompoundMesh* mesh = nullptr;
  auto& o = player.scene().Create("big");
  mesh = &o.AddComponent<ui::CompoundMesh>();
  mesh->InitMesh(65535);
  // 65535 vertices use the indices 0 to 65534, which fit in 16 bits.
  EXPECT_EQ(mesh->mesh()->indices().back(), 65534);
  const engine::Mesh* before = mesh->mesh();
  EXPECT_THROW(mesh->InitMesh(65536), engine::MeshLimitError);
  // The limit has to be checked before the old mesh is given up. The same pointer and the same
  // count show it was neither replaced nor emptied.
  EXPECT_EQ(mesh->mesh(), before);
  EXPECT_EQ(mesh->mesh()->vertexCount(), 65535);
}

TEST_F(MeshElementTest, ALabelThatGrowsThrowsAndWritesNothing) {
  BuildWidget("ab");
  writes = 0;
  text->SetText("abc");
  // The slice was sized for two letters, 12 vertices. Three letters need 18 and would run over the
  // end of it, so the refresh must refuse before it changes anything.
  EXPECT_THROW(labelMesh->Refresh(true), std::runtime_error);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(labelMesh->vertexDatas().size(), 12u);
}

TEST_F(MeshElementTest, UvScaleRoundTripsToTheCollectedUvs) {
  BuildWidget();
  // A copy, so the calls below can't alter what they are compared with.
  auto before = heart->vertexDatas();
  heart->SetUvScale({0.5f, 0.5f});
  EXPECT_FLOAT_EQ(heart->vertexDatas()[2].uv0.x, before[2].uv0.x * 0.5f);
  // The scale applies to the uvs as first collected, not to the current ones. Multiplying the
  // halved uvs by 1 would leave them halved.
  heart->SetUvScale({1, 1});
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_FLOAT_EQ(heart->vertexDatas()[i].uv0.x, before[i].uv0.x);
    EXPECT_FLOAT_EQ(heart->vertexDatas()[i].uv0.y, before[i].uv0.y);
  }
}

TEST_F(MeshElementTest, ScalingAnOffsetHeartScalesAboutItsOwnPlace) {
  BuildWidget();
  // Only the size may grow. If the offset doubled too, the centre would move to 200 and the left
  // edge to 160.
  heart->SetScale(2);
  // Offset once, half-size 20 doubled: 100 - 40.
  EXPECT_FLOAT_EQ(MeshVertex(0).position.x, 60);
  EXPECT_FLOAT_EQ(MeshVertex(2).position.x, 140);
  // A change of scale must not lose the alpha.
  EXPECT_FLOAT_EQ(MeshVertex(0).color.w, 1.0f);
}

TEST_F(MeshElementTest, FillIsClampedAndCropsFromTheLeftEdge) {
  BuildWidget();
  bar->SetFillAmount(0.5f);
  // Vertex 2 is on the right edge, which moves to -100 + 0.5 * 200 = 0 while the left edge stays.
  EXPECT_FLOAT_EQ(MeshVertex(6 + 2).position.x, 0);                   // half of -100..100
  EXPECT_FLOAT_EQ(MeshVertex(6 + 2).uv0.x, 0.25f + 0.25f);            // u 0.25..0.75, half way
  bar->SetFillAmount(1.5f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  // Vertex 4 is the right edge in the quad's second triangle. Both triangles have to move together
  // or the quad would tear.
  EXPECT_FLOAT_EQ(MeshVertex(6 + 4).position.x, 100);
  bar->SetFillAmount(-0.2f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), 0.0f);
  // At zero the right edge falls onto the left one. The bar has no width but keeps its six
  // vertices, so the slice keeps its size.
  EXPECT_FLOAT_EQ(MeshVertex(6 + 2).position.x, -100);
  EXPECT_FLOAT_EQ(MeshVertex(6 + 2).uv0.x, 0.25f);
}

// This element stands alone with no compound, so its own `vertexDatas` are checked.
TEST_F(MeshElementTest, ASpriteElementGivenItsSpriteAndANewAlphaRewritesOnlyColours) {
  auto& o = player.scene().Create("digit");
  engine::RectTransformOf(o).sizeDelta = {10, 10};
  o.AddComponent<ui::ImageWithExposedVertex>().SetSprite(heartSprite);
  auto& digit = o.AddComponent<ui::SpriteImageMesh>();
  auto uvs = digit.vertexDatas();
  digit.SetProperty(0.25f, heartSprite);
  for (size_t i = 0; i < uvs.size(); ++i) {
    EXPECT_FLOAT_EQ(digit.vertexDatas()[i].uv0.x, uvs[i].uv0.x);
    EXPECT_FLOAT_EQ(digit.vertexDatas()[i].color.w, 0.25f);
  }
  digit.SetSprite(otherSprite);
  // The new sprite spans 128 to 192 in height; vertex 1 is a top corner and vertex 0 a bottom one.
  EXPECT_FLOAT_EQ(digit.vertexDatas()[1].uv0.y, 0.75f);  // (128 + 64) / 256
  EXPECT_FLOAT_EQ(digit.vertexDatas()[0].uv0.y, 0.5f);
}

TEST_F(MeshElementTest, TheAtlasFontMapsGlyphsIntoTheHolderSprite) {
  auto holder = engine::Sprite::Create(atlas, {128, 64, 64, 64});  // u 0.5..0.75, v 0.25..0.5
  auto font = std::make_shared<engine::Font>();
  engine::GlyphInfo g;
  g.index = 'A';
  // The glyph covers its whole texture, 0 to 1, so its mapped corners must be exactly those of the
  // holder: u = 0.5 + 0.25 * u, v = 0.25 + 0.25 * v.
  g.uvBottomLeft = {0, 0};
  g.uvBottomRight = {1, 0};
  g.uvTopLeft = {0, 1};
  g.uvTopRight = {1, 1};
  font->glyphs.push_back(g);
  font->RebuildIndex();
  auto& o = player.scene().Create("fontAtlas");
  auto& atlasFont = o.AddComponent<ui::BMFontTextureAtlas>();
  atlasFont.fontTemplate = font;
  atlasFont.sharedTextureHolder = holder;
  engine::GlyphInfo mapped;
  // The template and the holder are both set by now, as font() needs the two to map the glyphs.
  ASSERT_TRUE(atlasFont.font()->GetGlyph('A', mapped));
  EXPECT_FLOAT_EQ(mapped.uvBottomLeft.x, 0.5f);
  EXPECT_FLOAT_EQ(mapped.uvBottomLeft.y, 0.25f);
  EXPECT_FLOAT_EQ(mapped.uvTopRight.x, 0.75f);
  EXPECT_FLOAT_EQ(mapped.uvTopRight.y, 0.5f);
  // The template is left as it was.
  EXPECT_FLOAT_EQ(font->glyphs[0].uvTopRight.x, 1.0f);
}

TEST_F(MeshElementTest, SpinnersTurnInStepAndHidingOneLeavesTheOtherTurning) {
  std::vector<ui::StaticRotateImageMesh*> spinners;
  for (int i = 0; i < 2; ++i) {
    auto& o = player.scene().Create("spinner" + std::to_string(i));
    engine::RectTransformOf(o).sizeDelta = {20, 20};
    o.AddComponent<ui::ImageWithExposedVertex>().SetSprite(heartSprite);
    spinners.push_back(&o.AddComponent<ui::StaticRotateImageMesh>());
    spinners.back()->vertexDatas();
  }
  spinners[0]->SetVisible(true);
  spinners[1]->SetVisible(true);
  player.StepFrames(27);  // a quarter turn
  auto a = spinners[0]->vertexDatas()[0].position, b = spinners[1]->vertexDatas()[0].position;
  // The angle is read from the class, not from a spinner, so two spinners of the same size have
  // equal corners.
  EXPECT_FLOAT_EQ(a.x, b.x);
  EXPECT_FLOAT_EQ(a.y, b.y);
  // The angle runs negative, about 3.33 degrees a frame. The bound of -80 leaves some three frames
  // of slack.
  EXPECT_LT(ui::StaticRotateImageMesh::angle(), -80);
  spinners[0]->SetVisible(false);
  // Hiding sets the alpha to 0 and keeps the vertices.
  EXPECT_FLOAT_EQ(spinners[0]->vertexDatas()[0].color.w, 0.0f);
  player.StepFrames(10);
  // The hidden spinner keeps its old corners while the other turns on for ten frames, so the two
  // must now differ.
  EXPECT_NE(spinners[1]->vertexDatas()[0].position.x, spinners[0]->vertexDatas()[0].position.x);
}

}  // namespace
