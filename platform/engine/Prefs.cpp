#include "platform/engine/Prefs.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
Prefs* g_installed = nullptr;
}

Prefs::Prefs() = default;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  auto text = ReadFile(file_);
  if (!text) return;
  try {
    auto parsed = nlohmann::json::parse(*text);
    if (!parsed.is_object()) throw std::runtime_error("not an object");
    values_ = std::move(parsed);
  } catch (const std::exception& e) {
    LogError("Preferences file " + file_.string() + " is damaged (" + e.what() + "); starting empty");
    values_ = nlohmann::json::object();
  }
}

Prefs& Prefs::Get() {
  static Prefs memory;
  return g_installed ? *g_installed : memory;
}

void Prefs::Install(Prefs* prefs) { g_installed = prefs; }

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_integer()) return defaultValue;
  return it->get<int>();
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return it->get<float>();
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

void Prefs::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void Prefs::SetFloat(const std::string& key, float value) {
  values_[key] = static_cast<double>(value);
  dirty_ = true;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

bool Prefs::HasKey(const std::string& key) const { return values_.contains(key); }

void Prefs::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void Prefs::DeleteAll() {
  values_ = nlohmann::json::object();
  dirty_ = true;
}

bool Prefs::Save() {
  if (!dirty_ || file_.empty()) {
    dirty_ = false;
    return true;
  }
  // Invalid UTF-8 in a stored string must not lose the whole file.
  std::string text = values_.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
  if (!WriteFileAtomic(file_, text)) return false;
  dirty_ = false;
  return true;
}

}  // namespace engine
