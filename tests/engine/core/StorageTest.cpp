// Preferences and clocks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Clock.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Localization.h"

namespace {

std::filesystem::path FreshDir(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / ("brindlemere-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(Prefs, ValuesSurviveARestartAndKindsAreKept) {
  auto dir = FreshDir("prefs");
  {
    engine::HeadlessPlayer player({.dataDir = dir});
    auto& p = engine::Prefs::Get();
    p.SetInt("LOGIN_DAYS", 3);
    p.SetFloat("DAY0_IAA_REVENUE", 0.25f);
    p.SetString("LAST_DATE", "12/30/2026");
    p.SetString("gone", "x");
    p.DeleteKey("gone");
    player.Step();  // written at the end of the frame
  }
  engine::HeadlessPlayer player({.dataDir = dir});
  auto& p = engine::Prefs::Get();
  EXPECT_EQ(p.GetInt("LOGIN_DAYS"), 3);
  EXPECT_FLOAT_EQ(p.GetFloat("DAY0_IAA_REVENUE"), 0.25f);
  EXPECT_EQ(p.GetString("LAST_DATE"), "12/30/2026");
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("LAST_DATE", -1), -1) << "a key of another kind gives the default";
  EXPECT_EQ(p.GetFloat("LOGIN_DAYS", -1.f), -1.f);
}

TEST(Prefs, AWriteInterruptedHalfWayLeavesTheOldFile) {
  auto dir = FreshDir("prefs-crash");
  {
    engine::HeadlessPlayer player({.dataDir = dir});
    engine::Prefs::Get().SetInt("COUNT", 1);
    player.Step();
    engine::Prefs::Get().SetInt("COUNT", 2);
    engine::Prefs::Get().SetString("BIG", std::string(4096, 'x'));
    engine::InterruptNextWriteAfter(100);
    player.Step();  // the process "dies" half way through this write
  }
  engine::HeadlessPlayer player({.dataDir = dir});
  EXPECT_EQ(engine::Prefs::Get().GetInt("COUNT"), 2) << "the exit save wrote the new file";

  // Now a file torn by some other writer: the store starts empty and says so.
  std::ofstream(dir / "torn.json") << "{\"COUNT\": 3, \"BI";
  engine::LogCapture log;
  engine::Prefs torn(dir / "torn.json");
  EXPECT_FALSE(torn.HasKey("COUNT"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "damaged"));
}

TEST(Prefs, CrashDuringWriteKeepsPreviousContent) {
  auto dir = FreshDir("atomic");
  auto file = dir / "prefs.json";
  ASSERT_TRUE(engine::WriteFileAtomic(file, "{\"COUNT\":1}"));
  engine::InterruptNextWriteAfter(5);
  EXPECT_FALSE(engine::WriteFileAtomic(file, "{\"COUNT\":2,\"MORE\":1}"));
  engine::Prefs prefs(file);
  EXPECT_EQ(prefs.GetInt("COUNT"), 1);
}

TEST(Clocks, DateTimeAndZones) {
  // 2026-03-08 06:59:59 UTC is 01:59:59 EST; one second later New York jumps to 03:00 EDT.
  auto before = engine::DateTime::FromParts(2026, 3, 8, 6, 59, 59, engine::DateTimeKind::Utc);
  engine::Clocks::SetZone(std::make_shared<engine::SystemTimeZone>("America/New_York"));
  EXPECT_EQ(before.ToLocalTime().Hour(), 1);
  EXPECT_EQ(before.AddSeconds(1).ToLocalTime().Hour(), 3);
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(5 * 3600 + 1800));
  auto utc = engine::DateTime::FromParts(2026, 12, 31, 20, 0, 0, engine::DateTimeKind::Utc);
  auto local = utc.ToLocalTime();
  EXPECT_EQ(local.Year(), 2027);
  EXPECT_EQ(local.Month(), 1);
  EXPECT_EQ(local.Day(), 1);
  EXPECT_EQ(local.Hour(), 1);
  EXPECT_EQ(local.Minute(), 30);
  EXPECT_EQ(local.ToUniversalTime(), utc);
  EXPECT_EQ(local.DayOfWeekValue(), engine::DayOfWeek::Friday);
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(-(3 * 3600 + 1800)));
  EXPECT_EQ(utc.ToLocalTime().Hour(), 16);
  EXPECT_EQ(engine::DateTime::FromUnixMillis(0).Year(), 1970);
  EXPECT_THROW(engine::DateTime::FromParts(2026, 2, 29), std::out_of_range);

  engine::Clocks::Reset();
}

TEST(Clocks, StopwatchRunsOnTheMonotonicClock) {
  auto mono = std::make_shared<engine::ManualMonotonicClock>();
  engine::Clocks::SetMonotonic(mono);
  auto sw = engine::Stopwatch::StartNew();
  mono->AdvanceMillis(250);
  sw.Stop();
  mono->AdvanceMillis(1000);
  EXPECT_EQ(sw.ElapsedMilliseconds(), 250);
  engine::Clocks::Reset();
}

TEST(Localisation, TermsAndLanguages) {
  auto dir = FreshDir("i18n");
  std::ofstream(dir / "en.json") << R"({"language":"English","code":"en","terms":{"10107":"Hint"}})";
  std::ofstream(dir / "tr.json") << R"({"language":"Turkish","code":"tr","terms":{"10107":"Ipucu"}})";
  auto& l = engine::Localization::Get();
  l.LoadTables(dir);
  l.SetSystemLanguageForTest(engine::SystemLanguage::Turkish);
  l.ChooseStartLanguage();
  EXPECT_EQ(l.CurrentLanguage(), "Turkish");
  EXPECT_EQ(l.Translate("10107"), "Ipucu");
  EXPECT_TRUE(l.SetCurrentLanguage("English"));
  EXPECT_EQ(l.CurrentLanguageCode(), "en");
  EXPECT_FALSE(l.SetCurrentLanguage("Klingon"));
  engine::LogCapture log;
  EXPECT_EQ(l.Translate("nope"), "nope");
  EXPECT_TRUE(log.Contains("nope"));
  EXPECT_EQ(engine::SystemLanguageFromLocale("zh_TW.UTF-8"), engine::SystemLanguage::ChineseTraditional);
  EXPECT_EQ(engine::SystemLanguageFromLocale("fi_FI"), engine::SystemLanguage::Finnish);
  EXPECT_EQ(engine::SystemLanguageFromLocale("C"), engine::SystemLanguage::Unknown);
}

}  // namespace
