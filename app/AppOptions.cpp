/*
 * Turns the argument list into an AppOptions, starting from defaults and overwriting a field for
 * each option met, so the last of a repeated option wins. The scan stops at the first bad
 * argument, with the reason in `error` and nullopt as the result. Only the form of the text is
 * judged here: paths are not looked up on disk and picture ids pass through as given. The default
 * data folder is taken from the environment, with the working directory as the last resort.
 */
#include "app/AppOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

// A whole number made of digits only, within [low, high].
bool ParseWhole(std::string_view text, int low, int high, int& out) {
  int n = 0;
  auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
  // The empty test comes first, so text[0] is read only when there is a character. Comparing p
  // with the end refuses trailing text such as "540px", and a number too large for int comes back
  // as an error code.
  if (text.empty() || ec != std::errc() || p != text.data() + text.size() || text[0] == '-' || text[0] == '+')
    return false;
  if (n < low || n > high) return false;
  // Written only on success, so a refused text leaves the caller's value as it was.
  out = n;
  return true;
}

}  // namespace

const char* UsageText() {
  return "usage: brindlemere [--headless] [--frames N] [--fast] [--screen WxH] [--data-dir DIR]\n"
         "                   [--content-dir DIR] [--screenshot FILE] [--ca-file FILE] [--server URL]\n"
         "                   [--open-picture ID] [--input-script FILE]\n"
         "  --headless        run without a window\n"
         "  --frames N        run N frames, then quit (headless: 600 when not given)\n"
         "  --fast            headless: step frames as fast as they run, not 60 a second\n"
         "  --screen WxH      the screen in pixels, each side 64 to 4096 (default 540x960)\n"
         "  --data-dir DIR    the save, cache and preferences root\n"
         "  --content-dir DIR the installed content (resources, assets)\n"
         "  --screenshot FILE write the last frame to FILE as PNG\n"
         "  --ca-file FILE    also trust the certificate authority in FILE for HTTPS\n"
         "  --server URL      the content server (https://...), instead of the configured one\n"
         "  --open-picture ID open the built-in or cached picture ID on the colouring screen at start\n"
         "  --input-script FILE\n"
         "                    play the taps, drags, pinches, waits and screenshots of FILE (a JSON list);\n"
         "                    headless, the app quits when the script ends\n";
}

std::filesystem::path DefaultDataDir() {
  // A variable that is set but empty counts as unset, here and for HOME; otherwise the path would
  // become relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "brindlemere";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "brindlemere";
  return std::filesystem::current_path() / "brindlemere-data";
}

std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions options;
  options.dataDir = DefaultDataDir();
  options.contentDir = BRINDLEMERE_DEFAULT_CONTENT_DIR;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the argument after the option and moves i onto it, so the loop's own ++i then steps
    // past both. The next argument is taken as it stands, even when it begins with dashes.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      options.headless = true;
    } else if (a == "--help" || a == "-h") {
      // Does not end the scan: a bad option later in the list still makes the whole parse fail.
      options.showHelp = true;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      int n = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
      // Zero is accepted. A negative count is refused because a negative `frames` stands for no
      // count given.
      if (ec != std::errc() || p != v.data() + v.size() || n < 0) {
        error = "--frames needs a whole number of frames, not \"" + v + "\"";
        return std::nullopt;
      }
      options.frames = n;
    } else if (a == "--fast") {
      options.fast = true;
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      auto x = v.find('x');
      int w = 0, h = 0;
      // For "1080x1920" the x is at index 4, giving "1080" and "1920". The npos test must come
      // first, since npos + 1 wraps to 0 and the second half would then be the whole text.
      if (x == std::string::npos || !ParseWhole(std::string_view(v).substr(0, x), kMinScreenSide, kMaxScreenSide, w) ||
          !ParseWhole(std::string_view(v).substr(x + 1), kMinScreenSide, kMaxScreenSide, h)) {
        error = "--screen needs WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinScreenSide) + " to " +
                std::to_string(kMaxScreenSide) + ", not \"" + v + "\"";
        return std::nullopt;
      }
      options.screenWidth = w;
      options.screenHeight = h;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      options.dataDir = v;
    } else if (a == "--content-dir") {
      if (!value(v)) return std::nullopt;
      options.contentDir = v;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      options.screenshot = v;
    } else if (a == "--ca-file") {
      if (!value(v)) return std::nullopt;
      options.caFile = v;
    } else if (a == "--server") {
      if (!value(v)) return std::nullopt;
      if (v.rfind("https://", 0) != 0 || v.size() <= 8) {
        error = "--server needs an https:// address, not \"" + v + "\"";
        return std::nullopt;
      }
      while (v.size() > 8 && v.back() == '/') v.pop_back();
      options.server = v;
    } else if (a == "--open-picture") {
      if (!value(v)) return std::nullopt;
      options.openPicture = v;
    } else if (a == "--input-script") {
      if (!value(v)) return std::nullopt;
      options.inputScript = v;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace app
