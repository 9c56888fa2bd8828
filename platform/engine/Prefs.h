#pragma once
// Key-value preferences: ints, floats and strings under fixed keys. The store
// is one JSON object in "prefs.json" under the data directory, written
// atomically at the end of any frame in which a value changed, on pause and at
// exit. A key read as the wrong kind gives the default.
//
// The store holds nothing but those three kinds. Loading keeps every top-level
// value that is a string, an integer of 32 bits or a number within a float's
// range, and refuses the rest (objects, arrays, booleans, null, numbers out of
// range), naming each in the log; the file as it was is then copied to
// "prefs.json.bad" before the next save writes the kept values alone. A file
// that is not a JSON object at all gives an empty store, logged as an error,
// and is moved to "prefs.json.bad" rather than overwritten.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class Prefs {
 public:
  // An in-memory store (tests); nothing is written.
  Prefs();
  // A store backed by `file`, read now.
  explicit Prefs(std::filesystem::path file);

  // The store of this run; an in-memory one until a player installs another.
  static Prefs& Get();
  static void Install(Prefs* prefs);

  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();

  bool dirty() const { return dirty_; }
  // Writes the file if anything changed. Returns false when a write failed.
  bool Save();
  const std::filesystem::path& file() const { return file_; }

 private:
  nlohmann::json values_ = nlohmann::json::object();
  std::filesystem::path file_;
  bool dirty_ = false;
};

}  // namespace engine
