// brindlemere-make-content: turns the picture descriptions of content/pictures into picture packages,
// thumbnails and app assets. The build runs it; tests and the content server use what it writes.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/make-content/ContentGenerator.h"
#include "tools/make-content/HighlightStyles.h"
#include "tools/make-content/PackageWriter.h"

namespace {

// Goes to stderr and sets no exit status; the callers below pick it, 0 after --help and 2 after a
// bad command line.
void Usage() {
  std::cerr << "usage: brindlemere-make-content --out DIR --key-file FILE [--encryption aes256|pkware]\n"
               "                                [--threads N] PICTURE.json|FOLDER...\n"
               "       brindlemere-make-content --highlight-styles DIR\n"
               "  --key-file FILE  file holding the 16-character package key suffix\n"
               "  --highlight-styles DIR  writes the eight highlight style images into DIR\n";
}

// Reads just the first line and strips trailing carriage returns, spaces and tabs, so a file saved
// with Windows line endings gives the same suffix. Leading blanks stay and are judged by
// ValidKeySuffix with the rest. Both failures throw, and the messages name the file only.
std::string ReadKeySuffix(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string line;
  // An empty file fails here because getline extracts nothing; a file whose first line is blank
  // gets past and is left to the check below.
  if (!in || !std::getline(in, line)) throw std::runtime_error(path + ": cannot be read");
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
  // Never echo the suffix itself: it is half of every package password.
  if (!tools::ValidKeySuffix(line)) throw std::runtime_error(path + ": the key suffix must be 16 letters and digits");
  return line;
}

}  // namespace

// Exit status: 0 when the work is done, 1 when it threw, 2 when the command line is wrong.
int main(int argc, char** argv) {
  tools::ContentSettings settings;
  std::string keyFile;
  std::vector<std::filesystem::path> inputs;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and advances the loop's own index, held by reference, so the value
    // is not parsed again as an option or a picture.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "brindlemere-make-content: " << arg << " needs a value\n";
        Usage();
        std::exit(2);
      }
      return argv[++i];
    };
    // Acts as soon as it is met: --out and --key-file are not needed, and arguments after the
    // folder are not looked at.
    if (arg == "--highlight-styles") {
      const std::string folder = value();
      try {
        tools::WriteHighlightStyles(folder);
      } catch (const std::exception& e) {
        std::cerr << "brindlemere-make-content: " << e.what() << "\n";
        return 1;
      }
      return 0;
    } else if (arg == "--out") {
      settings.out = value();
    } else if (arg == "--key-file") {
      keyFile = value();
    } else if (arg == "--encryption") {
      settings.encryption = value();
    } else if (arg == "--threads") {
      std::string v = value();
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      // Text without a leading number leaves end at the start, and "8x" leaves it at the x. A
      // number too big for long is clamped by strtol and still fails the upper bound.
      if (end == v.c_str() || *end || n < 1 || n > 64) {
        std::cerr << "brindlemere-make-content: --threads needs a number from 1 to 64\n";
        return 2;
      }
      settings.threads = static_cast<unsigned>(n);
    } else if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    } else if (!arg.empty() && arg[0] == '-') {
      std::cerr << "brindlemere-make-content: unknown option " << arg << "\n";
      Usage();
      return 2;
    } else {
      inputs.emplace_back(arg);
    }
  }
  // Checked after the loop because options and pictures may come in any order. Encryption and
  // threads may be left out; the values ContentSettings starts with then stand.
  if (settings.out.empty() || keyFile.empty() || inputs.empty()) {
    Usage();
    return 2;
  }
  try {
    // Read before the pictures, so an unusable key file ends the run before any is loaded.
    settings.keySuffix = ReadKeySuffix(keyFile);
    auto pictures = tools::LoadPictures(inputs);
    auto made = tools::GenerateContent(pictures, settings);
    // The summary comes after the whole run, so an exception from GenerateContent prints none of
    // it. The width shown is twice the smallest radius: 4.5 prints as 9.0 px.
    for (const auto& m : made) {
      std::printf("%-24s %s  %s  %4d areas  %2d colours  narrowest %.1f px", m.name.c_str(), m.id.c_str(),
                  m.sizeType.c_str(), m.areas, m.plans, 2 * m.smallestRadius);
      if (m.mergedSlivers) std::printf("  (%d slivers joined)", m.mergedSlivers);
      std::printf("\n");
    }
  } catch (const std::exception& e) {
    std::cerr << "brindlemere-make-content: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
