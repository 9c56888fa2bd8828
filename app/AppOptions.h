#pragma once
// The command-line options of the brindlemere binary.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  int frames = -1;  // < 0: run until closed
  // Headless frames as fast as they run, instead of 60 a second of wall time.
  bool fast = false;
  // The screen in pixels, portrait as the app is designed (--screen WxH).
  int screenWidth = 540;
  int screenHeight = 960;
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  // The last frame is written here as PNG when set.
  std::filesystem::path screenshot;
  // An extra certificate authority for HTTPS (a local content server's);
  // read by the web request facility.
  std::filesystem::path caFile;
  std::string server;  // the content server, instead of the configured one
  // A picture to open at once, in place of the first page (a built-in or cached picture's id).
  std::string openPicture;
  // A JSON list of input steps played on the running app (platform/engine/input/InputScript.h).
  std::filesystem::path inputScript;
  bool showHelp = false;
};

// The sides --screen accepts, in pixels.
inline constexpr int kMinScreenSide = 64;
inline constexpr int kMaxScreenSide = 4096;

// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
// $XDG_DATA_HOME/brindlemere, else ~/.local/share/brindlemere.
std::filesystem::path DefaultDataDir();
const char* UsageText();

}  // namespace app
