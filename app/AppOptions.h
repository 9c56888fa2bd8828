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
  std::filesystem::path dataDir;
  std::filesystem::path contentDir;
  bool showHelp = false;
};

// Parses argv; on a bad option returns nullopt and fills `error`.
std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
// $XDG_DATA_HOME/brindlemere, else ~/.local/share/brindlemere.
std::filesystem::path DefaultDataDir();
const char* UsageText();

}  // namespace app
