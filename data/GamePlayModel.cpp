/*
 * Turns a picture record into a progress record the game can draw. PrepareLevelForPlay decides
 * whether stored data is enough or the package has to be loaded; the loading then sets the file
 * paths, gets the archive from the assets or the web, unpacks it on a worker and parses it on a
 * worker. The paths and canvas size must be set before parsing, which reads both from the record.
 * Failures of these steps are logged and reach the caller as a connection, zip or level data
 * exception, and plans and areas are set only once the whole package has passed its checks.
 */
#include "data/GamePlayModel.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <set>

#include "core/BenchmarkService.h"
#include "core/BusService.h"
#include "core/Exceptions.h"
#include "core/Framework.h"
#include "core/Messages.h"
#include "core/Utils.h"
#include "data/GalleryLevelList.h"
#include "data/Settle.h"
#include "data/records/formats/MessagePackSerializer.h"
#include "data/records/formats/NrbfCollections.h"
#include "data/package/UnpackedPackage.h"
#include "data/package/ZipReader.h"
#include "data/records/PictureId.h"
#include "net/web/EngineHttpRequest.h"
#include "net/web/WebRequestService.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

#ifndef BRINDLEMERE_ZIP_KEY_SUFFIX_VALUE
#define BRINDLEMERE_ZIP_KEY_SUFFIX_VALUE ""
#endif

namespace data {

// Joined to the picture id before hashing to make the package password, so it has to match the one
// the packages were made with.
std::string GamePlayModel::zipKeySuffix = BRINDLEMERE_ZIP_KEY_SUFFIX_VALUE;

namespace {

namespace fs = std::filesystem;

// Without a bus service the message is dropped, so loading does not depend on anyone listening.
void Send(core::BusMessage&& message) {
  if (auto* bus = core::Framework::GetService<core::BusService>()) bus->SendMessage(message);
}

// Splits keeping empty pieces.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  // The pieces are views into `text`, so the text must outlive them. "a||b" gives "a", "" and "b",
  // and an empty text gives one empty piece, which lets the number readers below refuse gaps.
  std::vector<std::string_view> pieces;
  while (true) {
    auto at = text.find(separator);
    pieces.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return pieces;
    text.remove_prefix(at + 1);
  }
}

// Marked noreturn, so callers can go on after a check without a branch for the failed case.
[[noreturn]] void Malformed(const std::string& what, std::string_view piece) {
  throw std::invalid_argument("Malformed " + what + " in the package description: \"" + std::string(piece) + "\"");
}

int32_t ReadInt(std::string_view text, const char* what) {
  std::string_view digits = text;
  // std::from_chars does not accept a leading plus, so one is taken off: "+5" reads as 5, while
  // "++5" is refused below.
  if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
  if (digits.empty() || digits.front() == '+') Malformed(what, text);
  int32_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Both tests are needed: the error catches text that is no number or is beyond int32, and the
  // end position catches a tail, as in "12a", where 12 alone would parse.
  if (error != std::errc() || end != digits.data() + digits.size()) Malformed(what, text);
  return value;
}

// A decimal text with an optional sign and a point as the separator, whatever the device's language.
float ReadFloat(std::string_view text, const char* what) {
  std::string_view body = text;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) body.remove_prefix(1);
  // The characters are checked before parsing because std::from_chars would also take words such
  // as "inf" and "nan". "-.5" passes; "1e5", "1.2.3" and a lone sign do not.
  bool digits = false, point = false;
  for (char c : body) {
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      Malformed(what, text);
    }
  }
  if (!digits) Malformed(what, text);
  // Looking at the front is valid here because the loop found at least one digit, so the text is
  // not empty.
  std::string_view parse = text.front() == '+' ? text.substr(1) : text;
  float value = 0;
  auto [end, error] = std::from_chars(parse.data(), parse.data() + parse.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != parse.data() + parse.size()) Malformed(what, text);
  return value;
}

// Accepts "#" and six hex digits in either case. Keys are later compared as written, so "#ff0000"
// and "#FF0000" count as different colours.
bool IsColourKey(std::string_view key) {
  if (key.size() != 7 || key[0] != '#') return false;
  for (char c : key.substr(1))
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the search would keep finding a match.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

GamePlayModel::GamePlayModel() = default;
GamePlayModel::~GamePlayModel() = default;

// ---------------------------------------------------------------- package loading

GamePlayModel::Progress GamePlayModel::GenerateLevelProgress(const std::string& id) {
  auto progress = std::make_shared<LevelProgressExtendable>();
  progress->id = id;
  return progress;
}

std::map<std::string, std::string> GamePlayModel::CacheFilePathDic(const std::string& levelId) const {
  // The id becomes both a folder name and part of file names, so it is checked before any path is
  // built from it.
  RequireSafePictureId(levelId);
  const std::string folder = fileService_->cacheRoot() + "/" + levelId + "/";
  return {{"json", folder + "detail.json"},
          {"origin", folder + levelId + "_origin"},
          {"region", folder + levelId + "_region"},
          {"colored", folder + levelId + "_colored"},
          {"b", folder + "b"}};
}

// Has to run before ReadPackageData, which takes the paths and the stencil size from the record.
void GamePlayModel::LateInitProgress(LevelProgressExtendable& progress) const {
  std::string sizeType = progress.levelInfo && progress.levelInfo->sizeType ? *progress.levelInfo->sizeType : "";
  progress.imageRenderSpecific = core::ImageRenderSpecific::BuildByStringType(sizeType);
  std::map<std::string, std::string> paths;
  try {
    paths = CacheFilePathDic(progress.id);
  } catch (const UnsafePictureIdException& e) {
    engine::LogError(e.what());
    // An id that cannot name a file is reported as corrupted level data, so callers meet the same
    // exception as for an unknown canvas kind.
    throw core::CorruptedLevelDataException();
  }
  // These keys must match those in CacheFilePathDic: operator[] would quietly give an empty path
  // for a key that is not there.
  progress.detailJson = paths["json"];
  progress.pdfImage = paths["origin"];
  progress.stencilImage = paths["region"];
  progress.textureImage = paths["colored"];
  progress.bboxFile = paths["b"];
  // No canvas can be made for an unknown kind of picture; refuse it here rather than in the game.
  if (progress.imageRenderSpecific.IsAllZero()) {
    engine::LogError("Unknown picture size type \"" + sizeType + "\" of " + progress.id);
    throw core::CorruptedLevelDataException();
  }
}

// For example, indices "#FF0000:1|#00FF00:2" with plans "4,5#FF0000|7#00FF00" gives two slots:
// plan 1 in red with areas 4 and 5, and plan 2 in green with area 7. The center text must then
// list areas 4, 5 and 7, each as id, x, y and font size.
void GamePlayModel::ParseMetadata(const net::DetailJson& detailJson, LevelProgressExtendable& progress) {
  // Only the first text of an array is used; a missing array, an empty one or a null first entry
  // is refused.
  auto first = [](const net::JsonTextArray& array, const char* key) -> std::string {
    if (!array || array->empty() || !array->front()) throw std::invalid_argument(std::string("detail.json has no ") + key);
    return *array->front();
  };
  const std::string indices = first(detailJson.indices, "indices");
  const std::string plans = first(detailJson.plans, "plans");
  if (!detailJson.center) throw std::invalid_argument("detail.json has no center");
  const std::string center = *detailJson.center;

  std::map<std::string, int32_t> planNumberByColour;
  auto colourPieces = Split(indices, '|');
  for (std::string_view piece : colourPieces) {
    auto parts = Split(piece, ':');
    if (parts.size() < 2 || !IsColourKey(parts[0])) Malformed("colour entry", piece);
    planNumberByColour[std::string(parts[0])] = ReadInt(parts[1], "plan number");
  }
  // There is one slot for each colour entry, so the plan numbers have to run from 1 to this count
  // without gaps or repeats.
  const int32_t slots = static_cast<int32_t>(colourPieces.size());
  auto planArray = std::make_shared<LevelProgressExtendable::PlanArray>(slots);
  for (std::string_view piece : Split(plans, '|')) {
    auto parts = Split(piece, '#');
    if (parts.size() < 2) Malformed("plan", piece);
    // Splitting "4,5#FF0000" at "#" leaves "4,5" and "FF0000", so the sign is put back to match
    // the keys of the colour map.
    std::string key = "#" + std::string(parts[1]);
    auto found = planNumberByColour.find(key);
    if (found == planNumberByColour.end()) {
      engine::LogWarning("Plan filtered out !!");
      continue;
    }
    // The number comes from the package and is used as an array index below, so it is checked
    // against the slots first. Plan numbers start at 1 and the array at 0, hence the minus one.
    if (found->second < 1 || found->second > slots) Malformed("plan number", piece);
    auto plan = std::make_shared<PlanInfo>();
    plan->indices = std::make_shared<std::vector<int32_t>>();
    // A plan without ids is refused too: its empty text splits into one empty piece, which ReadInt
    // rejects.
    for (std::string_view id : Split(parts[0], ',')) plan->indices->push_back(ReadInt(id, "area id"));
    plan->fillColor = key;
    plan->index = found->second;
    (*planArray)[found->second - 1] = plan;
  }
  // A slot stays empty when a number was skipped, when two colours shared one, or when a colour
  // had no plan. With "#FF0000:1|#00FF00:1", slot 2 is never filled.
  for (int32_t slot = 0; slot < slots; ++slot)
    if (!(*planArray)[slot]) throw std::invalid_argument("Plan " + std::to_string(slot + 1) + " has no areas");

  auto areaArray = std::make_shared<LevelProgressExtendable::AreaArray>();
  std::set<int32_t> areaIds;
  for (std::string_view piece : Split(center, '|')) {
    auto parts = Split(piece, ',');
    if (parts.size() < 4) Malformed("area", piece);
    auto area = std::make_shared<AreaInfo>();
    area->index = ReadInt(parts[0], "area id");
    area->centerX = ReadFloat(parts[1], "area centre");
    area->centerY = ReadFloat(parts[2], "area centre");
    // A whole number the record can hold; casting a float beyond int32 would be undefined.
    const auto fontSize = engine::CheckedNumber<int32_t>(ReadFloat(parts[3], "font size"));
    if (!fontSize) Malformed("font size", piece);
    area->fontSize = static_cast<float>(*fontSize);
    // Plans refer to areas by id, so a repeated id would make that link ambiguous.
    if (!areaIds.insert(area->index).second) Malformed("repeated area id", piece);
    areaArray->push_back(area);
  }
  // Every plan must name areas the picture has, or the game could never link them.
  for (const auto& plan : *planArray)
    for (int32_t id : *plan->indices)
      if (!areaIds.count(id)) throw std::invalid_argument("Plan " + std::to_string(plan->index) + " names the unknown area " + std::to_string(id));
  // Set last, after every check that can throw, so a refused description leaves the record as it
  // was.
  progress.plans = planArray;
  progress.areas = areaArray;
}

void GamePlayModel::ReadPackageData(LevelProgressExtendable& progress) {
  auto bytes = core::LocalFileService::ReadAllBytes(progress.detailJson);
  if (!bytes) throw std::runtime_error("The unpacked package of " + progress.id + " has no detail.json");
  auto detail = net::DetailJson::Read(*bytes);
  if (!detail) throw std::runtime_error("detail.json holds no record");
  // Parsed into a record of its own, because the image and box checks that follow can still throw
  // and the caller's record must not be half changed by then.
  LevelProgressExtendable parsed;
  ParseMetadata(*detail, parsed);
  const auto& size = progress.imageRenderSpecific.stencilSize;
  // LateInitProgress has set this size; the region image and the boxes are both checked against
  // it.
  const int width = static_cast<int>(size[0]), height = static_cast<int>(size[1]);
  UnpackedPackage::CheckRegionImage(progress.stencilImage, width, height);
  // The boxes are compared with the areas just parsed, so this check has to come after
  // ParseMetadata.
  UnpackedPackage::CheckBoxes(progress.bboxFile, *parsed.areas, width, height);
  progress.plans = parsed.plans;
  progress.areas = parsed.areas;
}

engine::Task<GamePlayModel::Progress> GamePlayModel::PrepareLevelForPlay(Level info) {
  Progress p = info->progressData;
  // A percentage of zero or more marks a picture whose progress is already known; a fresh load
  // sets it to 0 at its end, so the next open takes this branch.
  if (p && p->percentage >= 0) {
    // A load may still be running from an earlier open. Waiting for it first means the plans and
    // path below are looked at in their final state, and its failure is passed on to this caller.
    if (p->loadTask.Valid()) co_await p->loadTask;
    // A stored picture whose unpacked package has gone (the cache was cleared) is fetched again.
    if (!p->plans || p->detailJson.empty() || !fs::exists(p->detailJson)) {
      p->levelInfo = info;
      // The task is stored before it is awaited, so another open of the same picture can wait for
      // it. Passing true keeps the fills, play time and percentage.
      p->loadTask = AsyncLoadProgressDataFromRemote(p, true);
      co_await p->loadTask;
    }
    co_return info->progressData;
  }
  if (!p) p = GenerateLevelProgress(info->id);
  p->levelInfo = info;
  p->loadTask = AsyncLoadProgressDataFromRemote(p);
  co_await p->loadTask;
  // A record made here is handed over only as the result; this method does not attach it to
  // `info`.
  co_return p;
}

engine::Task<> GamePlayModel::AsyncLoadProgressDataFromRemote(Progress p, bool keepProgress) {
  // Comes first because it refuses an id that may not name a file, and the id is joined into the
  // unpack folder further down. A bad record is thus turned away before anything is fetched.
  LateInitProgress(*p);
  const std::string address = p->levelInfo && p->levelInfo->zipAddress ? *p->levelInfo->zipAddress : "";
  std::optional<std::string> archive;
  std::unique_ptr<net::EngineHttpRequest> request;
  // The prefix tells a package in the app's assets from one on the web.
  if (address.starts_with("aa_zip_")) {
    engine::Log("Addressable load zip true");
    auto handle = engine::Assets::Get().LoadAsync<engine::TextAsset>(address);
    std::shared_ptr<engine::TextAsset> asset = co_await handle.task;
    if (asset) {
      // Copied: the asset system keeps the asset for the run, and the next open of the picture reads it again.
      archive = asset->bytes;
      asset.reset();
      engine::Log("$Addressable aseet load zip Finsh:" + address);
    } else {
      engine::LogError("Failed to load addressable zip at address:" + address);
    }
    // Released whether or not the asset loaded; the bytes needed later are already copied.
    handle.Release();
  } else {
    // Plain http is raised to https before the check, so both kinds of address are accepted but
    // only https is fetched.
    const std::string url = ReplaceAll(address, "http://", "https://");
    // Only web addresses are fetched: a "file://" address from the server would read the device's files.
    if (!url.starts_with("https://")) {
      engine::LogError("Zip file load failed ! [" + url + "]");
      throw core::NetworkConnectionException();
    }
    auto* web = core::Framework::GetService<net::WebRequestService>();
    if (!web) {
      engine::LogError("Zip file load failed ! [" + url + "]");
      throw core::NetworkConnectionException();
    }
    auto started = std::chrono::steady_clock::now();
    // The package is what the user is waiting for: the highest level of the
    // queue, one attempt, and the body kept until it is unpacked.
    request = web->BuildRequest<net::EngineHttpRequest>(5);
    request->url = url;
    request->retryCount = 0;
    request->timeout = 15;
    request->autoDispose = false;
    core::BenchmarkService::StartTiming("Download zip");
    co_await request->Run();
    // Sent before the result is looked at, so a failed download is reported with its time as well.
    core::GameDownloadFinish finished;
    finished.milliseconds = core::BenchmarkService::EndTiming("Download zip");
    finished.pictureId = p->id;
    Send(std::move(finished));
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    if (!request->succeeded()) {
      engine::LogError("Zip file load failed ! [" + url + "]");
      // Automatic disposal is off for this request, so the failure path has to dispose of it
      // before throwing.
      request->Dispose();
      request.reset();
      throw core::NetworkConnectionException();
    }
    core::BenchmarkService::StartTiming("Process downloaded");
    // The archive is a copy of its own, so it can be moved to the worker without depending on the
    // request's buffer.
    archive = std::string(request->data()->begin(), request->data()->end());
    core::ZipDownloaded downloaded;
    downloaded.sizeMegabytes = static_cast<float>(archive->size()) / 1024.0f / 1024.0f;
    // The division is between whole numbers and drops the rest: 5 MB in 2700 ms counts as 2
    // seconds and so as 2.5 MB per second.
    downloaded.seconds = static_cast<float>(elapsed.count() / 1000);
    // A download under a second has no whole seconds to divide by.
    downloaded.megabytesPerSecond = downloaded.seconds > 0 ? downloaded.sizeMegabytes / downloaded.seconds : 0.0f;
    Send(std::move(downloaded));
  }

  const std::string folder = fileService_->cacheRoot() + "/" + p->id + "/";
  core::BenchmarkService::StartTiming("Decompress zip");
  std::exception_ptr failure;
  auto unpacked = std::make_shared<std::vector<std::string>>();
  if (!archive) {
    // Only the asset branch can arrive without an archive, since a failed download has thrown by
    // now. It is reported the same way as a zip that cannot be read.
    failure = std::make_exception_ptr(ZipReadException("There is no package for " + p->id));
  } else {
    // The worker and this coroutine share the bytes and the list of unpacked files through shared
    // pointers, so the lambda copies no package data and its result can be read here afterwards.
    auto bytes = std::make_shared<std::string>(std::move(*archive));
    archive.reset();
    auto password = std::make_shared<std::string>(core::Utils::ToMD5String(p->id + zipKeySuffix));
    auto unpacking = engine::RunOnWorker([bytes, folder, password, unpacked] {
      *unpacked = ZipReader::ExtractToFolder(*bytes, folder, *password);
    });
    // The failure is kept as a value instead of thrown at once, so that the timing is ended and
    // the request disposed of on both outcomes.
    failure = co_await Settle(unpacking);
  }
  core::BenchmarkService::EndTiming("Decompress zip");
  if (request) request->Dispose();
  request.reset();
  if (failure) {
    engine::LogError(MessageOf(failure));
    engine::LogError("Corrupted zip file !");
    throw core::CorruptedZipfileException();
  }

  core::BenchmarkService::StartTiming("Parse meta");
  auto target = p;
  // The worker fills the shared record directly, and this coroutine waits for it before touching
  // the plans and areas.
  auto parsing = engine::RunOnWorker([target] { ReadPackageData(*target); });
  failure = co_await Settle(parsing);
  core::BenchmarkService::EndTiming("Parse meta");
  if (failure) {
    engine::LogError(MessageOf(failure));
    engine::LogError("Failed to parse json file !");
    // The package is refused: what it unpacked goes with it, so no later open finds half a picture.
    ZipReader::RemoveUnpacked(*unpacked, folder);
    throw core::CorruptedLevelDataException();
  }

  core::GameDataParseFinish parseFinished;
  parseFinished.milliseconds = core::BenchmarkService::EndTiming("Process downloaded");
  parseFinished.pictureId = p->id;
  Send(std::move(parseFinished));
  // Reached only when the package was accepted, so a failed first load does not mark the picture
  // as started and the next open loads it again.
  if (!keepProgress) {
    p->previousOperation = std::make_shared<std::vector<int32_t>>();
    p->playTime = 0;
    p->percentage = 0;
  }
}

}  // namespace data
