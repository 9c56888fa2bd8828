// Utilities: dates in the preferences, MD5, colours, modulo, the checked
// cast, locale facts, memory, the ordered save queue, box files and the
// transform helpers.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/EventManager.h"
#include "core/Extensions.h"
#include "core/Utils.h"
#include "core/placeholders/JavaUtil.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/graphics/RenderTexture.h"
#include "platform/engine/ui/RectTransform.h"

using coretest::CoreTest;
using core::Utils;

TEST_F(CoreTest, ShortDatesRoundTripAndGarbledTextGivesNow) {
  auto christmas = engine::DateTime::FromParts(2023, 12, 25, 18, 30, 0, engine::DateTimeKind::Local);
  // The time of day is dropped and the month comes first. Day 25 cannot pass for a month, so
  // swapped fields would show.
  EXPECT_EQ(Utils::DateTimeToString(christmas), "12/25/2023");
  auto parsed = Utils::StringToDateTime("12/25/2023");
  EXPECT_EQ(parsed.Year(), 2023);
  EXPECT_EQ(parsed.Month(), 12);
  EXPECT_EQ(parsed.Day(), 25);
  // A date without a time is read as midnight.
  EXPECT_EQ(parsed.Hour(), 0);
  // The longer form takes one-digit months and days and a twelve-hour clock: 1 PM becomes 13.
  EXPECT_EQ(Utils::StringToDateTime("3/7/2024 1:05:09 PM").Hour(), 13);

  engine::LogCapture log;
  // Later results are compared with this value exactly, which works because the clock stands still
  // during the test.
  auto now = engine::DateTime::Now();
  // In turn: day before month, year first with dashes, a two-digit year, no text, and month 13
  // with a time. Each gives the current time without throwing, so a caller cannot tell garbled
  // text from today by the result.
  for (const char* bad : {"25/12/2023", "2023-12-25", "12/25/23", "", "13/01/2024 0:00"})
    EXPECT_EQ(Utils::StringToDateTime(bad), now) << bad;
  EXPECT_TRUE(log.Contains("Invalid time string format !!"));

  // An absent preference also reads as now, just as if the date had been saved at this moment.
  EXPECT_EQ(Utils::GetDateFromPlayerPref("missing"), now);
  Utils::SaveCurrentDateToPlayerPref("day");
  EXPECT_EQ(engine::Prefs::Get().GetString("day"), "03/10/2024");
  // The conversion takes local time and undoes the zone shift, so the original milliseconds come
  // back.
  EXPECT_EQ(Utils::ConvertDateTime(engine::DateTime::FromUnixMillis(coretest::kNoonMarch10).ToLocalTime()),
            coretest::kNoonMarch10);
}

TEST_F(CoreTest, TimeZoneOffsetHoursTruncateTowardZero) {
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(5 * 3600 + 1800));
  EXPECT_EQ(Utils::GetTimeZoneOffsetHours(), "5");
  // Minus three and a half hours gives -3, where rounding down would give -4. The half hour is
  // lost, so the text is too coarse for exact time arithmetic.
  engine::Clocks::SetZone(std::make_shared<engine::FixedTimeZone>(-(3 * 3600 + 1800)));
  EXPECT_EQ(Utils::GetTimeZoneOffsetHours(), "-3");
}

TEST_F(CoreTest, TextAndNumberHelpers) {
  EXPECT_EQ(Utils::ToMD5String("abc"), "900150983cd24fb0d6963f7d28e17f72");
  // The whole character becomes a single question mark, not one per byte of its encoding. Texts
  // that differ only in such characters therefore share a hash.
  EXPECT_EQ(Utils::ToMD5String("é"), Utils::ToMD5String("?")) << "non-ASCII becomes '?' as in the ASCII encoding";
  // The built-in remainder of -1 and 5 is -1. Mod brings it into the range 0 to 4, so it can serve
  // as a wrapping index.
  EXPECT_EQ(Utils::Mod(-1, 5), 4);
  EXPECT_EQ(Utils::Mod(7, 5), 2);
  auto c = Utils::ColorFromHexString("#7d8eb9");
  // The pairs 7d, 8e and b9 are 125, 142 and 185 of 255; alpha is not in the text and becomes 1.
  EXPECT_EQ(c, (core::Color{125 / 255.0f, 142 / 255.0f, 185 / 255.0f, 1}));
  EXPECT_EQ(Utils::ColorFromHexString("7d8eb9"), c);
  // One digit too few, one too many, letters outside the hexadecimal range, and no text.
  for (const char* bad : {"#7d8eb", "#7d8eb9a", "#zz8eb9", ""}) {
    try {
      Utils::ColorFromHexString(bad);
      // Reached only when nothing was thrown. It records the failure and lets the remaining cases
      // run.
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Color not valid");
    }
  }
  EXPECT_EQ(Utils::ParseAs<int>(std::any(3)), 3);
  EXPECT_THROW(Utils::ParseAs<int>(std::any()), core::WrongTypeException);
  // The held type must match exactly: a double is not converted to int, even when its value is
  // whole.
  EXPECT_THROW(Utils::ParseAs<int>(std::any(3.0)), core::WrongTypeException);
  EXPECT_EQ(Utils::GetLocationString(3), "Library");
  EXPECT_EQ(Utils::GetLocationString(6), "Unknow");
  // 3900000 / (1024 × 1024) is about 3.7 and is reported as 4, so the figure is not simply cut
  // off.
  EXPECT_EQ(Utils::TotalMemoryInGBFromMeminfo("MemTotal:        3900000 kB"), 4);
  // Unreadable text gives 16, a normal-looking size, so the caller gets no sign that the figure
  // was not measured.
  EXPECT_EQ(Utils::TotalMemoryInGBFromMeminfo("garbage"), 16);
  // More gigabytes than an int32 holds: unreadable, not undefined.
  EXPECT_EQ(Utils::TotalMemoryInGBFromMeminfo("MemTotal: " + std::string(40, '9') + " kB"), 16);
}

TEST_F(CoreTest, CountryCodeFollowsTheSystemLanguage) {
  auto& l10n = engine::Localization::Get();
  l10n.SetSystemLanguageForTest(engine::SystemLanguage::ChineseSimplified);
  EXPECT_EQ(Utils::GetCountryCodeFromLanaguage(), "ZH_HANS");
  l10n.SetSystemLanguageForTest(engine::SystemLanguage::Finnish);
  EXPECT_EQ(Utils::GetCountryCodeFromLanaguage(), "FU");
  EXPECT_EQ(Utils::GetRegionCodeEx(), "FU") << "no plugin region: the language's code";
  // The language belongs to a shared object, so it is set back for the tests that follow.
  l10n.SetSystemLanguageForTest(engine::SystemLanguage::English);
}

TEST_F(CoreTest, SavesRunStrictlyInRequestOrderAndAFailureDoesNotBlockTheNext) {
  std::vector<std::string> trace;
  engine::CompletionSource<> firstDone, secondDone;
  // The queue takes a function and not a running task, because the work must not begin before its
  // turn.
  auto first = Utils::SaveRenderTexture([&]() -> engine::Task<> {
    trace.push_back("first starts");
    return firstDone.GetTask();
  });
  auto second = Utils::SaveRenderTexture([&]() -> engine::Task<> {
    trace.push_back("second starts");
    return secondDone.GetTask();
  });
  // The first save started inside its own call, while the function of the second has not been
  // called yet.
  EXPECT_EQ(trace, (std::vector<std::string>{"first starts"}));
  // Ending the first save, even by failure, starts the second within this very call; no frame has
  // to pass.
  firstDone.TrySetException(std::make_exception_ptr(std::runtime_error("disk full")));
  EXPECT_EQ(trace, (std::vector<std::string>{"first starts", "second starts"}));
  EXPECT_TRUE(first.IsFaulted()) << "the failure reaches the caller";
  secondDone.TrySetResult();
  EXPECT_TRUE(second.IsDone());
  EXPECT_FALSE(second.IsFaulted());
}

TEST_F(CoreTest, TextureSavesGiveThePluginTheSizeThenSaveAndFailWithoutIt) {
  auto texture = engine::RenderTexture::Create(8, 4, engine::TextureFormat::RGBA32);
  std::vector<std::string> calls;
  core::JavaUtil::bridge.setRenderTextureSaveSize = [&](int w, int h) {
    calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h));
  };
  core::JavaUtil::bridge.saveRenderTexture = [&](std::shared_ptr<engine::RenderTexture> t, std::string path) {
    calls.push_back("save " + path + (t == texture ? " (the texture)" : ""));
    return engine::CompletedTask();
  };
  // The save call carries only the texture and the path, so the plugin must hear the size first.
  // The order of the two entries is part of the check.
  auto saved = Utils::SaveRenderTexture(texture, "a_thumbnail.png");
  EXPECT_TRUE(saved.IsDone());
  EXPECT_FALSE(saved.IsFaulted());
  EXPECT_EQ(calls, (std::vector<std::string>{"size 8x4", "save a_thumbnail.png (the texture)"}));

  // The bridge is static and its functions refer to this test's locals, so emptying it also keeps
  // them from being called after those are gone.
  core::JavaUtil::bridge = {};
  auto unsaved = Utils::SaveRenderTexture(texture, "b_thumbnail.png");
  ASSERT_TRUE(unsaved.IsFaulted()) << "no plugin bridge: nothing is saved, and the caller hears so";
  // A missing texture is likewise reported through the task and not thrown from the call.
  EXPECT_TRUE(Utils::SaveRenderTexture(nullptr, "c.png").IsFaulted());
}

TEST_F(CoreTest, BoxFilesReadSixValuesPerBox) {
  auto dir = std::filesystem::temp_directory_path() / ("boxes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  auto write = [&](const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  };
  // Loading does not finish within the call, so the helper steps the player until the task is done
  // and leaves reading its result or fault to the caller.
  auto run = [&](const std::string& path) {
    auto task = Utils::LoadBBoxesFromFile(path);
    player->StepUntil([&] { return task.IsDone(); }, 200, 1);
    return task;
  };
  // Quoted and bare numbers may be mixed in one file. Twelve values make two boxes, filled in file
  // order.
  auto good = run(write("good.json", R"(["1","20","0","4","5","9", 2,30,1,2,3,4])"));
  ASSERT_TRUE(good.Result().has_value());
  EXPECT_EQ(*good.Result(), (std::vector<core::BBox>{{1, 20, 0, 4, 5, 9}, {2, 30, 1, 2, 3, 4}}));
  // A missing file is an ordinary outcome and gives no value; the malformed files below fault the
  // task.
  EXPECT_FALSE(run((dir / "missing.json").string()).Result().has_value());
  // Seven is not a multiple of six. The file is refused as a whole, without keeping the one
  // complete box.
  EXPECT_TRUE(run(write("seven.json", "[1,2,3,4,5,6,7]")).IsFaulted());
  EXPECT_TRUE(run(write("text.json", "[1,2,3,4,5,\"x\"]")).IsFaulted());
  EXPECT_TRUE(run(write("broken.json", "[1,2,")).IsFaulted());
  std::filesystem::remove_all(dir);
}

TEST_F(CoreTest, EventManagerCallsHandlersInOrderUntilRemoved) {
  std::vector<int> got;
  // Handlers are held statically by event type, so this clears what other tests may have left. It
  // must also work when there is nothing to remove.
  core::EventManager::RemoveEvent(core::EventsType::OpenResumeSplash);
  core::EventManager::AddEvent(core::EventsType::OpenResumeSplash, [&](const std::any&) { got.push_back(1); });
  // An empty handler may be added, but sending has to pass over it: the handler after it still
  // gets its call.
  core::EventManager::AddEvent(core::EventsType::OpenResumeSplash, nullptr);
  core::EventManager::AddEvent(core::EventsType::OpenResumeSplash,
                               [&](const std::any& o) { got.push_back(std::any_cast<int>(o)); });
  core::EventManager::SendEvent(core::EventsType::OpenResumeSplash, 7);
  // Nobody listens to this other type, so the list stays at two entries.
  core::EventManager::SendEvent(core::EventsType::CloseResumeSplash, 7);
  EXPECT_EQ(got, (std::vector<int>{1, 7}));
  // Removal is by event type and drops every handler at once. The handlers hold references to this
  // test's locals, so they must not stay registered after it.
  core::EventManager::RemoveEvent(core::EventsType::OpenResumeSplash);
  core::EventManager::SendEvent(core::EventsType::OpenResumeSplash, 7);
  EXPECT_EQ(got.size(), 2u);

  std::vector<int> seen;
  std::vector<int> list{1, 2};
  // Starting at index 1, the visit to 2 appends 3 and the visit to 3 appends 4. The visit to 4
  // appends nothing, which ends the walk. The item is taken by value because appending may move
  // the list's storage.
  core::Extensions::ForEachFrom(list, 1, [&](int v) {
    seen.push_back(v);
    if (v < 4) list.push_back(v + 1);
  });
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4})) << "the count is read anew at each step";
}

TEST_F(CoreTest, TransformHelpersChangeOnlyTheirCoordinate) {
  engine::SceneObject parent("Parent");
  auto& parentRect = parent.AddComponent<engine::RectTransform>();
  parentRect.sizeDelta = {200, 100};
  auto& child = parent.CreateChild("Child").AddComponent<engine::RectTransform>();
  child.SetAnchors({0, 0}, {1, 1});  // stretched: the local position is not the anchored one
  child.SetLocalPosition({10, 20, 3});
  child.localScale = {2, 2, 5};

  // This replaces x, while the two translations add to what is there: x goes 10, -4, -2.5 and y
  // goes 20, 12. Nothing touches z.
  core::Extensions::SetLocalX(child, -4);
  core::Extensions::LocalTranslateX(child, 1.5f);
  core::Extensions::LocalTranslateY(child, -8);
  // The scale is set, not multiplied, so 2 becomes 0.5 and the depth scale keeps its 5.
  core::Extensions::SetLocalScaleXY(child, 0.5f);
  const engine::Vector3 p = child.localPosition();
  EXPECT_FLOAT_EQ(p.x, -2.5f);
  EXPECT_FLOAT_EQ(p.y, 12);
  EXPECT_FLOAT_EQ(p.z, 3);
  EXPECT_FLOAT_EQ(child.localScale.x, 0.5f);
  EXPECT_FLOAT_EQ(child.localScale.y, 0.5f);
  EXPECT_FLOAT_EQ(child.localScale.z, 5);
}
