#include "platform/engine/Prefs.h"

#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/CheckedNumber.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {

Prefs* g_installed = nullptr;

// Reads a preferences file through the JSON library's events, keeping only the
// top-level members of the kinds the store holds. A nested value is walked with
// a depth count and never built: a file of [[[[... costs nothing to refuse,
// where a built tree would also be written back with one more indent a level,
// a size that grows with the square of the depth.
class PrefsFileReader final : public nlohmann::json::json_sax_t {
 public:
  nlohmann::json values = nlohmann::json::object();
  std::vector<std::string> refused;  // "key (what it was)", in file order
  std::string failure;               // why the whole file is refused, when it is

  bool null() override { return Scalar(std::nullopt, "null"); }
  bool boolean(bool) override { return Scalar(std::nullopt, "a boolean"); }
  bool number_integer(number_integer_t v) override { return Int(CheckedNumber<int>(v)); }
  bool number_unsigned(number_unsigned_t v) override { return Int(CheckedNumber<int>(v)); }
  bool number_float(number_float_t v, const string_t&) override {
    // Kept as read (SetFloat stores a float widened to double), so an unchanged value saves unchanged.
    auto value = CheckedNumber<float>(v) ? std::optional<nlohmann::json>(v) : std::nullopt;
    return Scalar(std::move(value), "a number beyond a float's range");
  }
  bool string(string_t& v) override { return Scalar(nlohmann::json(std::move(v)), ""); }
  bool binary(binary_t&) override { return Scalar(std::nullopt, "binary data"); }
  bool start_object(std::size_t) override { return Open("an object"); }
  bool start_array(std::size_t) override { return Open("an array"); }
  bool end_object() override { return Close(); }
  bool end_array() override { return Close(); }
  bool key(string_t& k) override {
    if (depth_ == 1) key_ = std::move(k);
    return true;
  }
  bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& e) override {
    failure = e.what();
    return false;
  }

 private:
  // A value at the top level of the store: kept, or refused and named.
  bool Scalar(std::optional<nlohmann::json> value, const char* what) {
    if (depth_ == 0) return NotAnObject();
    if (depth_ > 1) return true;  // inside a refused value
    if (value)
      values[key_] = std::move(*value);
    else
      refused.push_back(key_ + " (" + what + ")");
    return true;
  }
  bool Int(std::optional<int> value) {
    return Scalar(value ? std::optional<nlohmann::json>(*value) : std::nullopt, "an integer beyond 32 bits");
  }
  bool Open(const char* what) {
    if (depth_ == 0 && std::string_view(what) != "an object") return NotAnObject();
    if (depth_ == 1) refused.push_back(key_ + " (" + what + ")");
    ++depth_;
    return true;
  }
  bool Close() {
    --depth_;
    return true;
  }
  bool NotAnObject() {
    failure = "not an object";
    return false;
  }

  std::size_t depth_ = 0;
  std::string key_;
};

std::filesystem::path AsideName(const std::filesystem::path& file) {
  auto aside = file;
  aside += ".bad";
  return aside;
}

}  // namespace

Prefs::Prefs() = default;

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file)) {
  auto text = ReadFile(file_);
  if (!text) return;
  PrefsFileReader reader;
  const auto aside = AsideName(file_);
  std::error_code ec;
  if (!nlohmann::json::sax_parse(*text, &reader) || !reader.values.is_object()) {
    // Nothing in it can be trusted; moved aside, so the next save does not overwrite what the user had.
    std::filesystem::rename(file_, aside, ec);
    LogError("Preferences file " + file_.string() + " is damaged (" + reader.failure + "); starting empty" +
             (ec ? ", and it could not be kept aside: " + ec.message() : "; the file is kept as " + aside.string()));
    return;
  }
  values_ = std::move(reader.values);
  if (reader.refused.empty()) return;
  // The valid values stay; the file as it was is kept beside before the next save leaves them out.
  std::filesystem::copy_file(file_, aside, std::filesystem::copy_options::overwrite_existing, ec);
  std::string names;
  for (const auto& r : reader.refused) names += (names.empty() ? "" : ", ") + r;
  LogWarning("Preferences file " + file_.string() + " holds values the store does not keep, refused: " + names +
             "; the other " + std::to_string(values_.size()) + " values are kept" +
             (ec ? "" : ", and the file as it was is kept as " + aside.string()));
  dirty_ = true;
}

Prefs& Prefs::Get() {
  static Prefs memory;
  return g_installed ? *g_installed : memory;
}

void Prefs::Install(Prefs* prefs) { g_installed = prefs; }

int Prefs::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  return JsonNumber<int>(*it).value_or(defaultValue);
}

float Prefs::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end() || !it->is_number_float()) return defaultValue;
  return JsonNumber<float>(*it).value_or(defaultValue);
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
