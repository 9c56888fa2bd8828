#pragma once
// The highlight patterns that mark the unfilled areas of the selected plan:
// each option of the launch data is drawn once, on first use, into a small
// square texture that repeats; the service remembers the pattern the user
// chose (or the one remote configuration proposed) in the preferences and
// hands the chosen pattern's texture to the canvas when a picture starts and
// its scale to the area renderer.
//
//   auto* highlight = core::Framework::GetService<core::HighlightTextureService>();
//   auto grid = static_cast<game::HighlightTextureService&>(*highlight).GetCurrentHighlightTexture();
//
// Installed by game::InstallGame() in place of the start-up's stand-in.
// Main thread only.

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/RemoteRecords.h"
#include "core/placeholders/Services.h"
#include "net/launch/LaunchData.h"
#include "platform/engine/Math.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/graphics/Texture2D.h"

namespace game {

using HighlightRemoteData = net::HighlightRemoteData;

class HighlightTextureService : public core::HighlightTextureService {
 public:
  static constexpr int textureSize = 128;
  static constexpr float style1DotSize = 32;
  static constexpr float style2DotSize = 42.6f;
  static constexpr float style3DotSize = 60;
  static constexpr engine::Color kDefaultMainColor{0.4902f, 0.5569f, 0.7255f, 1};  // #7D8EB9
  static constexpr engine::Color kDefaultBackColor{0.7490f, 0.8039f, 0.9059f, 1};  // #BFCDE7

  HighlightTextureService();
  ~HighlightTextureService() override;

  // The start-up and fresh launch data call this with the option count.
  void Init(std::any param) override;
  void Init(int patternNumber);

  std::shared_ptr<engine::Texture> GetHighlightTexture(int pattern);
  std::shared_ptr<engine::Texture> GetCurrentHighlightTexture();
  const HighlightRemoteData& GetCurrentHighlightData();
  float GetGetCurrentHighlightScale();

  // The user's pick; sends SettingChoose "highlight".
  void SetDefaultValue(int pattern);
  // Remote configuration's proposal; ignored once a choice is stored.
  void SetRemoteValue(const core::Remote_DefaultHighlight& highlight);
  void LoadCurrentValue();
  void UpdateDefaultPattern();

  int defaultPattern = 1;
  int remotePattern = 1;
  int patternNumber() const { return patternNumber_; }
  bool initialised() const { return initialised_; }
  const std::vector<HighlightRemoteData>& options() const { return options_; }
  const std::vector<std::shared_ptr<engine::Texture2D>>& styleTextures() const { return styleTextures_; }

  // "#rrggbb" into a colour; false (colour unchanged) for any other text.
  static bool ParseHtmlColor(const std::string& text, engine::Color& color);

 private:
  void EnsureInit();
  bool HasOption(int pattern) const { return pattern >= 1 && pattern <= static_cast<int>(options_.size()); }
  void Draw(engine::RenderTexture& target, const HighlightRemoteData& option);

  engine::Color mainColor_ = kDefaultMainColor;
  engine::Color backColor_ = kDefaultBackColor;
  std::shared_ptr<engine::Material> drawMaterial_;
  std::shared_ptr<engine::Material> backMaterial_;
  std::vector<std::shared_ptr<engine::Texture2D>> styleTextures_;
  std::vector<HighlightRemoteData> options_;
  std::vector<std::shared_ptr<engine::RenderTexture>> textureCache_;
  int patternNumber_ = 8;
  bool initialised_ = false;
};

}  // namespace game
