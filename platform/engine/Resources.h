#pragma once
// Resources by path (packaged with the app under resources/) and assets by
// address (a catalogue, assets/catalog.json, maps each address to a file and a
// kind). Loaders per type are registered by the modules that own the types;
// text and JSON records are built in. A load that finds nothing, or a resource
// of another kind, gives none.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Task.h"

namespace engine {

// The bytes of a text asset (a zip archive, for example).
struct TextAsset {
  std::string name;
  std::string bytes;
  const std::string& text() const { return bytes; }
};

class Resources {
 public:
  static Resources& Get();

  void SetRoot(const std::filesystem::path& resourcesFolder);
  const std::filesystem::path& root() const { return root_; }

  // The file for a resource path, trying the given extensions in order.
  std::optional<std::filesystem::path> Resolve(const std::string& path, const std::vector<std::string>& extensions) const;
  std::optional<std::string> LoadText(const std::string& path) const;  // ".json", ".txt", then as is
  std::optional<nlohmann::json> LoadJson(const std::string& path) const;

  // Registers the loader of a type: it receives the resource path and gives the object or nullptr.
  template <class T>
  void RegisterLoader(std::function<std::shared_ptr<T>(const std::string& path)> loader) {
    loaders_[std::type_index(typeid(T))] = [loader](const std::string& p) -> std::shared_ptr<void> { return loader(p); };
  }
  // Loaded once, then shared.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    auto key = std::make_pair(std::type_index(typeid(T)), path);
    if (auto it = cache_.find(key); it != cache_.end()) return std::static_pointer_cast<T>(it->second);
    auto loader = loaders_.find(std::type_index(typeid(T)));
    if (loader == loaders_.end()) return nullptr;
    auto object = loader->second(path);
    if (object) cache_[key] = object;
    return std::static_pointer_cast<T>(object);
  }
  void ClearCache() { cache_.clear(); }

 private:
  std::filesystem::path root_;
  std::map<std::type_index, std::function<std::shared_ptr<void>(const std::string&)>> loaders_;
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
};

// The result of an asynchronous load by address.
template <class T>
struct AssetHandle {
  bool valid = false;
  Task<std::shared_ptr<T>> task;
  std::shared_ptr<T> Result() const { return task.IsDone() && !task.IsFaulted() ? task.Result() : nullptr; }
  // Textures by address live for the run; releasing only drops this handle's hold.
  void Release() { valid = false; }
};

class Assets {
 public:
  static Assets& Get();

  // Reads the catalogue of `assetsFolder`.
  void SetRoot(const std::filesystem::path& assetsFolder);
  bool Exists(const std::string& address) const { return catalog_.count(address) > 0; }
  std::optional<std::string> KindOf(const std::string& address) const;

  template <class T>
  void RegisterKind(const std::string& kind, std::function<std::shared_ptr<T>(const std::filesystem::path& file)> loader) {
    kinds_[std::type_index(typeid(T))] = kind;
    loaders_[kind] = [loader](const std::filesystem::path& f) -> std::shared_ptr<void> { return loader(f); };
  }

  // Completes at the frame loop's platform step of the next frame: with the
  // object, or with nullptr when the address is unknown, of another kind, or unreadable.
  template <class T>
  AssetHandle<T> LoadAsync(const std::string& address) {
    auto kind = kinds_.find(std::type_index(typeid(T)));
    CompletionSource<std::shared_ptr<T>> source;
    std::string kindName = kind == kinds_.end() ? std::string() : kind->second;
    Enqueue(address, kindName, [source](std::shared_ptr<void> object) mutable {
      source.TrySetResult(std::static_pointer_cast<T>(object));
    });
    return AssetHandle<T>{true, source.GetTask()};
  }

  // Runs the loads that are due; the player calls it at the platform step.
  void Pump();
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  struct Entry {
    std::filesystem::path file;
    std::string kind;
  };
  struct Pending {
    std::string address;
    std::string kind;
    int64_t frame;
    std::function<void(std::shared_ptr<void>)> done;
  };
  void Enqueue(const std::string& address, const std::string& kind, std::function<void(std::shared_ptr<void>)> done);

  std::filesystem::path root_;
  std::map<std::string, Entry> catalog_;
  std::map<std::type_index, std::string> kinds_;
  std::map<std::string, std::function<std::shared_ptr<void>(const std::filesystem::path&)>> loaders_;
  std::map<std::string, std::shared_ptr<void>> loaded_;  // by address, for the run
  std::vector<Pending> pending_;
};

}  // namespace engine
