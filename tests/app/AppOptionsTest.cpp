// The command line: the screen size and the pacing options, and the refusals
// that end the program with exit code 2 before anything starts.

#include <gtest/gtest.h>

#include "app/AppOptions.h"

namespace {

// An empty result means the arguments were refused, with the reason left in error.
std::optional<app::AppOptions> Parse(std::vector<std::string> args, std::string& error) {
  return app::ParseOptions(args, error);
}

TEST(AppOptions, ScreenTakesWidthByHeightWithinTheSupportedSides) {
  std::string error;
  auto standard = Parse({}, error);
  ASSERT_TRUE(standard);
  EXPECT_EQ(standard->screenWidth, 540);
  EXPECT_EQ(standard->screenHeight, 960);
  EXPECT_FALSE(standard->fast);

  auto hd = Parse({"--screen", "1080x1920", "--fast"}, error);
  ASSERT_TRUE(hd) << error;
  EXPECT_EQ(hd->screenWidth, 1080);
  EXPECT_EQ(hd->screenHeight, 1920);
  EXPECT_TRUE(hd->fast);
  // Both limits are inclusive: 64 and 4096 pass here, while 63 and 4097 are refused in the next
  // test.
  auto edges = Parse({"--screen", "64x4096"}, error);
  ASSERT_TRUE(edges) << error;
  EXPECT_EQ(edges->screenWidth, 64);
  EXPECT_EQ(edges->screenHeight, 4096);
}

TEST(AppOptions, BadScreenSizesAreRefusedWithTheReason) {
  // Covers missing and extra parts, a capital X, signs, spaces, fractions, sides out of range and
  // a number too large for 32 bits.
  for (const char* bad : {"", "1080", "1080x", "x1920", "1080X1920", "1080x1920x3", "0x960", "-540x960", "+540x960",
                          "540x-960", "63x960", "540x4097", "99999999999x960", "540 x960", "540x960 ", "abcxdef",
                          "540.5x960"}) {
    // A new string for each case, so a message left by the case before cannot satisfy the check.
    std::string error;
    EXPECT_FALSE(Parse({"--screen", bad}, error)) << bad;
    EXPECT_NE(error.find("--screen needs WIDTHxHEIGHT"), std::string::npos) << bad << ": " << error;
  }
  std::string error;
  // With no value after the option the message is a different one from that for a malformed size.
  EXPECT_FALSE(Parse({"--screen"}, error));
  EXPECT_EQ(error, "--screen needs a value");
}

}  // namespace
