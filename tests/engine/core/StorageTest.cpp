// Preferences and clocks.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Clock.h"
#include "platform/engine/HeadlessPlayer.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefs.h"

namespace {

// Checks what is kept on disk and what the clocks and languages report: preferences across
// restarts, cut writes and damaged files, then time zones, a stopwatch and translated terms. Tests
// that touch files start from an emptied temporary folder whose name carries the process id, so
// two runs at once do not share it. Preferences are used both through a player, which saves them
// at the end of a frame and at exit, and as separate stores opened on a file. The clock tests
// replace shared clocks and reset them at the end, or later tests would see the replacements.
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
  // The first player is gone by now, so these values can only come from the files in the same
  // folder.
  engine::HeadlessPlayer player({.dataDir = dir});
  auto& p = engine::Prefs::Get();
  EXPECT_EQ(p.GetInt("LOGIN_DAYS"), 3);
  EXPECT_FLOAT_EQ(p.GetFloat("DAY0_IAA_REVENUE"), 0.25f);
  EXPECT_EQ(p.GetString("LAST_DATE"), "12/30/2026");
  EXPECT_FALSE(p.HasKey("gone"));
  EXPECT_EQ(p.GetInt("LAST_DATE", -1), -1) << "a key of another kind gives the default";
  // Not even a whole number is converted: LOGIN_DAYS holds the integer 3, yet reading it as a
  // float gives the default.
  EXPECT_EQ(p.GetFloat("LOGIN_DAYS", -1.f), -1.f);
}

TEST(Prefs, AWriteInterruptedHalfWayLeavesTheOldFile) {
  auto dir = FreshDir("prefs-crash");
  {
    engine::HeadlessPlayer player({.dataDir = dir});
    engine::Prefs::Get().SetInt("COUNT", 1);
    player.Step();
    engine::Prefs::Get().SetInt("COUNT", 2);
    // Makes the file far longer than the 100 bytes allowed below, so the cut falls inside the
    // content.
    engine::Prefs::Get().SetString("BIG", std::string(4096, 'x'));
    engine::InterruptNextWriteAfter(100);
    player.Step();  // the process "dies" half way through this write
  }
  // The interruption spent itself on one write, so the save made when the first player was
  // destroyed went through.
  engine::HeadlessPlayer player({.dataDir = dir});
  EXPECT_EQ(engine::Prefs::Get().GetInt("COUNT"), 2) << "the exit save wrote the new file";

  // Now a file torn by some other writer: the store starts empty and says so.
  std::ofstream(dir / "torn.json") << "{\"COUNT\": 3, \"BI";
  engine::LogCapture log;
  // The text breaks off inside its second key. COUNT is complete before that point, but nothing is
  // salvaged from a file that does not parse.
  engine::Prefs torn(dir / "torn.json");
  EXPECT_FALSE(torn.HasKey("COUNT"));
  EXPECT_TRUE(log.Contains(engine::LogType::Error, "damaged"));
}

// Reads in binary mode, so the comparison with a file kept aside is byte for byte.
std::string Slurp(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Prefs, OnlyTheKindsTheStoreHoldsAreLoadedAndTheRestIsRefusedWithoutLosingTheValidOnes) {
  // Each file holds the user's valid values around one the store cannot hold.
  // Nested values were kept and written back indented a level deeper each, so a
  // few kilobytes of [[[[ grew with the square of their depth at every save.
  const std::string deep = std::string(3000, '[') + std::string(3000, ']');
  struct Case {
    const char* what;
    std::string value;
  };
  const Case cases[] = {
      {"a deeply nested array", deep},
      {"a nested object", R"({"a": {"b": {"c": 1}}})"},
      {"a boolean", "true"},
      {"null", "null"},
      {"the largest unsigned 64-bit integer", "18446744073709551615"},
      {"an integer beyond 32 bits", "-2147483649"},
      {"a number beyond a float", "1e300"},
  };
  for (const Case& c : cases) {
    // The same name is used in each round; emptying the folder keeps the store and the .bad copy
    // of the previous case out of this one.
    auto dir = FreshDir("prefs-kinds");
    auto file = dir / "prefs.json";
    // The value is spliced in as raw JSON, so true arrives as a boolean and not as a string.
    const std::string original = R"({"LOGIN_DAYS": 3, "bad": )" + c.value + R"(, "RATE": 0.5, "LAST_DATE": "12/30/2026"})";
    std::ofstream(file) << original;
    engine::LogCapture log;
    engine::Prefs prefs(file);
    EXPECT_EQ(prefs.GetInt("LOGIN_DAYS"), 3) << c.what;
    EXPECT_FLOAT_EQ(prefs.GetFloat("RATE"), 0.5f) << c.what;
    EXPECT_EQ(prefs.GetString("LAST_DATE"), "12/30/2026") << c.what;
    EXPECT_FALSE(prefs.HasKey("bad")) << c.what;
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "refused: bad")) << c.what;
    EXPECT_EQ(Slurp(dir / "prefs.json.bad"), original) << "the file as it was is kept aside: " << c.what;
    ASSERT_TRUE(prefs.Save());
    // The deep array alone takes 6000 bytes, so a file under 200 shows that the refused value was
    // not written back.
    EXPECT_LT(std::filesystem::file_size(file), 200u) << c.what;
    engine::Prefs again(file);
    EXPECT_EQ(again.GetInt("LOGIN_DAYS"), 3) << c.what;
    EXPECT_FALSE(again.HasKey("bad")) << c.what;
  }
  // The edges that fit are kept.
  auto dir = FreshDir("prefs-edges");
  std::ofstream(dir / "prefs.json") << R"({"MAX": 2147483647, "MIN": -2147483648, "BIG": 3.0e38})";
  engine::Prefs edges(dir / "prefs.json");
  EXPECT_EQ(edges.GetInt("MAX"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int, and negating that literal
  // would give a wider type.
  EXPECT_EQ(edges.GetInt("MIN"), -2147483647 - 1);
  EXPECT_FLOAT_EQ(edges.GetFloat("BIG"), 3.0e38f);
  // The copy is made only when something was refused; a file at the very limits leaves none.
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json.bad"));
}

TEST(Prefs, AFileThatIsNoStoreIsKeptAsideAndTheLogSaysSo) {
  // An array at the top, an object cut inside a key, 100000 unclosed brackets and a bare string.
  // The first and the last are valid JSON, so a successful parse is not enough to accept a file,
  // and a parser recursing once per bracket could run out of stack on the third.
  for (const std::string& text : std::vector<std::string>{R"([{"COUNT": 3}])", R"({"COUNT": 3, "BI)",
                                                          std::string(100000, '['), "\"text\""}) {
    auto dir = FreshDir("prefs-whole");
    std::ofstream(dir / "prefs.json") << text;
    engine::LogCapture log;
    engine::Prefs prefs(dir / "prefs.json");
    EXPECT_FALSE(prefs.HasKey("COUNT")) << text.substr(0, 20);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "damaged")) << text.substr(0, 20);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "starting empty")) << text.substr(0, 20);
    EXPECT_EQ(Slurp(dir / "prefs.json.bad"), text) << text.substr(0, 20);
    // The next save writes a new store; what the user had stays aside.
    prefs.SetInt("COUNT", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(Slurp(dir / "prefs.json.bad"), text) << text.substr(0, 20);
  }
}

TEST(Prefs, CrashDuringWriteKeepsPreviousContent) {
  auto dir = FreshDir("atomic");
  auto file = dir / "prefs.json";
  // Written directly and without a player, so no save at exit can replace the file and hide what
  // the interrupted write left behind.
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
  // An offset of 5 h 30 min: 20:00 on 31 December becomes 01:30 on 1 January, which carries
  // through day, month and year at once.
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
  // West of UTC by 3 h 30 min, 20:00 becomes 16:30. Dropping the half hour would give 17.
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(-(3 * 3600 + 1800)));
  EXPECT_EQ(utc.ToLocalTime().Hour(), 16);
  EXPECT_EQ(engine::DateTime::FromUnixMillis(0).Year(), 1970);
  // 2026 is not a leap year, and an impossible date throws instead of rolling over to 1 March.
  EXPECT_THROW(engine::DateTime::FromParts(2026, 2, 29), std::out_of_range);

  engine::Clocks::Reset();
}

TEST(Clocks, StopwatchRunsOnTheMonotonicClock) {
  // A clock moved by hand makes the reading exact: the 250 ms before Stop count, the 1000 ms after
  // it do not.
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
  // Has to come before ChooseStartLanguage, which picks Turkish from it; otherwise the result
  // would depend on the machine running the test.
  l.SetSystemLanguageForTest(engine::SystemLanguage::Turkish);
  l.ChooseStartLanguage();
  EXPECT_EQ(l.CurrentLanguage(), "Turkish");
  EXPECT_EQ(l.Translate("10107"), "Ipucu");
  EXPECT_TRUE(l.SetCurrentLanguage("English"));
  EXPECT_EQ(l.CurrentLanguageCode(), "en");
  EXPECT_FALSE(l.SetCurrentLanguage("Klingon"));
  engine::LogCapture log;
  // A term with no translation comes back as its own key and leaves a log entry, so callers always
  // have some text to show.
  EXPECT_EQ(l.Translate("nope"), "nope");
  EXPECT_TRUE(log.Contains("nope"));
  // The region selects the traditional script and the encoding after the dot does not matter. The
  // locale C names no language.
  EXPECT_EQ(engine::SystemLanguageFromLocale("zh_TW.UTF-8"), engine::SystemLanguage::ChineseTraditional);
  EXPECT_EQ(engine::SystemLanguageFromLocale("fi_FI"), engine::SystemLanguage::Finnish);
  EXPECT_EQ(engine::SystemLanguageFromLocale("C"), engine::SystemLanguage::Unknown);
}

}  // namespace
