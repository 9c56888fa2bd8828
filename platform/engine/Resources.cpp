/*
 * Finds files under two root folders and turns them into objects. Resource lookups run at once: a
 * relative path is checked, tried with each extension, then read or parsed. Asset loads are queued
 * with the current frame number and finished by a later Pump, which checks the address and kind
 * against the catalogue and shares objects already loaded. Failures come back as an empty optional
 * or a null pointer, so SetRoot must run before lookups can find anything.
 */
#include "platform/engine/Resources.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/FrameLoop.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// Resource paths and addresses come from our own content, but keep them inside their folder anyway.
bool IsSafeRelative(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  std::filesystem::path p(path);
  // Whole path components are compared, so "a/../b" is refused while "a..b" passes.
  for (auto& part : p)
    if (part == "..") return false;
  return true;
}
}  // namespace

Resources& Resources::Get() {
  static Resources resources;
  return resources;
}

void Resources::SetRoot(const std::filesystem::path& resourcesFolder) {
  root_ = resourcesFolder;
  // Cache keys hold the type and path but not the root, so old entries would otherwise answer for
  // the new folder.
  cache_.clear();
}

std::optional<std::filesystem::path> Resources::Resolve(const std::string& path,
                                                        const std::vector<std::string>& extensions) const {
  if (!IsSafeRelative(path)) return std::nullopt;
  std::error_code ec;
  for (auto& ext : extensions) {
    auto candidate = root_ / (path + ext);
    // The error_code overload returns false on a filesystem error instead of throwing, and the
    // search goes on to the next extension.
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& path) const {
  auto file = Resolve(path, {".json", ".txt", ""});
  if (!file) return std::nullopt;
  return ReadFile(*file);
}

std::optional<nlohmann::json> Resources::LoadJson(const std::string& path) const {
  auto text = LoadText(path);
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (const std::exception& e) {
    LogError("Resource " + path + " is not valid JSON: " + e.what());
    return std::nullopt;
  }
}

Assets& Assets::Get() {
  static Assets assets;
  // The static initialiser registers the text loader once, before the first caller receives the
  // instance.
  static bool textRegistered = [] {
    assets.RegisterKind<TextAsset>("text", [](const std::filesystem::path& file) -> std::shared_ptr<TextAsset> {
      auto bytes = ReadFile(file);
      if (!bytes) return nullptr;
      return std::make_shared<TextAsset>(TextAsset{file.stem().string(), std::move(*bytes)});
    });
    return true;
  }();
  (void)textRegistered;
  return assets;
}

void Assets::SetRoot(const std::filesystem::path& assetsFolder) {
  root_ = assetsFolder;
  // Registered kinds and queued loads survive a change of root; Pump looks the queued ones up in
  // the new catalogue.
  catalog_.clear();
  loaded_.clear();
  auto text = ReadFile(assetsFolder / "catalog.json");
  if (!text) {
    LogWarning("No asset catalogue in " + assetsFolder.string());
    return;
  }
  try {
    auto doc = nlohmann::json::parse(*text);
    for (auto& [address, entry] : doc.at("assets").items()) {
      std::string file = entry.at("file").get<std::string>();
      if (!IsSafeRelative(file)) {
        LogError("Asset " + address + " names a file outside the asset folder");
        continue;
      }
      catalog_[address] = Entry{assetsFolder / file, entry.at("kind").get<std::string>()};
    }
  } catch (const std::exception& e) {
    // Entries stored before the exception stay in the catalogue.
    LogError(std::string("Asset catalogue is damaged: ") + e.what());
  }
}

std::optional<std::string> Assets::KindOf(const std::string& address) const {
  auto it = catalog_.find(address);
  if (it == catalog_.end()) return std::nullopt;
  return it->second.kind;
}

void Assets::Enqueue(const std::string& address, const std::string& kind,
                     std::function<void(std::shared_ptr<void>)> done) {
  auto* loop = FrameLoop::TryCurrent();
  int64_t frame = loop ? loop->time().frameCount : 0;
  pending_.push_back(Pending{address, kind, frame, std::move(done)});
}

void Assets::Pump() {
  auto* loop = FrameLoop::TryCurrent();
  int64_t frame = loop ? loop->time().frameCount : 0;
  std::vector<Pending> due;
  std::vector<Pending> later;
  // A load queued in frame 7 waits while the frame is 7 and runs in frame 8.
  for (auto& p : pending_) (p.frame < frame ? due : later).push_back(std::move(p));
  // Replaced before any callback runs, so a load requested from inside one joins the queue for a
  // later Pump.
  pending_ = std::move(later);
  for (auto& p : due) {
    std::shared_ptr<void> object;
    auto it = catalog_.find(p.address);
    if (it == catalog_.end()) {
      LogWarning("No asset at address " + p.address);
    } else if (it->second.kind != p.kind) {
      LogWarning("Asset " + p.address + " is a " + it->second.kind + ", not a " + (p.kind.empty() ? "?" : p.kind));
    } else if (auto cached = loaded_.find(p.address); cached != loaded_.end()) {
      object = cached->second;
    } else if (auto loader = loaders_.find(p.kind); loader != loaders_.end()) {
      try {
        object = loader->second(it->second.file);
      } catch (...) {
        Logger::Get().LogException(std::current_exception());
      }
      // A null result is not cached, so the next request tries the loader again.
      if (object) loaded_[p.address] = object;
    }
    // Called on failure too, with null, so the waiting task still completes.
    p.done(object);
  }
}

}  // namespace engine
