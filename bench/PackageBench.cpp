// From a picture package's bytes to parsed plans and areas (the package
// loader's unpack and parse steps, as they run on the workers), beside the
// bare unzip into memory and the WebP decode of the region image of the same
// package. The package is the first built-in picture, 2048 x 2048.

#include <benchmark/benchmark.h>
#include <webp/decode.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/LocalFileService.h"
#include "core/Utils.h"
#include "data/GamePlayModel.h"
#include "data/package/ZipReader.h"
#include "net/records/DetailJson.h"

namespace {

const char* kId = "6d848512-8671-3f12-9e8a-fabc015aea3d";

// Reads in binary mode, so no byte is translated. A file that cannot be opened gives an empty
// string, which BM_PackageToPlansAndAreas tests for.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Package {
  std::string bytes = ReadAll(std::filesystem::path(BRINDLEMERE_CONTENT_OUT) /
                              "assets/generated/aa_zip_6d26eda9b14a08945654c496c709d79d8db46a18.txt");
  // The password is the MD5 text of the id followed by the key file's contents. Trailing line
  // breaks are dropped first, since a final newline in that file would change the hash.
  std::string password = [] {
    std::string suffix = ReadAll(BRINDLEMERE_ZIP_KEY_FILE);
    while (!suffix.empty() && (suffix.back() == '\n' || suffix.back() == '\r')) suffix.pop_back();
    return core::Utils::ToMD5String(std::string(kId) + suffix);
  }();
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "brindlemere-bench-package";
};

// Built on the first call and kept, so the benchmarks share one copy and read the files outside
// their timed loops.
const Package& ThePackage() {
  static Package package;
  return package;
}

// Every entry read into memory, nothing written.
std::vector<std::pair<std::string, std::string>> Unzip(const Package& p) {
  zip_error_t error;
  zip_error_init(&error);
  // The 0 tells libzip not to free the buffer: the bytes stay owned by the package and must
  // outlive the archive.
  zip_source_t* source = zip_source_buffer_create(p.bytes.data(), p.bytes.size(), 0, &error);
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  // Set before any entry is opened, because zip_fopen_index decrypts with this default.
  zip_set_default_password(archive, p.password.c_str());
  std::vector<std::pair<std::string, std::string>> entries;
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat);
    // Sized to the uncompressed length, so a single read can take the whole entry.
    std::string data(stat.size, '\0');
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    zip_fread(file, data.data(), data.size());
    zip_fclose(file);
    // The name belongs to the archive; it is copied into a string here, before zip_discard frees
    // it.
    entries.emplace_back(stat.name, std::move(data));
  }
  zip_discard(archive);
  zip_error_fini(&error);
  return entries;
}

void BM_PackageToPlansAndAreas(benchmark::State& state) {
  const auto& p = ThePackage();
  if (p.bytes.empty()) {
    state.SkipWithError("the built-in package is missing; build the content first");
    return;
  }
  size_t areas = 0;
  for (auto _ : state) {
    // Each iteration unpacks to disk and reads detail.json back, so file access counts in this
    // time, unlike in BM_BareUnzip.
    data::ZipReader::ExtractToFolder(p.bytes, p.folder.string(), p.password);
    auto detail = net::DetailJson::Read(*core::LocalFileService::ReadAllBytes((p.folder / "detail.json").string()));
    data::LevelProgressExtendable progress;
    data::GamePlayModel::ParseMetadata(*detail, progress);
    // Kept outside the loop because progress ends with its iteration.
    areas = progress.areas->size();
    benchmark::DoNotOptimize(progress.plans);
  }
  state.counters["areas"] = static_cast<double>(areas);
  std::filesystem::remove_all(p.folder);
}

void BM_BareUnzip(benchmark::State& state) {
  const auto& p = ThePackage();
  for (auto _ : state) benchmark::DoNotOptimize(Unzip(p));
}

void BM_RegionWebPDecode(benchmark::State& state) {
  const auto& p = ThePackage();
  // Unpacked before the loop, so only decoding is timed. If several names end in the suffix, the
  // last one wins.
  std::string region;
  for (auto& [name, bytes] : Unzip(p))
    if (name.ends_with("_region")) region = bytes;
  for (auto _ : state) {
    int w = 0, h = 0;
    uint8_t* pixels = WebPDecodeRGBA(reinterpret_cast<const uint8_t*>(region.data()), region.size(), &w, &h);
    benchmark::DoNotOptimize(pixels);
    // WebPDecodeRGBA allocates a new buffer on each call, so it is released every iteration,
    // within the timed part.
    WebPFree(pixels);
    state.counters["width"] = w;
  }
}

}  // namespace

BENCHMARK(BM_PackageToPlansAndAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareUnzip)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegionWebPDecode)->Unit(benchmark::kMillisecond);
