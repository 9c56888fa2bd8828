#pragma once
// Localisation: the current language (by name, with its code), term lookup in
// one JSON table per language under resources/i18n/, and the system language
// read from LANG. An unknown term translates to its key, and the miss is logged.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
  Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
  Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
  Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};

const char* SystemLanguageName(SystemLanguage language);
// From a locale text such as "tr_TR.UTF-8", "zh_CN", "pt-PT"; Unknown when not recognised.
SystemLanguage SystemLanguageFromLocale(const std::string& locale);

class Localization {
 public:
  static Localization& Get();

  // Reads every "*.json" table of the folder. Tables need "language" and "code".
  void LoadTables(const std::filesystem::path& folder);
  // The system language from LANG; English when unknown.
  SystemLanguage systemLanguage() const;
  void SetSystemLanguageForTest(SystemLanguage language) { systemOverride_ = language; hasOverride_ = true; }
  // Picks the system language when a table exists for it, else English.
  void ChooseStartLanguage();

  const std::string& CurrentLanguage() const { return current_; }
  // Returns false (and keeps the current one) when there is no table for the name.
  bool SetCurrentLanguage(const std::string& name);
  std::string CurrentLanguageCode() const;
  std::vector<std::string> Languages() const;

  std::string Translate(const std::string& key) const;
  bool TryTranslate(const std::string& key, std::string& out) const;

 private:
  struct Table {
    std::string code;
    std::map<std::string, std::string> terms;
  };
  std::map<std::string, Table> tables_;  // by language name
  std::string current_ = "English";
  SystemLanguage systemOverride_ = SystemLanguage::Unknown;
  bool hasOverride_ = false;
};

}  // namespace engine
