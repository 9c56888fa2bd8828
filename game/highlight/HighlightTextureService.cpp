/*
 * Keeps a list of pattern options and a parallel cache of textures, both indexed by pattern number
 * minus one. Init loads the materials and style images, copies the options and then overlays the
 * values stored in the preferences. Getters initialise on demand, and a texture is drawn only when
 * its slot is empty or its texture was destroyed. Choices are written to the preferences under two
 * key groups, one for the current pattern and one for the remote proposal, so that the next Init
 * can restore them.
 */
#include "game/highlight/HighlightTextureService.h"

#include <algorithm>

#include "core/BusService.h"
#include "core/DataService.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/Utils.h"
#include "data/offline/OfflineController.h"
#include "game/canvas/CanvasShaders.h"
#include "net/launch/LaunchDataModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/graphics/Graphics.h"

namespace game {

namespace {

// Gives 0..15, or -1 for a character that is not a hex digit, which ParseHtmlColor uses to reject
// the text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Falls back to a new material on the named shader, so Draw can dereference the result without a
// null check.
std::shared_ptr<engine::Material> LoadMaterial(const std::string& path, std::string_view shader) {
  if (auto material = engine::Resources::Get().Load<engine::Material>(path)) return material;
  engine::LogWarning("No material resource " + path + "; drawing with " + std::string(shader));
  return std::make_shared<engine::Material>(shader);
}

// Only the first launch record is consulted. The list is returned by value, so the edits that
// stored preferences make to options_ do not reach the launch data.
std::vector<HighlightRemoteData> LaunchDataOptions() {
  auto* dataService = core::Framework::GetService<core::DataService>();
  if (dataService && dataService->HasModel<core::LaunchDataModel>()) {
    if (auto* model = dataService->GetModel<net::LaunchDataModel>()) {
      const auto& list = model->launchDataList();
      if (list.Count() && !list[0].highlights.empty()) return list[0].highlights;
    }
  }
  // Without any option no picture could open: the offline defaults stand in.
  return data::OfflineController::CreateDefaultHightlightRemoteData();
}

// One dot: a square of `side` pixels whose bottom-left corner is (x, y).
void AddSquare(std::vector<engine::VertexData>& quads, float x, float y, float side) {
  const engine::Vector4 white(1, 1, 1, 1);
  // Corners run bottom-left, top-left, top-right, bottom-right, with texture coordinates to match,
  // so each square shows the whole style image upright.
  quads.push_back({{x, y, 0}, white, {0, 0}});
  quads.push_back({{x, y + side, 0}, white, {0, 1}});
  quads.push_back({{x + side, y + side, 0}, white, {1, 1}});
  quads.push_back({{x + side, y, 0}, white, {1, 0}});
}

}  // namespace

HighlightTextureService::HighlightTextureService() = default;
HighlightTextureService::~HighlightTextureService() {
  for (auto& t : textureCache_)
    if (t) t->Destroy();
}

void HighlightTextureService::Init(std::any param) {
  int count = 0;
  try {
    count = core::Utils::ParseAs<int>(param);
  } catch (const std::exception&) {
    // A parameter that is not a number counts as 0; initialisation still goes ahead, because the
    // real count comes from the options.
    count = 0;
  }
  highlightCount = count;
  Init(count);
  // Confirmed last, once options and materials are in place.
  initState.Confirm();
}

void HighlightTextureService::Init(int patternNumber) {
  // Options may differ after a new Init, so the old drawings are destroyed and each slot starts
  // empty, to be redrawn on demand.
  for (auto& t : textureCache_)
    if (t) t->Destroy();
  textureCache_.assign(static_cast<size_t>(std::max(patternNumber, 0)), nullptr);
  RegisterCanvasShaders();
  styleTextures_.clear();
  for (int i = 1; i <= 8; ++i)
    styleTextures_.push_back(engine::Resources::Get().Load<engine::Texture2D>("HighlightStyle/style" + std::to_string(i)));
  drawMaterial_ = LoadMaterial("Materials/HighlightDrawMaterial", shaders::kHighlightDraw);
  backMaterial_ = LoadMaterial("Materials/HighlightBackMaterial", shaders::kHighlightBack);
  options_ = LaunchDataOptions();
  patternNumber_ = static_cast<int>(options_.size());
  // The cache must match options_ in length, since HasOption checks only the options before a slot
  // is indexed. This overrides the size taken from the argument.
  textureCache_.resize(static_cast<size_t>(patternNumber_));
  mainColor_ = kDefaultMainColor;
  backColor_ = kDefaultBackColor;
  // Must follow the loading of options_, because it writes the stored colours, size and scale into
  // them.
  LoadCurrentValue();
  initialised_ = true;
}

// Takes the int overload, so initialising on demand does not confirm initState.
void HighlightTextureService::EnsureInit() {
  if (!initialised_) Init(static_cast<int>(LaunchDataOptions().size()));
}

// Overlays the current pattern's stored values first and the remote ones second; if both name the
// same pattern, the remote values are the ones that remain. With no stored pattern the options
// stay as loaded.
void HighlightTextureService::LoadCurrentValue() {
  auto& prefs = engine::Prefs::Get();
  if (!prefs.HasKey("Highlight_Pattern")) return;
  try {
    defaultPattern = prefs.GetInt("Highlight_Pattern");
    remotePattern = prefs.HasKey("HighlightRemote_Pattern") ? prefs.GetInt("HighlightRemote_Pattern") : 1;
    if (HasOption(defaultPattern)) {
      auto& o = options_[static_cast<size_t>(defaultPattern - 1)];
      o.color = prefs.GetString("Highlight_Color");
      o.backgroundColor = prefs.GetString("Highlight_BackColor");
      o.size = prefs.GetInt("Highlight_Size");
      o.scale = prefs.GetInt("Highlight_Scale");
    }
    if (prefs.HasKey("HighlightRemote_Color") && HasOption(remotePattern)) {
      auto& o = options_[static_cast<size_t>(remotePattern - 1)];
      o.color = prefs.GetString("HighlightRemote_Color");
      o.backgroundColor = prefs.GetString("HighlightRemote_BackColor");
      o.size = prefs.GetInt("HighlightRemote_Size");
      o.scale = prefs.GetInt("HighlightRemote_Scale");
    }
  } catch (const std::exception& e) {
    engine::LogError(std::string("trycatch LoadCurrentValue HighlightTextureService error:") + e.what());
  }
}

// Storing the proposal also creates the Highlight_Pattern key, so a later proposal is ignored as
// well. Before Init only the numbers and preferences are set, and LoadCurrentValue applies them to
// the options later.
void HighlightTextureService::SetRemoteValue(const core::Remote_DefaultHighlight& highlight) {
  auto& prefs = engine::Prefs::Get();
  if (prefs.HasKey("Highlight_Pattern")) return;
  defaultPattern = remotePattern = highlight.pattern;
  if (initialised_ && HasOption(highlight.pattern)) {
    auto& o = options_[static_cast<size_t>(highlight.pattern - 1)];
    o.color = highlight.color;
    o.backgroundColor = highlight.backcolor;
    o.size = highlight.size;
    o.scale = highlight.scale;
  }
  prefs.SetInt("Highlight_Pattern", highlight.pattern);
  prefs.SetInt("HighlightRemote_Pattern", highlight.pattern);
  // Both groups start out equal; SetDefaultValue later rewrites only the Highlight_ one, so the
  // proposal stays on record.
  for (const char* prefix : {"Highlight_", "HighlightRemote_"}) {
    const std::string p = prefix;
    prefs.SetString(p + "Color", highlight.color);
    prefs.SetString(p + "BackColor", highlight.backcolor);
    prefs.SetInt(p + "Size", highlight.size);
    prefs.SetInt(p + "Scale", highlight.scale);
  }
}

void HighlightTextureService::SetDefaultValue(int pattern) {
  EnsureInit();
  defaultPattern = pattern;
  auto& prefs = engine::Prefs::Get();
  prefs.SetInt("Highlight_Pattern", pattern);
  // A number without an option is still remembered, but no option values are stored and no message
  // is sent.
  if (!HasOption(pattern)) return;
  const auto& o = options_[static_cast<size_t>(pattern - 1)];
  prefs.SetString("Highlight_Color", o.color);
  prefs.SetString("Highlight_BackColor", o.backgroundColor);
  prefs.SetInt("Highlight_Size", o.size);
  prefs.SetInt("Highlight_Scale", o.scale);
  core::SettingChoose message;
  message.name = "highlight";
  // Four fields joined by ampersands, for example 2&#7D8EB9&#BFCDE7&100 for style 2 at size 100;
  // the scale is not included.
  message.value = std::to_string(o.style) + "&" + o.color + "&" + o.backgroundColor + "&" + std::to_string(o.size);
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(message);
}

// A stored number can exceed a shorter option list: 10 with 8 options becomes 1. The preferences
// keep the old number.
void HighlightTextureService::UpdateDefaultPattern() {
  if (defaultPattern > patternNumber_) defaultPattern = 1;
}

std::shared_ptr<engine::Texture> HighlightTextureService::GetCurrentHighlightTexture() {
  EnsureInit();
  UpdateDefaultPattern();
  return GetHighlightTexture(defaultPattern);
}

const HighlightRemoteData& HighlightTextureService::GetCurrentHighlightData() {
  EnsureInit();
  UpdateDefaultPattern();
  // Numbers below 1 read the first option; with no options at all, at() throws.
  return options_.at(static_cast<size_t>(std::max(defaultPattern, 1) - 1));
}

float HighlightTextureService::GetGetCurrentHighlightScale() {
  return static_cast<float>(GetCurrentHighlightData().scale);
}

bool HighlightTextureService::ParseHtmlColor(const std::string& text, engine::Color& color) {
  if (text.size() != 7 || text[0] != '#') return false;
  float channels[3];
  for (int i = 0; i < 3; ++i) {
    const int hi = HexDigit(text[1 + 2 * i]), lo = HexDigit(text[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    // For #7D8EB9 the red pair is 7 * 16 + 13 = 125, and 125 / 255 is about 0.4902. The output is
    // written only after all three pairs parse, so a bad last pair leaves it untouched.
    channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  color = engine::Color(channels[0], channels[1], channels[2], 1);
  return true;
}

std::shared_ptr<engine::Texture> HighlightTextureService::GetHighlightTexture(int pattern) {
  EnsureInit();
  if (!HasOption(pattern)) {
    engine::LogError("No highlight pattern " + std::to_string(pattern));
    return nullptr;
  }
  auto& slot = textureCache_[static_cast<size_t>(pattern - 1)];
  if (slot && !slot->IsDestroyed()) return slot;
  engine::RenderTextureDescriptor d;
  d.width = d.height = textureSize;
  d.depthBufferBits = 0;
  d.format = engine::TextureFormat::RGBA32;
  d.useMipMap = true;
  d.mipCount = 16;
  // Mips are built by hand after Draw, so that the smaller levels contain the finished pattern.
  d.autoGenerateMips = false;
  auto texture = engine::RenderTexture::Create(d);
  texture->name = "highlight pattern " + std::to_string(pattern);
  texture->filterMode = engine::FilterMode::Trilinear;
  texture->wrapMode = engine::TextureWrapMode::Repeat;
  texture->Create();
  Draw(*texture, options_[static_cast<size_t>(pattern - 1)]);
  texture->GenerateMips();
  slot = texture;
  return slot;
}

void HighlightTextureService::Draw(engine::RenderTexture& target, const HighlightRemoteData& o) {
  constexpr int S = textureSize;
  // A colour that fails to parse leaves its target as it was, so without this reset it would
  // inherit the previously drawn option's colour.
  mainColor_ = kDefaultMainColor;
  backColor_ = kDefaultBackColor;
  ParseHtmlColor(o.color, mainColor_);
  ParseHtmlColor(o.backgroundColor, backColor_);
  drawMaterial_->SetColor("_MainColor", mainColor_);
  backMaterial_->SetColor("_BGColor", backColor_);

  std::vector<engine::VertexData> back, dots;
  AddSquare(back, 0, 0, static_cast<float>(S));
  // Size is a percentage: 50 halves a style 1 dot from 32 to 16 pixels.
  const float size = static_cast<float>(o.size) / 100.0f;
  if (o.style == 1) {
    // Rows lie 32 pixels apart and dots 64 apart, with odd rows shifted by 32: row 0 starts at 0,
    // 64 and row 1 at 32, 96. At size 100 this is a checkerboard. Dots at 128 and beyond fall
    // outside the texture.
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j)
        AddSquare(dots, static_cast<float>((S / 4) * (i % 2) + j * S / 2), static_cast<float>(i * S / 4),
                  style1DotSize * size);
  } else if (o.style == 2) {
    // Integer division puts the dots at 0, 42 and 85 on both axes.
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        AddSquare(dots, static_cast<float>(j * S / 3), static_cast<float>(i * S / 3), style2DotSize * size);
  } else {
    // Half the full dot size, 30, centres full-size dots on their grid points. Rows start at -30,
    // 34 and 98, so the dots cut off at the bottom edge continue at the top and the texture
    // repeats without a seam. The middle row is offset by 32 from the other two.
    const float h = style3DotSize * 0.5f;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 4; ++j)
        AddSquare(dots, static_cast<float>(j * S / 2) - h + static_cast<float>(i == 1 ? 0 : S / 4),
                  static_cast<float>(i * S / 2) - h, style3DotSize * size);
  }
  // A style outside the eight images draws with the first.
  const int styleIndex = o.style >= 1 && o.style <= 8 ? o.style - 1 : 0;
  // Needs a target already owned by a shared_ptr, as the one made in GetHighlightTexture is.
  auto handle = std::static_pointer_cast<engine::RenderTexture>(target.shared_from_this());
  engine::Graphics::PushRenderTarget(handle);
  engine::Graphics::PushMatrix();
  // Maps one unit to one pixel with the origin at the bottom left, which the square positions rely
  // on.
  engine::Graphics::LoadPixelMatrix(0, static_cast<float>(S), 0, static_cast<float>(S));
  backMaterial_->SetMainTexture(styleTextures_.empty() ? nullptr : styleTextures_[0]);
  // The background covers the whole texture, so it has to be drawn before the dots.
  engine::Graphics::DrawQuads(back, *backMaterial_);
  drawMaterial_->SetMainTexture(styleTextures_[static_cast<size_t>(styleIndex)]);
  engine::Graphics::DrawQuads(dots, *drawMaterial_);
  engine::Graphics::PopMatrix();
  engine::Graphics::PopRenderTarget();
  engine::Graphics::Flush();
}

}  // namespace game
