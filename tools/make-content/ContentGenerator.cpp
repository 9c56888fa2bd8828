/*
 * Turns picture descriptions into a content folder: encrypted packages, thumbnails, copies under
 * asset names and an index. LoadPictures reads the descriptions, and GenerateContent checks them
 * as a whole before several threads take them one at a time, each calling MakePictureFiles to
 * build a picture's files in memory and then writing them out. The threads share a counter, a slot
 * per picture and the first exception, which is rethrown after they have joined. The prestore
 * images are made from thumbnails read back from disk, so they have to wait for the join, and the
 * index comes last.
 */
#include "tools/make-content/ContentGenerator.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <set>
#include <span>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "tools/make-content/ImageCodecs.h"
#include "tools/make-content/OutlinePdf.h"
#include "tools/make-content/PackageWriter.h"

namespace tools {

namespace {

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  if (!engine::WriteFileAtomic(path, bytes)) throw std::runtime_error(path.string() + ": cannot be written");
}

// Reads the whole source into memory and writes it through WriteFile, so a copy gets the same
// atomic write and the same exception on failure.
void CopyFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  auto bytes = engine::ReadFile(from);
  if (!bytes) throw std::runtime_error(from.string() + ": cannot be read");
  WriteFile(to, *bytes);
}

// The shipped thumbnails, made from the generated ones so they are real pictures of the app.
void WritePrestoreThumbnails(const std::vector<GeneratedPicture>& made, const std::filesystem::path& out) {
  if (made.empty()) return;
  std::filesystem::create_directories(out / "prestore");
  std::filesystem::create_directories(out / "prestore-thumbnails");
  size_t k = 0;
  for (const auto& shipped : kPrestoreThumbnails) {
    // The pictures are reused in turn when there are fewer of them than table entries: with 4
    // pictures, the fifth entry takes picture 0 again.
    const GeneratedPicture& source = made[k++ % made.size()];
    auto jpeg = engine::ReadFile(out / source.thumbnail);
    if (!jpeg) throw std::runtime_error(source.thumbnail + ": cannot be read");
    std::string bytes = *jpeg;
    const std::string file = shipped.file;
    // Only a lower-case ".png" ending after at least one other character counts. Every other name
    // gets the JPEG bytes unchanged.
    const bool png = file.size() > 4 && file.compare(file.size() - 4, 4, ".png") == 0;
    if (png) {
      std::string error;
      auto image = engine::DecodeImage(std::span(reinterpret_cast<const uint8_t*>(jpeg->data()), jpeg->size()), &error);
      if (!image) throw std::runtime_error(source.thumbnail + ": " + error);
      auto encoded = engine::EncodePng(image->pixels.data(), image->width, image->height);
      bytes.assign(encoded.begin(), encoded.end());
    }
    WriteFile(out / "prestore" / (std::string(shipped.resource) + (png ? ".png" : ".jpg")), bytes);
    WriteFile(out / "prestore-thumbnails" / file, bytes);
  }
}

}  // namespace

// The region map is built first because the detail JSON, boxes, region image and coloured pixels
// are all derived from it, which keeps their areas in agreement. The outline is drawn from the
// description itself.
PictureFiles MakePictureFiles(const PictureDescription& picture) {
  PictureFiles files;
  files.map = BuildRegionMap(picture);
  files.detailJson = MakeDetailJson(files.map, picture);
  files.boxes = MakeBoxes(files.map);
  // Counts the distinct colours that areas really use, not the size of the palette: areas coloured
  // 0, 2, 2 and 5 give 3 plans.
  std::set<int> colors;
  for (const auto& a : files.map.areas) colors.insert(a.color);
  files.plans = static_cast<int>(colors.size());
  files.regionWebP = EncodeRegionWebP(files.map);
  // Computed for every picture, since the thumbnail needs these pixels even when no coloured image
  // is made.
  auto rgb = ColoredPixels(files.map, picture);
  if (picture.imageType == "colored") files.coloredWebP = EncodeColoredWebP(rgb, picture.width, picture.height);
  files.outlinePdf = MakeOutlinePdf(picture);
  files.thumbnailJpeg = MakeThumbnailJpeg(rgb, picture);
  return files;
}

std::vector<GeneratedPicture> GenerateContent(const std::vector<PictureDescription>& pictures,
                                              const ContentSettings& settings) {
  // All checks on the settings and the list run before any folder is created, so a bad request
  // leaves the output untouched.
  if (!ValidKeySuffix(settings.keySuffix)) throw std::runtime_error("the key suffix must be 16 letters and digits");
  if (settings.encryption && *settings.encryption != "aes256" && *settings.encryption != "pkware")
    throw std::runtime_error("encryption must be \"aes256\" or \"pkware\"");
  std::set<std::string> ids, assets;
  for (const auto& p : pictures) {
    // The id names the package and the thumbnail, so a repeated id would have two threads writing
    // the same files.
    if (!ids.insert(p.id).second) throw std::runtime_error(p.name + ": id " + p.id + " is used twice");
    // Zip and thumbnail assets share one set because both land in the assets folder, where equal
    // names would collide.
    for (const auto& a : {p.zipAsset, p.thumbnailAsset})
      if (a && !assets.insert(*a).second) throw std::runtime_error(p.name + ": asset " + *a + " is used twice");
  }
  const auto& out = settings.out;
  for (const char* folder : {"packages", "thumbnails", "assets"}) std::filesystem::create_directories(out / folder);

  // Sized up front so that each thread fills only the slot of the picture it took. That needs no
  // lock, and the results keep the input order whichever thread finishes first.
  std::vector<GeneratedPicture> results(pictures.size());
  std::atomic<size_t> next{0};
  std::mutex failureLock;
  std::exception_ptr failure;
  auto work = [&]() {
    // The atomic increment hands each index to exactly one thread. A thread ends when its index is
    // past the last picture.
    for (size_t k = next++; k < pictures.size(); k = next++) {
      {
        std::lock_guard lock(failureLock);
        // After a failure no thread starts another picture, but those already under way are
        // finished.
        if (failure) return;
      }
      try {
        const PictureDescription& p = pictures[k];
        PictureFiles files = MakePictureFiles(p);
        GeneratedPicture& r = results[k];
        r.name = p.name;
        r.id = p.id;
        r.sizeType = p.sizeType;
        r.imageType = p.imageType;
        r.encryption = settings.encryption.value_or(p.encryption);
        r.package = "packages/" + p.id + ".zip";
        r.thumbnail = "thumbnails/" + p.id + ".jpg";
        r.zipAsset = p.zipAsset;
        r.thumbnailAsset = p.thumbnailAsset;
        r.areas = static_cast<int>(files.map.areas.size());
        r.plans = files.plans;
        r.cropTop = p.cropTop;
        r.mergedSlivers = files.map.mergedSlivers;
        // Starts from the first area's radius so that the loop below finds a true minimum;
        // starting at the field's default of 0 would always give 0. A picture without areas keeps
        // 0.
        r.smallestRadius = files.map.areas.empty() ? 0 : files.map.areas[0].radius;
        for (const auto& a : files.map.areas) r.smallestRadius = std::min(r.smallestRadius, a.radius);

        std::vector<PackageEntry> entries;
        entries.push_back({"detail.json", files.detailJson});
        entries.push_back({p.id + "_origin", files.outlinePdf});
        entries.push_back({p.id + "_region", files.regionWebP});
        // An empty string is how MakePictureFiles says there is no coloured image, so the entry is
        // left out rather than written empty.
        if (!files.coloredWebP.empty()) entries.push_back({p.id + "_colored", files.coloredWebP});
        if (p.boxes) entries.push_back({"b", files.boxes});
        WritePackageZip(out / r.package, entries, PackagePassword(p.id, settings.keySuffix), r.encryption);
        WriteFile(out / r.thumbnail, files.thumbnailJpeg);
        // The copies come after the writes above because they read those files back from the
        // output folder.
        if (p.zipAsset) CopyFile(out / r.package, out / "assets" / *p.zipAsset);
        if (p.thumbnailAsset) CopyFile(out / r.thumbnail, out / "assets" / *p.thumbnailAsset);
      } catch (...) {
        // An exception that left a thread's function would terminate the process, so it is stored
        // instead. Only the first is kept; later ones are dropped.
        std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
        return;
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, hence the minimum of 1. With 16
  // cores the default is 8 threads, while an explicit setting is not held to that cap.
  unsigned threads = settings.threads ? settings.threads : std::min(8u, std::max(1u, std::thread::hardware_concurrency()));
  // No more threads than pictures, but still one for an empty list, which then just writes an
  // empty index.
  threads = std::min<unsigned>(threads, static_cast<unsigned>(std::max<size_t>(1, pictures.size())));
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread does a share of the work itself.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  // Joining makes everything the threads wrote visible here, so failure and results can be read
  // without the lock from now on.
  for (auto& t : pool) t.join();
  if (failure) std::rethrow_exception(failure);
  WritePrestoreThumbnails(results, out);

  // The ordered type keeps keys in the order they are inserted, so the index reads the same way
  // from run to run.
  nlohmann::ordered_json index = nlohmann::ordered_json::array();
  for (const auto& r : results) {
    nlohmann::ordered_json e;
    e["name"] = r.name;
    e["id"] = r.id;
    e["sizeType"] = r.sizeType;
    e["imageType"] = r.imageType;
    e["encryption"] = r.encryption;
    e["package"] = r.package;
    e["thumbnail"] = r.thumbnail;
    if (r.zipAsset) e["zipAsset"] = "assets/" + *r.zipAsset;
    if (r.thumbnailAsset) e["thumbnailAsset"] = "assets/" + *r.thumbnailAsset;
    e["areas"] = r.areas;
    e["plans"] = r.plans;
    // The server's crop window for the square thumbnail of a wallpaper; none for a square picture.
    e["cropaxis"] = r.sizeType == "wallpaper"
                        ? nlohmann::ordered_json::array({0, r.cropTop, 1080, r.cropTop + 1080})
                        : nlohmann::ordered_json::array();
    // As an example of the crop window, a wallpaper with cropTop 420 is listed with [0, 420, 1080,
    // 1500].
    index.push_back(e);
  }
  WriteFile(out / "index.json", index.dump(2) + "\n");
  return results;
}

std::vector<PictureDescription> LoadPictures(const std::vector<std::filesystem::path>& inputs) {
  std::vector<std::filesystem::path> files;
  for (const auto& input : inputs) {
    if (std::filesystem::is_directory(input)) {
      std::vector<std::filesystem::path> found;
      for (const auto& entry : std::filesystem::directory_iterator(input))
        if (entry.is_regular_file() && entry.path().extension() == ".json") found.push_back(entry.path());
      // Directory iteration has no defined order, so the names are sorted. Sorting is per folder:
      // the inputs themselves stay in the order given, and subfolders are not entered.
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else {
      // A path that is not a folder is taken whatever its extension.
      files.push_back(input);
    }
  }
  if (files.empty()) throw std::runtime_error("no picture descriptions found");
  std::vector<PictureDescription> pictures;
  for (const auto& f : files) pictures.push_back(LoadPicture(f));
  return pictures;
}

}  // namespace tools
