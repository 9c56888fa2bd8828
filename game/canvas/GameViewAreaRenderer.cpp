/*
 * Draws a picture's regions as one mesh with a quad for each region and shows fills, highlights
 * and reveals by rewriting vertex data. Init runs a LoadTask that finds the boxes and builds the
 * quads on workers, and takes over its results only when it finished. After that, a change goes
 * from an Area record through UpdateArea into that quad's vertices, and Update uploads them
 * together once a frame; LateUpdate keeps the material's screen bounds current. Running animations
 * point into areaRecords_, so the two must be replaced or emptied together.
 */
#include "game/canvas/GameViewAreaRenderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/BenchmarkService.h"
#include "core/Framework.h"
#include "core/placeholders/Services.h"
#include "game/canvas/CanvasShaders.h"
#include "game/highlight/HighlightTextureService.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"
#include "platform/engine/Device.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

using engine::Vector2;

// The boxes and quads of one Init, built on workers; the stop flag is set and
// read on the main thread between the steps.
class GameViewAreaRenderer::LoadTask {
 public:
  // Inputs, filled in by Init before Run starts; the worker steps read them without a lock, so
  // they must not change afterwards.
  ModelAreas areas;
  core::ImageRenderSpecific renderSpecific;
  Vector2 rendererSize;
  std::shared_ptr<data::NativePixelArray> pixels;
  std::optional<std::vector<core::BBox>> loaded;
  bool stop = false;
  AreaRendererLoadState result = AreaRendererLoadState::Loading;

  // Results of the steps. Workers write to them only while Run is waiting, and Init moves them out
  // after Run has finished.
  std::vector<BBox> boxes;
  std::vector<engine::AreaVertex> vertices;
  std::vector<int> indices;
  std::map<int32_t, Area> records;
  std::shared_ptr<engine::Mesh> mesh;

  // Only raises the flag: a worker step already running goes on to its end, and Run notices the
  // stop at its next check.
  void Stop() { stop = true; }

  // The self parameter lives in the coroutine's frame and in the worker lambdas, so the task
  // outlives a Clear or a destructor that drops loadTask_ while a step still runs.
  engine::Task<AreaRendererLoadState> Run(std::shared_ptr<LoadTask> self) {
    try {
      // A given list replaces the scan even when it is empty; the result is then a mesh without
      // quads.
      if (loaded) {
        engine::Log("using loaded boxes");
        for (const auto& b : *loaded) boxes.push_back(BBox::From(b));
      } else {
        const int w = static_cast<int>(renderSpecific.stencilSize[0]);
        const int h = static_cast<int>(renderSpecific.stencilSize[1]);
        // Tasks are named before they are awaited: GCC 12 may destroy a temporary of a co_await twice.
        auto scan = engine::RunOnWorker([self, w, h] {
          core::BenchmarkService::StartTiming("Get stencil Box");
          // Missing pixels are scanned as an empty array, which gives no boxes and no error.
          auto found = GenBBoxes(self->pixels ? *self->pixels : data::NativePixelArray{}, w, h);
          core::BenchmarkService::EndTiming("Get stencil Box");
          return found;
        });
        boxes = co_await scan;
      }
      if (stop) {
        engine::Log("AreaRenderer Load Stopped");
        co_return result = AreaRendererLoadState::Stopped;
      }
      auto quads = engine::RunOnWorker([self] { self->GenQuads(); });
      co_await quads;
      mesh = std::make_shared<engine::Mesh>();
      mesh->name = "areas";
      // Only sizes the buffer and sets its layout; the vertex contents follow with UpdateVertices
      // at the end of Init.
      mesh->SetVertexBufferParams(static_cast<int>(vertices.size()), engine::AreaVertex::Layout());
      mesh->SetIndices(indices);
      mesh->SetSubMesh(0, static_cast<int>(indices.size()), meshUpdateFlags);
      // Checked again because Stop may have come while the quads were being built; the mesh is
      // dropped so that a stopped task offers none.
      if (stop) {
        engine::Log("AreaRenderer Load Stopped");
        mesh.reset();
        co_return result = AreaRendererLoadState::Stopped;
      }
      co_return result = AreaRendererLoadState::Finished;
    } catch (const std::exception& e) {
      // An error becomes a state instead of leaving Run, so Init has a single result to test.
      engine::LogError(std::string("AreaRenderer Load Failed Due To Error: ") + e.what());
      engine::LogError(engine::StackTraceOf(e));
      mesh.reset();
      co_return result = AreaRendererLoadState::Failed;
    }
  }

 private:
  // A region point (x, y from the top) in renderer units (y up).
  Vector2 TranslatePoint(Vector2 p, float w, float h) const {
    // With a 100 × 200 stencil and a 1000 × 2000 renderer, the point (25, 50) becomes (250, 1500).
    return {p.x / w * rendererSize.x, rendererSize.y * (1 - p.y / h)};
  }

  void GenQuads() {
    const float w = renderSpecific.stencilSize[0], h = renderSpecific.stencilSize[1];
    // Written as !(w > 0) so that NaN is refused as well as zero; TranslatePoint divides by both
    // sizes.
    if (!(w > 0) || !(h > 0)) throw std::runtime_error("the picture's canvas kind has no stencil size");
    for (const BBox& box : boxes) {
      auto it = areas.find(box.areaId);
      // A box without an area or a plan gets no quad and no record, so Find returns null for it
      // later.
      if (it == areas.end() || !it->second || !it->second->plan) continue;
      // Tested before a record is added, so exactly kMaxAreas are allowed; one more fails the
      // whole load.
      if (static_cast<int>(records.size()) >= kMaxAreas)
        throw std::runtime_error("a picture has at most " + std::to_string(kMaxAreas) + " drawable areas");
      const data::Area& model = *it->second;
      Area record;
      record.firstVertex = static_cast<int>(vertices.size());
      record.box = box;
      const engine::Color plan = model.plan->fillColor;
      // Green and blue are the two channels GenBBoxes reads the id from; the shader compares them
      // with the stencil image.
      const Vector2 key{model.stencilColor.g, model.stencilColor.b};
      const Vector2 centre = TranslatePoint(box.center(), w, h);
      // The corner order has to fit the index pattern below, which makes two triangles sharing the
      // diagonal from top left to bottom right. For firstVertex 4 the indices are 4, 5, 6, 6, 7,
      // 4.
      for (Vector2 corner : {box.TopLeft(), box.BottomLeft(), box.BottomRight(), box.TopRight()}) {
        engine::AreaVertex v;
        const Vector2 p = TranslatePoint(corner, w, h);
        v.position = {p.x, p.y, 0};
        v.stateFlags = {0, 0, 0};
        v.color = engine::Vector4(plan);
        // The uv covers the whole renderer, not the single quad, because the stencil and fill
        // textures cover the whole page.
        v.uv0 = {p.x / rendererSize.x, p.y / rendererSize.y};
        v.stencilKey = key;
        v.fillCenter = centre;
        v.reveal = {0, 0};
        vertices.push_back(v);
      }
      // One past the last vertex: loops over a record run from firstVertex up to, but not
      // including, endVertex.
      record.endVertex = static_cast<int>(vertices.size());
      const int k = record.firstVertex;
      for (int i : {0, 1, 2, 2, 3, 0}) indices.push_back(k + i);
      records[it->first] = record;
    }
  }
};

GameViewAreaRenderer::GameViewAreaRenderer() : alive_(std::make_shared<bool>(true)) {}

// The flag is shared with any Init still waiting, which reads its own copy of the pointer and so
// learns that this object is gone without touching it.
GameViewAreaRenderer::~GameViewAreaRenderer() {
  *alive_ = false;
  if (loadTask_) loadTask_->Stop();
}

void GameViewAreaRenderer::Awake() {
  Graphic::Awake();
  // Must come before UpdateMaterial, which creates materials by these shaders' names.
  RegisterCanvasShaders();
  raycastTarget = false;
}

// Finds the bounding box of every region id in two passes: the first finds the largest id, the
// second fills a table indexed by id. The id is green × 256 + blue, so green 1 and blue 44 make
// 300, and the table never exceeds 65536 entries.
std::vector<BBox> GameViewAreaRenderer::GenBBoxes(const data::NativePixelArray& pixels, int width, int height) {
  // Takes the smaller of the stated size and the bytes present, so a short array is scanned as far
  // as it goes; negative sizes count as zero.
  const size_t count = std::min(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), pixels.bytes.size() / 4);
  const uint8_t* p = pixels.bytes.data();
  int largest = 0;
  for (size_t i = 0; i < count; ++i) largest = std::max(largest, p[4 * i + 1] * 256 + p[4 * i + 2]);
  std::vector<BBox> boxes(static_cast<size_t>(largest) + 1);
  for (int id = 0; id <= largest; ++id) boxes[static_cast<size_t>(id)].areaId = id;
  for (int i = 0; i < height; ++i) {
    for (int j = 0; j < width; ++j) {
      const size_t index = static_cast<size_t>(i) * width + j;
      if (index >= count) break;
      BBox& b = boxes[static_cast<size_t>(p[4 * index + 1] * 256 + p[4 * index + 2])];
      ++b.pixelCount;
      b.minX = std::min(b.minX, j);
      b.maxX = std::max(b.maxX, j);
      b.minY = std::min(b.minY, i);
      b.maxY = std::max(b.maxY, i);
    }
  }
  std::vector<BBox> kept;
  // Ids without pixels are gaps in the table, and id 0 is not treated as an area.
  for (const BBox& b : boxes)
    if (b.pixelCount > 0 && b.areaId > 0) kept.push_back(b);
  // This order becomes the order of the quads in the mesh. The stable sort keeps equal rates in
  // ascending id order, so the same picture gives the same mesh each time.
  std::stable_sort(kept.begin(), kept.end(), [](const BBox& a, const BBox& b) { return a.unfillRate() < b.unfillRate(); });
  return kept;
}

// Empties the array itself before dropping the pointer, so the memory is freed even if others
// still share it; they then see an empty array.
void GameViewAreaRenderer::Release(std::shared_ptr<data::NativePixelArray>& pixels) {
  if (pixels) {
    pixels->bytes.clear();
    pixels->bytes.shrink_to_fit();
    pixels->width = pixels->height = 0;
  }
  pixels.reset();
}

engine::Task<> GameViewAreaRenderer::Init(ModelAreas areas, core::ImageRenderSpecific renderSpecific,
                                          Vector2 rendererSize, std::shared_ptr<engine::Texture> stencilTexture,
                                          std::shared_ptr<engine::Texture> filledTexture,
                                          std::shared_ptr<engine::Texture> gridTexture,
                                          std::shared_ptr<data::NativePixelArray> stencilColors,
                                          std::optional<std::vector<core::BBox>> loadedBBoxes) {
  // An older load that is still running ends as Stopped and its Init throws, instead of
  // overwriting the newer picture.
  if (loadTask_) loadTask_->Stop();
  auto task = std::make_shared<LoadTask>();
  task->areas = std::move(areas);
  task->renderSpecific = renderSpecific;
  task->rendererSize = rendererSize;
  task->pixels = stencilColors;
  task->loaded = std::move(loadedBBoxes);
  loadTask_ = task;
  // Copied to a local because this object may be destroyed during the co_await; no member may be
  // read after it until the flag has been tested.
  const std::shared_ptr<bool> alive = alive_;
  auto run = task->Run(task);
  const AreaRendererLoadState result = co_await run;
  if (!*alive || result != AreaRendererLoadState::Finished) {
    Release(stencilColors);
    throw GameViewAreaRendererException("GameViewAreaRenderer Init Failed");
  }
  // Nothing drawn is replaced before this point, so a failed load leaves the previous records,
  // vertices and mesh in place.
  areaRecords_ = std::move(task->records);
  vertices_ = std::move(task->vertices);
  mesh_ = task->mesh;
  renderSpecific_ = renderSpecific;
  rendererSize_ = rendererSize;
  rectTransform().sizeDelta = rendererSize;

  stencilTexture_ = std::move(stencilTexture);
  filledTexture_ = std::move(filledTexture);
  gridTexture_ = std::move(gridTexture);
  if (stencilTexture_) {
    // Point filtering is needed because texels hold ids, not colours: blending regions 10 and 20
    // could produce 15, a different region.
    stencilTexture_->wrapMode = engine::TextureWrapMode::Clamp;
    stencilTexture_->filterMode = engine::FilterMode::Point;
  }
  if (filledTexture_) filledTexture_->filterMode = engine::FilterMode::Bilinear;
  if (gridTexture_) gridTexture_->filterMode = engine::FilterMode::Trilinear;

  stencilColors_ = std::move(stencilColors);
  // The old entries point into the replaced records. There is no co_await in between, so Update
  // cannot run on them.
  animations_.clear();
  auto* highlight = dynamic_cast<HighlightTextureService*>(core::Framework::GetService<core::HighlightTextureService>());
  gridScale_ = highlight ? highlight->GetGetCurrentHighlightScale() : 100.0f;
  gridRatio_ = rendererSize.y != 0 ? rendererSize.x / rendererSize.y : 1.0f;
  UpdateMaterial();
  UpdateVertices();
}

engine::Material GameViewAreaRenderer::materialForRendering() const {
  if (!currentMaterial_) return Graphic::materialForRendering();
  return *currentMaterial_;
}

void GameViewAreaRenderer::UpdateMaterial() {
  // A reference to the member, so a material created below is kept and reused by later calls.
  auto& chosen = filledTexture_ ? texturedMaterial : normalMaterial;
  if (!chosen)
    chosen = std::make_shared<engine::Material>(filledTexture_ ? shaders::kAreaTextured : shaders::kAreaPlain);
  chosen->SetTexture("_StencilTex", stencilTexture_);
  chosen->SetTexture("_FilledTex", filledTexture_);
  chosen->SetTexture("_GridTex", gridTexture_);
  chosen->SetFloat("_RendererWidth", rendererSize_.x);
  chosen->SetFloat("_RendererHeight", rendererSize_.y);
  chosen->SetFloat("GridScale", gridScale_);
  chosen->SetFloat("GridRatio", gridRatio_);
  currentMaterial_ = chosen;
  SetMaterialDirty();
}

// Zooming and panning move the renderer on screen, so its corners are passed on every frame;
// AreaProgram derives the number of grid tiles from them.
void GameViewAreaRenderer::LateUpdate() {
  if (!currentMaterial_) return;
  const engine::RectTransform& rect = rectTransform();
  const engine::Vector3 lo = rect.TransformPoint({0, 0, 0});
  const engine::Vector3 hi = rect.TransformPoint({rendererSize_.x, rendererSize_.y, 0});
  currentMaterial_->SetVector("screenMin", {lo.x, lo.y, 0, 0});
  currentMaterial_->SetVector("screenMax", {hi.x, hi.y, 0, 0});
  currentMaterial_->SetFloat("screenHeight", static_cast<float>(engine::Device::Get().screenHeight));
  SetMaterialDirty();
}

// Must follow every change to a record, or the screen keeps the old state. It only marks the
// vertices dirty, so many changes in one frame share one upload.
void GameViewAreaRenderer::UpdateArea(Area& r) {
  const float z = (r.filled > 0 || r.highlighted >= 1) ? 1.0f : 0.0f;
  for (int i = r.firstVertex; i < r.endVertex; ++i) {
    engine::AreaVertex& v = vertices_[static_cast<size_t>(i)];
    v.reveal = {r.radiusSquared, r.revealAlpha};
    v.stateFlags = {static_cast<float>(r.filled), static_cast<float>(r.animating), static_cast<float>(r.highlighted)};
    v.position.z = z;
  }
  verticesDirty_ = true;
}

// Does nothing before the first finished Init and after Clear, when there is no mesh.
void GameViewAreaRenderer::UpdateVertices() {
  if (!mesh_) return;
  mesh_->SetVertexBufferData(std::span<const engine::AreaVertex>(vertices_), meshUpdateFlags);
  SetVerticesDirty();
}

void GameViewAreaRenderer::UpdateCenter(Area& r, Vector2 centre) {
  for (int i = r.firstVertex; i < r.endVertex; ++i) vertices_[static_cast<size_t>(i)].fillCenter = centre;
  verticesDirty_ = true;
}

// Returns the squared radius of a circle that surely covers the quad: the distance to the farthest
// corner plus 50 units. A farthest corner 30 across and 40 up is 50 away, which gives 100 and the
// result 10000.
float GameViewAreaRenderer::MaxRadius(const Area& r, Vector2 centre) const {
  float largest = 0;
  for (int i = r.firstVertex; i < r.endVertex; ++i) {
    const engine::Vector3 p = vertices_[static_cast<size_t>(i)].position;
    largest = std::max(largest, std::hypot(p.x - centre.x, p.y - centre.y));
  }
  const float d = largest + 50;
  return d * d;
}

// Null is a normal answer, for an area without info or without a quad, so callers must test it.
GameViewAreaRenderer::Area* GameViewAreaRenderer::Find(const data::Area& area) {
  if (!area.info) return nullptr;
  auto it = areaRecords_.find(area.info->index);  // the picture's areas are keyed by their id
  return it == areaRecords_.end() ? nullptr : &it->second;
}

bool GameViewAreaRenderer::EnableSplatterEffect() const {
  return !core::Framework::runningOnLowEndHardware() && splatterEnabled_;
}

void GameViewAreaRenderer::FillArea(const data::Area& area, bool withAnimation, Vector2 fillPosInRenderer) {
  Area* r = Find(area);
  if (!r) return;  // an area without a quad
  r->filled = 1;
  const bool reveal = withAnimation && EnableSplatterEffect();
  // A radius of zero does not hide a fill without a reveal: with animating 0 the shader paints the
  // whole fill and ignores the circle.
  r->radiusSquared = 0;
  r->revealAlpha = 0;
  r->animating = reveal ? 1 : 0;
  if (reveal) {
    animations_.push_back({r, 0, MaxRadius(*r, fillPosInRenderer), 0});
    UpdateCenter(*r, fillPosInRenderer);
  }
  UpdateArea(*r);
}

// On an area that is filled and at rest the highlight stays invisible, since the shader returns
// the fill before it looks at the pattern.
void GameViewAreaRenderer::HighlightArea(const data::Area& area, bool flag) {
  Area* r = Find(area);
  if (!r) return;
  r->highlighted = flag ? 1 : 0;
  UpdateArea(*r);
}

// Speed in renderer units per second, rising with the cube of time from 250 to 30000 at 0.6 s and
// constant from then on. At 0.3 s, t is 0.5 and the speed is 250 + 29750 × 0.125 = 3968.75.
float GameViewAreaRenderer::CalculateSpeed(float elapsed) {
  const float t = std::min(std::max(elapsed, 0.0f), 0.6f) / 0.6f;
  return 250.0f + 29750.0f * t * t * t;
}

void GameViewAreaRenderer::Update() {
  const float dt = static_cast<float>(engine::GameTime().deltaTime);
  for (AnimationData& a : animations_) {
    a.elapsed += dt;
    a.radius += CalculateSpeed(a.elapsed) * dt;
    a.area->radiusSquared = a.radius * a.radius;
    // Fully opaque after a sixth of a second; at 0.1 s the alpha is 0.6.
    a.area->revealAlpha = std::min(std::max(a.elapsed * 6.0f, 0.0f), 1.0f);
    // Ends only when the circle covers the quad and the fade is complete. The exact comparison
    // works because the clamp returns exactly 1.
    if (a.radius * a.radius >= a.targetRadiusSquared && a.area->revealAlpha == 1.0f) a.area->animating = 0;
    UpdateArea(*a.area);
  }
  // Done after the loop, because erasing inside it would invalidate its iterator, and after
  // UpdateArea, so the final state has reached the vertices.
  std::erase_if(animations_, [](const AnimationData& a) { return a.finished(); });
  if (verticesDirty_) {
    UpdateVertices();
    verticesDirty_ = false;
  }
}

// Also clears highlights and leaves the upload to the next Update, whereas ForceComplete keeps
// highlights and uploads at once.
void GameViewAreaRenderer::AllFillImmediately() {
  for (auto& [id, r] : areaRecords_) {
    r.filled = 1;
    r.highlighted = 0;
    r.animating = 0;
    UpdateArea(r);
  }
  animations_.clear();
}

void GameViewAreaRenderer::ForceComplete() {
  for (auto& [id, r] : areaRecords_) {
    r.filled = 1;
    r.animating = 0;
    UpdateArea(r);
  }
  // Dropped so that the next Update does not go on moving circles in areas that are already
  // complete.
  animations_.clear();
  UpdateVertices();
}

void GameViewAreaRenderer::ResetFillArea() {
  for (auto& [id, r] : areaRecords_) {
    r.filled = 0;
    r.highlighted = 0;
    UpdateArea(r);
  }
}

// Shows areas in mid-reveal with their whole fill at once. The entries are not removed here, so
// EnableAnimation can bring the circle back for those still in the list.
void GameViewAreaRenderer::DisableAnimation() {
  for (AnimationData& a : animations_) {
    a.area->animating = 0;
    UpdateArea(*a.area);
  }
  UpdateVertices();
}

void GameViewAreaRenderer::EnableAnimation() {
  for (AnimationData& a : animations_) {
    a.area->animating = 1;
    UpdateArea(*a.area);
  }
  UpdateVertices();
}

void GameViewAreaRenderer::Clear() {
  try {
    if (loadTask_) {
      // The pixels are released here only after a finished load. During a running one the worker
      // may still read them, and the stopped Init releases them itself.
      if (loadTask_->result == AreaRendererLoadState::Finished) {
        engine::Log("Dispose color datas !!!");
        Release(stencilColors_);
      }
      // Dropping the pointer alone would not end the load, because Run holds its own reference.
      loadTask_->Stop();
      loadTask_.reset();
    }
    if (mesh_) mesh_->Clear();
    mesh_.reset();
    animations_.clear();
    vertices_.clear();
    areaRecords_.clear();
    verticesDirty_ = false;
    SetAllDirty();
  } catch (const std::exception& e) {
    engine::LogError(std::string("Game area dispose Failed Due To Error: ") + e.what());
  }
}

// Returns all zeros when there is no answer: before a load has finished, after Clear, or for an
// index outside the array. GenBBoxes does not count that id as an area either.
engine::Color32 GameViewAreaRenderer::GetStencilColor(int x, int y) const {
  if (!stencilColors_ || !stencilTexture_) return {0, 0, 0, 0};
  const int64_t w = stencilTexture_->width(), h = stencilTexture_->height();
  const int64_t index = static_cast<int64_t>(x) + w * (h - y);
  if (index < 0 || index >= static_cast<int64_t>(stencilColors_->bytes.size() / 4)) return {0, 0, 0, 0};
  const uint8_t* p = stencilColors_->bytes.data() + index * 4;
  return {p[0], p[1], p[2], p[3]};
}

Vector2 GameViewAreaRenderer::stencilSize() const {
  if (!stencilTexture_) return {0, 0};
  return {static_cast<float>(stencilTexture_->width()), static_cast<float>(stencilTexture_->height())};
}

}  // namespace game
