/*
 * Draws the line art in two layers through one material: a base texture of the whole page that
 * Init renders, and a sharper tile of the visible part while the canvas is zoomed in.
 * ReloadOutlineTexture only leaves a request in pendingTask; Update picks it up once the base
 * exists and no tile is rendering, and FillRect renders the tile and puts it in the material. Init
 * has to run first, since it sets the sizes, the address and the material that the rest use. The
 * request and the rendering flag are static and so shared by every instance.
 */
#include "game/canvas/GameViewTiledOutlineRenderer.h"

#include <cmath>

#include "core/Framework.h"
#include "core/GlobalConfig.h"
#include "core/placeholders/ResolutionService.h"
#include "data/images/Url.h"
#include "data/resources/ResourceService.h"
#include "game/canvas/CanvasShaders.h"
#include "game/canvas/GameViewOutlineRenderer.h"
#include "platform/engine/Device.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/RectTransform.h"

namespace game {

namespace {

std::string Pair(float a, float b) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f)", a, b);
  return text;
}


data::ResourceService& Resources() {
  auto* service = core::Framework::GetService<data::ResourceService>();
  if (!service) throw std::runtime_error("there is no resource service to render the outline with");
  return *service;
}

}  // namespace

std::optional<GameViewTiledOutlineRenderer::RenderTask> GameViewTiledOutlineRenderer::pendingTask;
bool GameViewTiledOutlineRenderer::tileRendering = false;

GameViewTiledOutlineRenderer::GameViewTiledOutlineRenderer() : alive_(std::make_shared<bool>(true)) {}

GameViewTiledOutlineRenderer::~GameViewTiledOutlineRenderer() {
  *alive_ = false;
  Dispose();
}

// Worked out at the first call and kept from then on, so Init stores renderSpecific_ before it
// asks. A 1080 pixel wide screen with a tall picture gets 1024, 2048 and a transfer unit of 512.
const GameViewTiledOutlineRenderer::ResolutionParamEntity& GameViewTiledOutlineRenderer::Params() {
  if (params_) return *params_;
  ResolutionParamEntity p;
  const int width = engine::Device::Get().screenWidth;
  const bool tall = renderSpecific_.heightAspectRatio > 1;
  if (width >= 1441) {
    p.tiledBaseResolution = tall ? 1024 : 2048;
    p.fullBaseResolution = tall ? 2048 : 4096;
    p.tileTransferUnitSize = 1024;
  } else if (width >= 720) {
    p.tiledBaseResolution = 1024;
    p.fullBaseResolution = tall ? 2048 : 4096;
    p.tileTransferUnitSize = tall ? 512 : 1024;
  } else {
    p.tiledBaseResolution = 512;
    p.fullBaseResolution = tall ? 1024 : 2048;
    p.tileTransferUnitSize = tall ? 256 : 512;
  }
  auto* resolution = core::Framework::GetService<core::ResolutionService>();
  const std::array<float, 2> canvas = resolution ? resolution->GetCurrentResolution()
                                                 : std::array<float, 2>{float(width), float(engine::Device::Get().screenHeight)};
  // The tile covers a tenth more than the canvas in each direction: a 1080 by 1920 canvas gives
  // 1188 by 2112.
  p.clipViewSize = {canvas[0] * 1.1f, canvas[1] * 1.1f};
  p.CalculateClipViewRect();
  params_ = p;
  return *params_;
}

engine::Task<> GameViewTiledOutlineRenderer::Init(std::string outlineTextureUrl,
                                                  std::shared_ptr<engine::Texture> filldedTexture,
                                                  core::ImageRenderSpecific specific, engine::Vector2 renderSize) {
  RegisterCanvasShaders();
  // Undoes the zero scale that Hide may have left; the rotation Hide sets is undone further down.
  if (auto* own = sceneObject().GetComponent<engine::RectTransform>()) own->localScale = {1, 1, 1};
  auto* resolution = core::Framework::GetService<core::ResolutionService>();
  scaleFactor_ = resolution ? resolution->GetCanvasScaleFactor() : 1.0f;
  renderSize_ = renderSize;
  renderSpecific_ = specific;
  outlineUrl_ = outlineTextureUrl;
  const ResolutionParamEntity& params = Params();

  // The image shows the outline's material from the start, so that until the
  // base is rendered (or when it cannot be) it draws nothing over the areas.
  filledTexture_ = filldedTexture;
  if (image) {
    image->SetTexture(nullptr);
    engine::RectTransform& rect = image->rectTransform();
    if (rect.localEulerAngles().x != 0) rect.localRotation = engine::Quaternion();
    material_ = GameViewOutlineRenderer::MaterialFor(rawMaterial, blendedMateral, filledTexture_);
    material_->SetTexture("_OutlineTex", nullptr);
    material_->SetVector("_RectBorder", {0, 0, 0, 0});
    image->material = material_;
    image->SetMaterialDirty();
  }
  data::PDF pdf;
  const core::GlobalConfig* config = core::Framework::globalConfig();
  // The ratio loses its fraction here, so a ratio of 2 with a base of 2048 asks for 2048 by 4096.
  const int ratio = static_cast<int>(specific.heightAspectRatio);
  if (config && config->shardOpen) {
    pdf.width = params.tiledBaseResolution;
    pdf.height = params.tiledBaseResolution * ratio;
    pdf.mipCount = 1;
  } else {
    pdf.width = params.fullBaseResolution;
    pdf.height = params.fullBaseResolution * ratio;
    pdf.mipCount = 5;
  }
  const std::shared_ptr<bool> alive = alive_;
  const data::Url url(outlineTextureUrl);
  // Named before it is awaited: GCC 12 may destroy a temporary of a co_await twice.
  auto render = Resources().RawLoad(url, pdf);
  std::shared_ptr<engine::Texture> base = co_await render;
  if (!*alive) {
    // The component that would have owned the texture is gone, so it is destroyed here.
    if (base) base->Destroy();
    co_return;
  }
  // If the loader hands back the texture already in use, destroying it would lose the new base
  // too.
  if (outlineTexture_ && outlineTexture_ != base) outlineTexture_->Destroy();
  outlineTexture_ = base;
  outlineTexture_->filterMode = engine::FilterMode::Trilinear;

  const engine::Vector2 clip = params.ClipViewRect();
  // Canvas units times the scale factor give device pixels: 1188 by 2112 at 1.5 makes a tile of
  // 1782 by 3168.
  const int tileW = static_cast<int>(clip.x * scaleFactor_), tileH = static_cast<int>(clip.y * scaleFactor_);
  for (auto& tile : tiles_) {
    // The two tiles are made once and kept for every later picture of the same size.
    if (tile && !tile->IsDestroyed() && tile->width() == tileW && tile->height() == tileH) continue;
    if (tile) tile->Destroy();
    tile = engine::Texture2D::Create(std::max(tileW, 1), std::max(tileH, 1), engine::TextureFormat::RGBA32, false, true);
    tile->name = "outline tile";
    // Kept readable: the plugin stand-in writes the rendered tile in place.
    tile->filterMode = engine::FilterMode::Bilinear;
  }
  currentTile_ = 0;
  pendingTask.reset();
  tileRendering = false;
  if (material_) {
    material_->SetTexture("_OutlineTex", outlineTexture_);
    if (image) image->SetMaterialDirty();
  }
}

void GameViewTiledOutlineRenderer::ReloadOutlineTexture(float zoomScale, engine::Vector2 anchoredPosition) {
  if (zoomScale > 1) {
    pendingTask = RenderTask{zoomScale, anchoredPosition};
  } else {
    // Dropping the request also keeps a tile that is still rendering off the screen, because
    // FillRect checks it again before showing.
    pendingTask.reset();
    ClearRect();
  }
}

void GameViewTiledOutlineRenderer::ClearRect() {
  if (!material_) return;
  material_->SetTexture("_OutlineRectTex", nullptr);
  material_->SetVector("_RectBorder", {0, 0, 0, 0});
  material_->SetVector("_RectUVRate", {0, 0, 0, 0});
  if (image) image->SetMaterialDirty();
}

void GameViewTiledOutlineRenderer::Update() {
  if (!tileRendering && pendingTask && outlineTexture_) FillRect().Forget();
}

engine::Task<> GameViewTiledOutlineRenderer::FillRect() {
  tileRendering = true;
  // The other of the two tiles is rendered, so the one on screen stays whole until the new one
  // replaces it.
  currentTile_ = 1 - currentTile_;
  const RenderTask task = *pendingTask;
  const float z = task.zoomScale, ax = task.anchoredPosition.x, ay = task.anchoredPosition.y;
  const float rw = renderSize_.x, rh = renderSize_.y;
  const engine::Vector2 clip = Params().ClipViewRect();
  const float cw = clip.x, ch = clip.y, f = scaleFactor_;
  const float sw = std::trunc(z * rw), sh = std::trunc(z * rh);
  const engine::Vector2 uvRate{sw / cw, sh / ch};
  // The tile's border as fractions of the page. With no pan, a clip of 1100 and a page of 2200, x0
  // is 0.5 - 550 / 2200 = 0.25 and x1 is 0.75. An ax of 200 lowers x0 to about 0.16, while ay
  // counts with the other sign: 200 raises y0 from 0.25 to about 0.34.
  const float x0 = 0.5f - (ax + cw * 0.5f) / sw, x1 = x0 + cw / sw;
  const float y0 = (ay - ch * 0.5f) / sh + 0.5f, y1 = y0 + ch / sh;
  const float offX = (sw - cw) * -0.5f, offY = (sh - ch) * -0.5f;
  engine::Log("Clip:" + Pair(cw, ch));
  engine::Log("Border: (" + std::to_string(x0) + ", " + std::to_string(y0) + ", " + std::to_string(x1) + ", " +
              std::to_string(y1) + ")");
  engine::Log("Offset: " + std::to_string(offX) + "," + std::to_string(offY));
  engine::Log("Scaled Size: " + std::to_string(sw) + "," + std::to_string(sh));

  data::PDF pdf;
  pdf.width = static_cast<int>(f * sw);
  pdf.height = static_cast<int>(f * sh);
  // Minus the tile's corner in device pixels: in the example above, with a factor of 1 and no pan,
  // the offset is -550, which is 0.25 of 2200.
  pdf.offset = {f * (ax + offX), f * (offY - ay)};
  pdf.tileTexture = tiles_[currentTile_];
  pdf.transferUnitSize = Params().tileTransferUnitSize;
  const std::shared_ptr<bool> alive = alive_;
  const int rendered = currentTile_;
  try {
    const data::Url url(outlineUrl_);
    auto render = Resources().RawLoad(url, pdf);
    co_await render;
    co_await engine::Delay(33);
  } catch (const std::exception& e) {
    // The next pan or zoom end renders again.
    engine::LogError(std::string("The outline tile failed: ") + e.what());
    tileRendering = false;
    pendingTask.reset();
    co_return;
  }
  // Cleared before the alive check because the flag is static: left true by a component that is
  // gone, it would hold up further tiles until the next Init.
  tileRendering = false;
  if (!*alive) co_return;
  // An empty request means it was withdrawn during the render, as when the zoom goes back to 1;
  // the tile is then not shown.
  if (pendingTask && material_) {
    material_->SetTexture("_OutlineRectTex", tiles_[rendered]);
    material_->SetVector("_RectBorder", {x0, y0, x1, y1});
    material_->SetVector("_RectUVRate", {uvRate.x, uvRate.y, 0, 0});
    if (image) image->SetMaterialDirty();
    pendingTask.reset();
  }
}

void GameViewTiledOutlineRenderer::Hide(std::shared_ptr<engine::Texture> texture) {
  if (texture) {
    if (!image) return;
    image->material = nullptr;
    image->rectTransform().SetLocalEulerAngles({180, 0, 0});
    image->SetTexture(std::move(texture));
    image->SetMaterialDirty();
  } else {
    if (auto* own = sceneObject().GetComponent<engine::RectTransform>()) own->localScale = {0, 0, 0};
  }
}

// Destroys the tiles and the base, but not the filled texture, which is only lent to this class.
// The pointers are reset, so the destructor may come here again after an explicit call.
void GameViewTiledOutlineRenderer::Dispose() {
  for (auto& tile : tiles_) {
    if (tile) tile->Destroy();
    tile.reset();
  }
  if (outlineTexture_) outlineTexture_->Destroy();
  outlineTexture_.reset();
  if (material_) material_->SetTexture("_OutlineTex", nullptr);
}

}  // namespace game
