#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/resources/PrestoreThumbnails.h"
#include "tools/make-content/PictureDescription.h"
#include "tools/make-content/RegionMap.h"

namespace tools {

// Makes every file of one picture in memory: the package entries, the thumbnail and the facts a list needs.
struct PictureFiles {
  RegionMap map;
  std::string detailJson;
  std::string boxes;
  std::string regionWebP;
  std::string coloredWebP;  // empty unless imageType is "colored"
  std::string outlinePdf;
  std::string thumbnailJpeg;
  int plans = 0;
};

PictureFiles MakePictureFiles(const PictureDescription& picture);

struct ContentSettings {
  std::filesystem::path out;
  std::string keySuffix;                   // 16 letters and digits
  std::optional<std::string> encryption;   // overrides every picture's own choice
  unsigned threads = 0;                    // 0: one per core, at most 8
};

// What one generated picture became, as listed in index.json.
struct GeneratedPicture {
  std::string name;
  std::string id;
  std::string sizeType;
  std::string imageType;
  std::string encryption;
  std::string package;    // relative to the output folder
  std::string thumbnail;  // relative to the output folder
  std::optional<std::string> zipAsset;
  std::optional<std::string> thumbnailAsset;
  int areas = 0;
  int plans = 0;
  int cropTop = 0;
  int mergedSlivers = 0;
  double smallestRadius = 0;
};

// The thumbnails that ship inside the app, from the app's own table.
using data::kPrestoreThumbnails;

// Writes, under settings.out:
//   packages/{id}.zip, thumbnails/{id}.jpg for every picture,
//   assets/{zip asset} and assets/{thumbnail asset} for pictures that name app assets,
//   prestore/{resource}.jpg or .png for the nine shipped thumbnails (the pictures' thumbnails in turn,
//   in the encoding the address's file name says) and prestore-thumbnails/{file}, the same bytes under
//   the name the server gives them,
//   index.json, listing every picture (written last, so its presence means the run finished).
// Throws std::runtime_error naming the picture on the first failure.
std::vector<GeneratedPicture> GenerateContent(const std::vector<PictureDescription>& pictures,
                                              const ContentSettings& settings);

// Reads every *.json of a folder in name order (or one file), for the command line and the build.
std::vector<PictureDescription> LoadPictures(const std::vector<std::filesystem::path>& inputs);

}  // namespace tools
