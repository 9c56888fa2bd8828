/*
 * Loads one translation table per JSON file and looks terms up in the table of the current
 * language. Tables are keyed by English language names, the same names that kLanguages gives for
 * each system language, and that shared spelling links the detected locale to a table. LoadTables
 * has to run before ChooseStartLanguage or SetCurrentLanguage, since both accept only languages
 * whose table is loaded, apart from the English fallback at start.
 */
#include "platform/engine/Localization.h"

#include <algorithm>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Log.h"

namespace engine {

namespace {
// Ties an enum value to its table name and its locale code.
struct LanguageInfo {
  SystemLanguage language;
  const char* name;
  const char* code;
};
// The name must match the "language" field of a table file exactly, or that table is not found for
// the system language.
const LanguageInfo kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},     {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},           {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},     {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Czech, "Czech", "cs"},             {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},             {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},       {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},         {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},           {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},           {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},     {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},         {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},           {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},   {SystemLanguage::Norwegian, "Norwegian", "nb"},
    {SystemLanguage::Polish, "Polish", "pl"},           {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},       {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"}, {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},     {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},         {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},         {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},   {SystemLanguage::Hindi, "Hindi", "hi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", "zh-CN"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", "zh-TW"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
};
}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
  for (auto& l : kLanguages)
    if (l.language == language) return l.name;
  return "Unknown";
}

// Reduces a locale to language and region: "pt-BR.UTF-8" becomes "pt_BR", then "pt" and "BR", and
// gives Portuguese. Without a dot or a separator the whole string is the language, so "C" ends as
// Unknown.
SystemLanguage SystemLanguageFromLocale(const std::string& locale) {
  std::string s = locale.substr(0, locale.find('.'));
  std::replace(s.begin(), s.end(), '-', '_');
  std::string lang = s.substr(0, s.find('_'));
  std::string region = s.find('_') == std::string::npos ? "" : s.substr(s.find('_') + 1);
  std::transform(lang.begin(), lang.end(), lang.begin(), ::tolower);
  // Chinese is settled before the table search because the script depends on the region: "zh_TW"
  // is Traditional, a bare "zh" Simplified.
  if (lang == "zh") {
    if (region == "TW" || region == "HK" || region == "MO" || region == "Hant") return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  // The table lists Norwegian only under "nb", so the other two codes are mapped by hand.
  if (lang == "nn" || lang == "no") return SystemLanguage::Norwegian;
  for (auto& l : kLanguages)
    if (lang == l.code) return l.language;
  return SystemLanguage::Unknown;
}

Localization& Localization::Get() {
  static Localization localization;
  return localization;
}

void Localization::LoadTables(const std::filesystem::path& folder) {
  std::error_code ec;
  // With the error code passed in, a folder that cannot be opened gives an empty loop instead of
  // an exception, and no tables are added.
  for (auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (entry.path().extension() != ".json") continue;
    auto text = ReadFile(entry.path());
    if (!text) continue;
    try {
      auto doc = nlohmann::json::parse(*text);
      // Filled locally and stored only once everything has parsed, so a damaged file adds nothing
      // and leaves an already loaded table for that language intact. A valid second file for the
      // same language replaces the first.
      Table table;
      table.code = doc.at("code").get<std::string>();
      // A file without terms still registers its language, with no translations.
      if (doc.contains("terms"))
        for (auto& [k, v] : doc["terms"].items()) table.terms[k] = v.get<std::string>();
      tables_[doc.at("language").get<std::string>()] = std::move(table);
    } catch (const std::exception& e) {
      LogError("Localisation table " + entry.path().string() + " is damaged: " + e.what());
    }
  }
}

// An override wins over the environment. An unset LANG and an unrecognised locale both give
// English, so callers never get Unknown from detection.
SystemLanguage Localization::systemLanguage() const {
  if (hasOverride_) return systemOverride_;
  const char* lang = std::getenv("LANG");
  SystemLanguage l = lang ? SystemLanguageFromLocale(lang) : SystemLanguage::Unknown;
  return l == SystemLanguage::Unknown ? SystemLanguage::English : l;
}

void Localization::ChooseStartLanguage() {
  std::string name = SystemLanguageName(systemLanguage());
  // English is chosen even if its table is not loaded; lookups then fail and Translate returns the
  // keys.
  current_ = tables_.count(name) ? name : "English";
}

bool Localization::SetCurrentLanguage(const std::string& name) {
  // An unknown name leaves the current language unchanged.
  if (!tables_.count(name)) {
    LogWarning("No localisation table for " + name);
    return false;
  }
  current_ = name;
  return true;
}

std::string Localization::CurrentLanguageCode() const {
  auto it = tables_.find(current_);
  // The code comes from the table file, not from kLanguages; "en" stands in when the current
  // language has no table.
  return it == tables_.end() ? "en" : it->second.code;
}

std::vector<std::string> Localization::Languages() const {
  std::vector<std::string> out;
  for (auto& [name, t] : tables_) out.push_back(name);
  return out;
}

// Leaves out untouched when it returns false, and logs nothing, so it suits terms that may be
// absent.
bool Localization::TryTranslate(const std::string& key, std::string& out) const {
  auto it = tables_.find(current_);
  if (it == tables_.end()) return false;
  auto term = it->second.terms.find(key);
  if (term == it->second.terms.end()) return false;
  out = term->second;
  return true;
}

std::string Localization::Translate(const std::string& key) const {
  std::string out;
  if (TryTranslate(key, out)) return out;
  LogWarning("Missing localisation term " + key + " for " + current_);
  // Falling back to the key gives the caller a text that shows which term is missing. There is no
  // second lookup in English.
  return key;
}

}  // namespace engine
