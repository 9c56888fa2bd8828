/*
 * Turns the plan numbers of areas into digit quads of one mesh and afterwards changes nothing but
 * their vertex alpha. BuildTemplates prepares six vertices for each digit, GenerateNumbers places
 * scaled copies of them on a worker and takes the result over once the worker is done, and
 * UpdateNumberAlpha fades the size groups by detail level. The state they share is
 * numberVertices_: a number writes its own range there, and the change shows after Upload has sent
 * the array to the mesh. The areas must outlive the numbers, because Reset and the destructor
 * remove listeners from them.
 */
#include "game/canvas/GameViewNumberMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/engine/ui/Font.h"

namespace game {

namespace {

// The tolerance is a millionth of the larger magnitude; the tiny floor lets 0 equal 0, where the
// relative part would be 0 and the strict comparison would fail.
bool Approximately(float a, float b) {
  return std::fabs(b - a) <
         std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
}

int KeyOf(float fontSize) {
  return static_cast<int>(std::clamp(fontSize, static_cast<float>(GameViewNumberMesh::minFontSize),
                                     static_cast<float>(GameViewNumberMesh::maxFontSize)));
}

constexpr engine::Color32 kDigitInk{51, 51, 51, 255};  // dark grey, read on pattern and white alike

}  // namespace

void GameViewNumberMesh::NumberData::currentAlpha(float value) {
  // A filled area's number stays at the alpha 0 it got from GenerateNumbers or from its listener;
  // without this test the next zoom would bring it back.
  if (area && area->filled()) return;
  if (currentAlpha_ == value) return;
  ForceUpdateAlpha(value);
}

// Changes the CPU copy alone, so the caller must follow with Upload or set verticesDirty_. The
// listener needs this version because the area may already count as filled when it runs, and
// currentAlpha would then refuse the change.
void GameViewNumberMesh::NumberData::ForceUpdateAlpha(float value) {
  currentAlpha_ = value;
  if (!owner) return;
  auto& vertices = owner->numberVertices_;
  for (int i = firstVertex; i < endVertex && i < static_cast<int>(vertices.size()); ++i)
    vertices[static_cast<size_t>(i)].color.w = value;
}

GameViewNumberMesh::GameViewNumberMesh() : alive_(std::make_shared<bool>(true)) {}

// A GenerateNumbers still waiting for its worker holds its own copy of this flag and leaves the
// members alone once it reads false.
GameViewNumberMesh::~GameViewNumberMesh() {
  *alive_ = false;
  RemoveListeners();
}

void GameViewNumberMesh::Awake() {
  Graphic::Awake();
  raycastTarget = false;
  BuildTemplates();
}

// Linear from 0.006 at size 5 to 0.206 at size 120; size 62.5 lies halfway and gives 0.006 + 0.2 *
// 57.5 / 115 = 0.106.
float GameViewNumberMesh::FontSizeToScale(float fontSize) {
  const float clamped = std::clamp(fontSize, static_cast<float>(minFontSize), static_cast<float>(maxFontSize));
  return minScale + scaleRange * (clamped - minFontSize) / static_cast<float>(maxFontSize - minFontSize);
}

GameViewNumberMesh::Digits GameViewNumberMesh::DigitTexture() {
  Digits digits;
  auto font = engine::Font::Default(engine::FontStyle::Bold);
  auto atlas = font ? font->texture() : nullptr;
  // Without readable font pixels the result is still usable: ten equal columns of a 10 by 1
  // texture and square digits, so BuildTemplates needs no special case.
  if (!atlas || !atlas->HasPixels()) {
    engine::LogError("No font to draw the area numbers with");
    digits.texture = engine::Texture2D::Create(10, 1);
    for (int d = 0; d < 10; ++d) {
      digits.uv[static_cast<size_t>(d)] = {d / 10.0f, 0, 0.1f, 1};
      digits.size[static_cast<size_t>(d)] = {1, 1};
    }
    return digits;
  }
  const engine::MipLevel& source = atlas->levels()[0];
  struct Box {
    int x0, y0, w, h;
  };
  std::array<Box, 10> boxes{};
  int width = 0, height = 0;
  for (int d = 0; d < 10; ++d) {
    engine::GlyphInfo g;
    font->GetGlyph(static_cast<char32_t>('0' + d), g);
    // Rounding the lower edges down and the upper edges up keeps partly covered border pixels. The
    // minimum of 1 below keeps an empty glyph from producing a zero-sized box.
    const int x0 = static_cast<int>(std::floor(g.uvBottomLeft.x * source.width));
    const int y0 = static_cast<int>(std::floor(g.uvBottomLeft.y * source.height));
    const int x1 = static_cast<int>(std::ceil(g.uvTopRight.x * source.width));
    const int y1 = static_cast<int>(std::ceil(g.uvTopRight.y * source.height));
    boxes[static_cast<size_t>(d)] = {x0, y0, std::max(x1 - x0, 1), std::max(y1 - y0, 1)};
    // The two extra pixels leave a one-pixel transparent border around each digit, so filtering
    // does not pick up ink from its neighbour. A glyph 20 pixels wide takes a cell of 22.
    width += boxes[static_cast<size_t>(d)].w + 2;
    height = std::max(height, boxes[static_cast<size_t>(d)].h + 2);
  }
  // The transparent background has the same grey as the ink, so blending at a digit's edge changes
  // the alpha and not the colour.
  std::vector<engine::Color32> pixels(static_cast<size_t>(width) * height, engine::Color32{51, 51, 51, 0});
  int x = 0;
  for (int d = 0; d < 10; ++d) {
    const Box& b = boxes[static_cast<size_t>(d)];
    for (int row = 0; row < b.h; ++row)
      for (int col = 0; col < b.w; ++col) {
        const int sx = b.x0 + col, sy = b.y0 + row;
        if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
        engine::Color32 ink = kDigitInk;
        ink.a = source.at(sx, sy).a;
        pixels[static_cast<size_t>(row + 1) * width + x + 1 + col] = ink;
      }
    // The rectangle leaves out the border: the first digit starts at pixel 1 of the row, not at 0.
    digits.uv[static_cast<size_t>(d)] = {static_cast<float>(x + 1) / width, 1.0f / height,
                                         static_cast<float>(b.w) / width, static_cast<float>(b.h) / height};
    digits.size[static_cast<size_t>(d)] = {static_cast<float>(b.w), static_cast<float>(b.h)};
    x += b.w + 2;
  }
  digits.texture = engine::Texture2D::Create(width, height, engine::TextureFormat::RGBA32, true);
  digits.texture->name = "area digits";
  digits.texture->SetPixels32(pixels);
  digits.texture->Apply(true, true);
  digits.texture->filterMode = engine::FilterMode::Trilinear;
  return digits;
}

// Fills digitTemplates_ and digitTexture_ from the ten wired images, or from DigitTexture when the
// list is incomplete or holds a null.
void GameViewNumberMesh::BuildTemplates() {
  const bool wired = numberTemplates.size() == 10 &&
                     std::all_of(numberTemplates.begin(), numberTemplates.end(), [](auto* t) { return t; });
  if (wired) {
    for (int d = 0; d < 10; ++d) {
      const auto& built = numberTemplates[static_cast<size_t>(d)]->vertexData();
      for (int i = 0; i < 6 && i < static_cast<int>(built.size()); ++i) {
        engine::VertexData& v = digitTemplates_[static_cast<size_t>(d)][static_cast<size_t>(i)];
        v.position = built[static_cast<size_t>(i)].position;
        // White leaves the texture's own colour unchanged, and the alpha of 1 also marks the
        // templates as built for the test in GenerateNumbers.
        v.color = {1, 1, 1, 1};
        v.uv0 = built[static_cast<size_t>(i)].uv0;
      }
    }
    digitTexture_ = numberTemplates[0]->mainTexture();
    return;
  }
  Digits digits = DigitTexture();
  digitTexture_ = digits.texture;
  for (int d = 0; d < 10; ++d) {
    const engine::Rect uv = digits.uv[static_cast<size_t>(d)];
    const engine::Vector2 px = digits.size[static_cast<size_t>(d)];
    // The width follows the glyph's proportions: 40 by 80 pixels become 80 by 160 template units,
    // centred on the origin.
    const float h = kDigitHeight, w = kDigitHeight * px.x / std::max(px.y, 1.0f);
    const engine::Vector2 bl{-w / 2, -h / 2}, tr{w / 2, h / 2};
    // Bottom-left, top-left, top-right, top-right, bottom-right, bottom-left.
    const engine::Vector2 corners[6] = {bl, {bl.x, tr.y}, tr, tr, {tr.x, bl.y}, bl};
    const engine::Vector2 uvs[6] = {{uv.xMin(), uv.yMin()}, {uv.xMin(), uv.yMax()}, {uv.xMax(), uv.yMax()},
                                    {uv.xMax(), uv.yMax()}, {uv.xMax(), uv.yMin()}, {uv.xMin(), uv.yMin()}};
    for (int i = 0; i < 6; ++i)
      digitTemplates_[static_cast<size_t>(d)][static_cast<size_t>(i)] = {
          {corners[i].x, corners[i].y, 0}, {1, 1, 1, 1}, uvs[i]};
  }
}

std::shared_ptr<engine::Texture> GameViewNumberMesh::mainTexture() const { return digitTexture_; }

void GameViewNumberMesh::RemoveListeners() {
  // A listenerId of -1 means that no listener was added.
  for (auto& n : numbers_)
    if (n->area && n->listenerId >= 0) n->area->RemoveValueChangedListener(n->listenerId);
}

void GameViewNumberMesh::Reset() {
  // Must come before numbers_ is cleared, since the listeners hold raw pointers to the entries in
  // it.
  RemoveListeners();
  numbers_.clear();
  sizeLevels_.clear();
  numberVertices_.clear();
  if (mesh_) mesh_->Clear();
  mesh_.reset();
  verticesDirty_ = false;
  SetAllDirty();
}

// Replaces the current numbers with those of the given areas. The worker fills a separate Built
// object, so the members stay empty but consistent during the wait. Areas without plan or info are
// left out. A failure resets the mesh and goes on to the caller.
engine::Task<> GameViewNumberMesh::GenerateNumbers(std::map<int32_t, data::Area*> areas, engine::Vector2 stencilSize,
                                                   engine::Vector2 rendererSize) {
  Reset();
  if (digitTemplates_[0][0].color.w == 0) BuildTemplates();
  struct Built {
    std::vector<engine::VertexData> vertices;
    std::map<int, std::vector<NumberData*>> levels;
    std::vector<std::unique_ptr<NumberData>> numbers;
  };
  // The worker gets copies of the templates and the alive flag, so it does not read this object,
  // which may be destroyed meanwhile; self is merely stored as the owner pointer.
  const auto templates = digitTemplates_;
  const std::shared_ptr<bool> alive = alive_;
  GameViewNumberMesh* self = this;
  auto built = std::make_shared<Built>();
  try {
    // Named before it is awaited: GCC 12 may destroy a temporary of a co_await twice.
    auto build = engine::RunOnWorker([=] {
      for (const auto& [id, area] : areas) {
        if (!area || !area->plan || !area->plan->info || !area->info) continue;
        const int key = KeyOf(area->info->fontSize);
        const int value = area->plan->info->index;
        if (value >= 1000 || value < 0)
          throw std::runtime_error("area numbers go up to 999; plan " + std::to_string(value) + " has more digits");
        auto number = std::make_unique<NumberData>();
        number->area = area;
        number->owner = self;
        number->firstVertex = static_cast<int>(built->vertices.size());
        const float scale = FontSizeToScale(static_cast<float>(key));
        // Scales from region pixels to renderer space and flips y, as region rows count from the
        // top. With a 2000 pixel region and a 1000 unit renderer, centre (500, 500) lands at (250,
        // 750).
        const engine::Vector2 at{rendererSize.x * area->info->centerX / stencilSize.x,
                                 rendererSize.y * (1 - area->info->centerY / stencilSize.y)};
        std::vector<std::pair<int, float>> digits;
        if (value < 10) {
          digits = {{value, 0}};
        } else if (value < 100) {
          digits = {{value % 10, 65}, {value / 10, -65}};
        } else {
          // Digits run from the units on the right to the hundreds on the left, with offsets in
          // template units: 307 gives 7 at 115, 0 at 1 and 3 at -115.
          digits = {{value % 10, 115}, {value / 10 % 10, 1}, {value / 100, -115}};
        }
        const float alpha = area->filled() ? 0.0f : 1.0f;
        for (const auto& [digit, offset] : digits) {
          for (const engine::VertexData& t : templates[static_cast<size_t>(digit)]) {
            engine::VertexData v = t;
            v.position = {at.x + t.position.x * scale + offset * scale, at.y + t.position.y * scale, t.position.z};
            v.color = {1, 1, 1, alpha};
            built->vertices.push_back(v);
          }
        }
        // At six vertices a digit, 10922 digits (65532 vertices) fit and one more throws.
        if (static_cast<int>(built->vertices.size()) > kMaxVertices)
          throw std::runtime_error("the number mesh holds at most " + std::to_string(kMaxVertices) + " vertices");
        number->endVertex = static_cast<int>(built->vertices.size());
        // The raw pointer stays good after the move below, because moving a unique_ptr does not
        // move the object it owns.
        built->levels[key].push_back(number.get());
        built->numbers.push_back(std::move(number));
      }
    });
    co_await build;
  } catch (...) {
    if (*alive) Reset();
    throw;
  }
  // The object may be gone by now, so no member may be touched before this test.
  if (!*alive) co_return;
  numberVertices_ = std::move(built->vertices);
  sizeLevels_ = std::move(built->levels);
  numbers_ = std::move(built->numbers);
  // Listeners are added here on the main thread, where areas change.
  for (auto& n : numbers_) {
    NumberData* number = n.get();
    std::weak_ptr<bool> owner = alive_;
    number->listenerId = number->area->AddValueChangedListener([number, owner](data::INotifyValueChange&) {
      auto living = owner.lock();
      if (!living || !*living) return;
      number->ForceUpdateAlpha(0);
      // Uploading is left to Update, so several areas filled in one frame cost one upload.
      number->owner->verticesDirty_ = true;
    });
  }
  mesh_ = std::make_shared<engine::Mesh>();
  mesh_->name = "numbers";
  const int count = static_cast<int>(numberVertices_.size());
  mesh_->SetVertexBufferParams(count, engine::VertexData::Layout());
  std::vector<int> indices(static_cast<size_t>(count));
  // Digits share no vertices, so the indices simply count up and each three vertices in a row form
  // a triangle.
  for (int i = 0; i < count; ++i) indices[static_cast<size_t>(i)] = i;
  mesh_->SetIndices(indices);
  mesh_->SetSubMesh(0, count, engine::MeshUpdateFlags::DontValidateIndices | engine::MeshUpdateFlags::DontResetBoneBounds |
                                  engine::MeshUpdateFlags::DontNotifyMeshUsers |
                                  engine::MeshUpdateFlags::DontRecalculateBounds);
  Upload();
}

void GameViewNumberMesh::Upload() {
  if (!mesh_) return;
  mesh_->SetVertexBufferData(std::span<const engine::VertexData>(numberVertices_),
                             engine::MeshUpdateFlags::DontValidateIndices | engine::MeshUpdateFlags::DontResetBoneBounds |
                                 engine::MeshUpdateFlags::DontNotifyMeshUsers |
                                 engine::MeshUpdateFlags::DontRecalculateBounds);
  SetVerticesDirty();
}

void GameViewNumberMesh::Update() {
  if (verticesDirty_) {
    Upload();
    verticesDirty_ = false;
  }
}

// Expects a level from 0 to 1 and gives each size group an equal band of it, the largest sizes
// first. With four groups, level 0.6 gives c = 2 and d = 0.4: the two largest groups are opaque,
// the third has alpha 0.4 and the smallest is hidden.
void GameViewNumberMesh::UpdateNumberAlpha(float detailLevel) {
  if (!mesh_) return;
  const int n = static_cast<int>(sizeLevels_.size());
  const float step = n == 0 ? 1.0f : 1.0f / static_cast<float>(n);
  int c = 0;
  float d = 0;
  for (int j = 0; j < n; ++j) {
    const float a = step * static_cast<float>(j), b = step * static_cast<float>(j + 1);
    // A level on a band's boundary fails both strict comparisons of the last branch and would
    // leave c at 0, hiding all unfilled numbers; these two tests catch it. At level 1 the second
    // one sets c to n, which shows every group.
    if (Approximately(detailLevel, a)) {
      c = j;
      d = 0;
    } else if (Approximately(detailLevel, b)) {
      c = j + 1;
      d = 0;
    } else if (a < detailLevel && detailLevel < b) {
      c = j;
      d = (detailLevel - a) / step;
    }
  }
  // The map runs from the smallest size to the largest, while the bands count from the largest,
  // hence the index that falls.
  int index = n - 1;
  for (auto& [key, numbers] : sizeLevels_) {
    const float alpha = index < c ? 1.0f : (index > c ? 0.0f : d);
    for (NumberData* number : numbers) number->currentAlpha(alpha);
    --index;
  }
  Upload();
}

// Returns the lowest detail level at which UpdateNumberAlpha shows the group of this size fully.
// With four groups the smallest size gives 1, the next 0.75 and the largest 0.25. A size that
// matches no key gives 0, and an empty mesh gives 1.
float GameViewNumberMesh::GetNormalizedLevel(float fontSize) const {
  const float key = std::clamp(fontSize, static_cast<float>(minFontSize), static_cast<float>(maxFontSize));
  const int count = static_cast<int>(sizeLevels_.size());
  if (count == 0) return 1;
  int p = 0;
  bool found = false;
  for (const auto& [k, numbers] : sizeLevels_) {
    if (static_cast<float>(k) == key) {
      found = true;
      break;
    }
    ++p;
  }
  if (!found) p = count;
  return std::clamp(1.0f - static_cast<float>(p) / static_cast<float>(count), 0.0f, 1.0f);
}

}  // namespace game
