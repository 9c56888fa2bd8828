// The colouring canvas of the 306-area grid picture on a 1080 x 1920 screen:
// one frame (areas, outline and numbers) zoomed out and zoomed in with the
// sharp tile, all filled and half filled, beside a memset of the frame; and
// the time from the package's bytes to a canvas ready to draw, beside the bare
// unzip, WebP decodes and PDF render of the same files.

#include <benchmark/benchmark.h>
#include <webp/decode.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Framework.h"
#include "core/ServiceProvider.h"
#include "core/Utils.h"
#include "data/GamePlayModel.h"
#include "data/package/ZipReader.h"
#include "data/records/PlanArea.h"
#include "data/resources/ResourceService.h"
#include "data/resources/TexturePrestoreService.h"
#include "game/canvas/CanvasShaders.h"
#include "game/canvas/GameViewAreaRenderer.h"
#include "game/canvas/GameViewNumberMesh.h"
#include "game/canvas/GameViewTextureManager.h"
#include "game/canvas/GameViewTiledOutlineRenderer.h"
#include "game/highlight/HighlightTextureService.h"
#include "net/records/DetailJson.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/graphics/Graphics.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/InterfaceRenderer.h"
#include "platform/plugin/PdfDocument.h"
#include "ui/MaterialResourceLoader.h"

namespace {

namespace fs = std::filesystem;
constexpr float kRenderer = 1000;  // canvas units of the picture's side

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The bench package in memory, with its password and the folder it is unpacked to. Members are
// initialised in the order they are declared, so `id` has to stay first: the others are built from
// it.
struct GridPackage {
  std::string id = "7b3f1c2e-5a94-4d1b-8e6f-2c9a0d4e7f31";
  std::string bytes = ReadAll(fs::path(BRINDLEMERE_CONTENT_OUT) / "extra/packages" / (id + ".zip"));
  // The MD5 of the id followed by the key file's text. Line ends at the end of that file are
  // dropped, since a single extra newline would change the whole hash.
  std::string password = [this] {
    std::string suffix = ReadAll(BRINDLEMERE_ZIP_KEY_FILE);
    while (!suffix.empty() && (suffix.back() == '\n' || suffix.back() == '\r')) suffix.pop_back();
    return core::Utils::ToMD5String(id + suffix);
  }();
  // One fixed folder for all benchmarks here; each extraction writes to the same paths.
  fs::path folder = fs::temp_directory_path() / "brindlemere-bench-canvas";
  std::string File(const std::string& suffix) const { return (folder / (id + suffix)).string(); }
};

// Built on the first call and kept, so the package is read from disk once.
const GridPackage& Package() {
  static GridPackage package;
  return package;
}

// The picture's plans and areas, as the game builds them from detail.json.
struct Areas {
  data::LevelProgressExtendable progress;
  // Held by pointer so that a plan's address, stored in its areas, stays good while the vector
  // grows.
  std::vector<std::unique_ptr<data::Plan>> plans;
  std::map<int32_t, std::unique_ptr<data::Area>> areas;

  explicit Areas(const fs::path& folder) {
    data::GamePlayModel::ParseMetadata(*net::DetailJson::Read(ReadAll(folder / "detail.json")), progress);
    for (const auto& info : *progress.areas) areas[info->index] = std::make_unique<data::Area>(info);
    // The areas have to exist before this loop, which links each one to its plan; at() throws if a
    // plan names an index that has no area.
    for (const auto& planInfo : *progress.plans) {
      plans.push_back(std::make_unique<data::Plan>(planInfo));
      for (int32_t id : *planInfo->indices) areas.at(id)->plan = plans.back().get();
    }
  }
  // Hands out plain pointers into `areas`, valid only while this object lives.
  game::ModelAreas Model() const {
    game::ModelAreas out;
    for (const auto& [id, a] : areas) out[id] = a.get();
    return out;
  }
};

// The canvas as the game page hosts it: areas, outline and numbers under a zoomable content rectangle.
struct Canvas {
  // The first member, so the engine is up before the constructor's body uses it, and it is
  // destroyed after the textures and the picture.
  engine::HeadlessPlayer player{[] {
    engine::PlayerOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    return o;
  }()};
  game::HighlightTextureService* highlight = nullptr;
  engine::RectTransform* content = nullptr;
  game::GameViewAreaRenderer* areas = nullptr;
  game::GameViewTiledOutlineRenderer* outline = nullptr;
  game::GameViewNumberMesh* numbers = nullptr;
  std::unique_ptr<game::GameViewTextureManager> textures;
  std::unique_ptr<Areas> picture;

  Canvas() {
    data::TexturePrestoreService::RegisterTextureResources();
    ui::RegisterMaterialLoader();
    game::RegisterCanvasShaders();
    core::Framework::SetServiceProvider(std::make_unique<core::ServiceProvider>());
    core::Framework::serviceProvider()->RegisterService(std::make_unique<data::ResourceService>()).Forget();
    auto owned = std::make_unique<game::HighlightTextureService>();
    // Taken before the move below, which leaves `owned` empty; the provider then owns the service
    // and this pointer only borrows it.
    highlight = owned.get();
    core::Framework::serviceProvider()->RegisterService<core::HighlightTextureService>(std::move(owned)).Forget();
    highlight->Init(2);
    engine::InterfaceRenderer::Current().clearColor = engine::Color::white();
    auto& root = player.scene().Create("Canvas");
    root.AddComponent<engine::Canvas>();
    auto& c = root.CreateChild("Content");
    content = &c.AddComponent<engine::RectTransform>();
    areas = &Place(c.CreateChild("Areas")).AddComponent<game::GameViewAreaRenderer>();
    auto& o = Place(c.CreateChild("Outline"));
    outline = &o.AddComponent<game::GameViewTiledOutlineRenderer>();
    outline->image = &o.AddComponent<engine::RawImage>();
    numbers = &Place(c.CreateChild("Numbers")).AddComponent<game::GameViewNumberMesh>();
    player.Step();
  }
  ~Canvas() {
    Close();
    player.StepFrames(2);
    core::Framework::SetServiceProvider(nullptr);
  }
  // With the pivot at (0, 0), moving the 1000-unit square by -500 on both axes makes it run from
  // -500 to 500 around its anchor.
  static engine::SceneObject& Place(engine::SceneObject& object) {
    auto& rect = object.AddComponent<engine::RectTransform>();
    rect.pivot = {0, 0};
    rect.sizeDelta = {kRenderer, kRenderer};
    rect.SetAnchoredPosition({-kRenderer / 2, -kRenderer / 2});
    return object;
  }
  template <class T>
  void Wait(const engine::Task<T>& task) {
    while (!task.IsDone()) player.Step();  // worker steps run in real time, frames as fast as they can
    task.Result();
  }
  // The renderers were given pointers to the areas and textures, so they let go of them before
  // either is destroyed. `textures` is null until the first Open.
  void Close() {
    areas->Clear();
    numbers->Reset();
    outline->Dispose();
    if (textures) textures->Dispose();
    textures.reset();
    picture.reset();
  }

  // From the package's bytes to a canvas ready to draw: the unzip, then the
  // region and coloured images beside the outline's base render, then the
  // boxes, quads and numbers.
  void Open(const GridPackage& p) {
    // Comes first because everything below reads the unpacked files, beginning with detail.json on
    // the next line.
    data::ZipReader::ExtractToFolder(p.bytes, p.folder.string(), p.password);
    picture = std::make_unique<Areas>(p.folder);
    const auto specific = core::ImageRenderSpecific::BuildByStringType("normal");
    textures = std::make_unique<game::GameViewTextureManager>();
    auto loads = textures->Init(specific, std::nullopt, p.File("_region"), p.File("_colored"),
                                highlight->GetCurrentHighlightTexture(), true);
    auto base = outline->Init(p.File("_origin"), nullptr, specific, {kRenderer, kRenderer});
    // Only the textures are waited for here, as the quads need the stencil, filled and grid ones.
    // The outline's base was started above and can go on rendering during the work below; it is
    // waited for last.
    Wait(loads);
    auto boxes = core::Utils::ParseBBoxes(ReadAll(p.folder / "b"));
    auto quads = areas->Init(picture->Model(), specific, {kRenderer, kRenderer}, textures->GetTexture("stencil"),
                             textures->GetTexture("filled"), textures->GetTexture("grid"), textures->GetData("stencil"),
                             boxes);
    // Started before the quads are waited for, so the two can overlap.
    auto digits = numbers->GenerateNumbers(picture->Model(), {2048, 2048}, {kRenderer, kRenderer});
    Wait(quads);
    Wait(digits);
    Wait(base);
    numbers->UpdateNumberAlpha(1);
    player.Step();
  }
  // Fills every area, or with `half` those at even places in index order, and highlights the rest:
  // k runs 0, 1, 2 and so on, so the 306 areas split into 153 filled and 153 highlighted.
  void Fill(bool half) {
    areas->ResetFillArea();
    int k = 0;
    for (const auto& [id, a] : picture->areas) {
      if (!half || k++ % 2 == 0) {
        a->filled(true);
        areas->FillArea(*a, false, {});
      } else {
        areas->HighlightArea(*a, true);
      }
    }
    player.Step();
  }
  // The scale is applied and one frame stepped before the outline is asked to reload for it.
  void Zoom(float scale) {
    content->localScale = {scale, scale, 1};
    player.Step();
    outline->ReloadOutlineTexture(scale, {0, 0});
    // Above zoom 1, frames are stepped until the material has its sharp tile, so that loading it
    // does not fall into the timed frames.
    if (scale > 1)
      while (!outline->material()->GetTexture("_OutlineRectTex")) player.Step();
  }
};

// The first benchmark to ask pays for the opening, before its timed loop starts. All callers share
// this one canvas, so whatever state one leaves behind is what the next one finds.
Canvas& TheCanvas() {
  static Canvas* canvas = [] {
    auto* c = new Canvas();  // kept for the run: the engine's statics outlive a static object's destructor
    c->Open(Package());
    return c;
  }();
  return *canvas;
}

void BM_CanvasFrame1080x1920(benchmark::State& state) {
  Canvas& canvas = TheCanvas();
  // The first argument is the zoom and the second chooses the half fill. Both are set up before
  // the loop, which times drawing alone.
  const float zoom = static_cast<float>(state.range(0));
  canvas.Fill(state.range(1) == 1);
  canvas.Zoom(zoom);
  for (auto _ : state) {
    engine::InterfaceRenderer::Current().DrawScreenNow();
    engine::Graphics::Flush();
    benchmark::ClobberMemory();
  }
  // The canvas is shared, so the zoom is put back for the benchmarks that follow.
  canvas.Zoom(1);
  state.SetLabel(std::string("zoom ") + std::to_string(state.range(0)) + (state.range(1) ? ", half filled" : ", all filled"));
}
// Zoom 1 and 4; all filled (0) or half filled and half highlighted (1).
BENCHMARK(BM_CanvasFrame1080x1920)
    ->Args({1, 0})->Args({1, 1})->Args({4, 0})->Args({4, 1})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CanvasMemsetFrame1080x1920(benchmark::State& state) {
  // 2,073,600 pixels, as many as the canvas benchmark's screen has, so the two times can be set
  // side by side.
  std::vector<engine::Color32> frame(1080 * 1920);
  for (auto _ : state) {
    std::memset(static_cast<void*>(frame.data()), static_cast<int>(state.iterations() & 0xFF),
                frame.size() * sizeof(engine::Color32));
    // Makes the compiler treat the written memory as read, so it cannot drop the memset.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CanvasMemsetFrame1080x1920)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PackageToCanvas(benchmark::State& state) {
  Canvas& canvas = TheCanvas();
  for (auto _ : state) {
    // Inside the timed loop, so each round also counts letting go of the picture before it.
    canvas.Close();
    canvas.Open(Package());
  }
}
BENCHMARK(BM_PackageToCanvas)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The steps of the above one at a time: the canvas textures, the outline's base, the boxes, quads and numbers.
void BM_PackageToCanvasSteps(benchmark::State& state) {
  Canvas& canvas = TheCanvas();
  const GridPackage& p = Package();
  const auto specific = core::ImageRenderSpecific::BuildByStringType("normal");
  for (auto _ : state) {
    canvas.Close();
    // TheCanvas has already unpacked the package, so the files are there and the unzip is not part
    // of these figures. Reading the areas falls before t0 and so into none of the three counters.
    canvas.picture = std::make_unique<Areas>(p.folder);
    canvas.textures = std::make_unique<game::GameViewTextureManager>();
    const auto t0 = std::chrono::steady_clock::now();
    // Each step is finished before the next one starts, unlike in Open where they overlap, so the
    // three times need not add up to the time of a whole opening.
    canvas.Wait(canvas.textures->Init(specific, std::nullopt, p.File("_region"), p.File("_colored"),
                                      canvas.highlight->GetCurrentHighlightTexture(), true));
    const auto t1 = std::chrono::steady_clock::now();
    canvas.Wait(canvas.outline->Init(p.File("_origin"), nullptr, specific, {kRenderer, kRenderer}));
    const auto t2 = std::chrono::steady_clock::now();
    canvas.Wait(canvas.areas->Init(canvas.picture->Model(), specific, {kRenderer, kRenderer},
                                   canvas.textures->GetTexture("stencil"), canvas.textures->GetTexture("filled"),
                                   canvas.textures->GetTexture("grid"), canvas.textures->GetData("stencil"),
                                   core::Utils::ParseBBoxes(ReadAll(p.folder / "b"))));
    // Waits for the quads first, so the counter for areas and numbers is the sum of the two.
    canvas.Wait(canvas.numbers->GenerateNumbers(canvas.picture->Model(), {2048, 2048}, {kRenderer, kRenderer}));
    const auto t3 = std::chrono::steady_clock::now();
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    // Assigned, not added up: after two rounds the counters hold the times of the second.
    state.counters["textures_ms"] = ms(t0, t1);
    state.counters["outline_ms"] = ms(t1, t2);
    state.counters["areas_numbers_ms"] = ms(t2, t3);
  }
}
BENCHMARK(BM_PackageToCanvasSteps)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// The same files through the bare tools, one step after another, on one thread each.
void BM_BareUnzip(benchmark::State& state) {
  const GridPackage& p = Package();
  // The package is already in memory, so reading the zip from disk is not timed, while writing the
  // unpacked files is.
  for (auto _ : state) data::ZipReader::ExtractToFolder(p.bytes, p.folder.string(), p.password);
}
BENCHMARK(BM_BareUnzip)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BareWebPDecode(benchmark::State& state) {
  const GridPackage& p = Package();
  // Unpacking and reading are done before the loop, so it times only the decoding of two images
  // held in memory.
  data::ZipReader::ExtractToFolder(p.bytes, p.folder.string(), p.password);
  const std::string region = ReadAll(p.File("_region")), coloured = ReadAll(p.File("_colored"));
  for (auto _ : state) {
    for (const std::string* file : {&region, &coloured}) {
      int w = 0, h = 0;
      uint8_t* pixels = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(file->data()), file->size(), &w, &h);
      // Keeps the compiler from discarding a decode whose pixels nobody looks at.
      benchmark::DoNotOptimize(pixels);
      // The decoder allocates a new buffer on each call, and WebPFree is the matching release; its
      // cost is part of the time.
      WebPFree(pixels);
    }
  }
}
BENCHMARK(BM_BareWebPDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BarePdfRender4096(benchmark::State& state) {
  const GridPackage& p = Package();
  data::ZipReader::ExtractToFolder(p.bytes, p.folder.string(), p.password);
  // Opened once outside the loop, so parsing the document at opening is not counted, only
  // rendering it.
  auto pdf = plugin::PdfDocument::Open(p.File("_origin"), nullptr);
  // Renders the full 4096 x 4096 page on each round; the benchmark's argument is the number of
  // bands.
  for (auto _ : state) benchmark::DoNotOptimize(pdf->Render(4096, 4096, 0, 0, 4096, 4096, static_cast<int>(state.range(0))));
}
// One band (the bare render) and one band per worker (as the outline stand-in renders).
BENCHMARK(BM_BarePdfRender4096)->Arg(1)->Arg(plugin::PdfDocument::DefaultBands())->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
