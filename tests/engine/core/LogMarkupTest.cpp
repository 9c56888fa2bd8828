// The markup in log texts: ANSI colour and weight on a terminal, plain text
// elsewhere, and the texts the handlers and the sink receive left as logged.

#include <gtest/gtest.h>

#include "platform/engine/Log.h"

namespace {

using engine::LogMarkup;
using engine::RenderLogMarkup;

TEST(LogMarkup, ColourAndWeightBecomeAnsiOnATerminalAndGoInPlainText) {
  struct Case {
    std::string text, ansi, plain;
  };
  const Case cases[] = {
      {"<color=#EFD51D>【BusMessage】LaunchPageDisplay</color>",
       "\x1b[38;2;239;213;29m【BusMessage】LaunchPageDisplay\x1b[39m\x1b[0m", "【BusMessage】LaunchPageDisplay"},
      // Nested colours restore the outer one; the alpha digits are read and ignored.
      {"<color=#ff0000>a<color=#00FF0080>b</color>c</color>d",
       "\x1b[38;2;255;0;0ma\x1b[38;2;0;255;0mb\x1b[38;2;255;0;0mc\x1b[39md\x1b[0m", "abcd"},
      {"<b>bold</b> <i>it</i> <size=30>big</size>", "\x1b[1mbold\x1b[22m \x1b[3mit\x1b[23m big\x1b[0m",
       "bold it big"},
      // A colour left open is reset at the end of the line.
      {"<color=#21FF00>open", "\x1b[38;2;33;255;0mopen\x1b[0m", "open"},
      // Not markup, or malformed: kept as written.
      {"1 < 2 > 0", "1 < 2 > 0", "1 < 2 > 0"},
      {"<color=#GG0000>x</color>", "<color=#GG0000>x\x1b[39m\x1b[0m", "<color=#GG0000>x"},
      {"<color=red>x", "<color=red>x", "<color=red>x"},
      {"<size=big>x</size", "<size=big>x</size", "<size=big>x</size"},
      {"<unknown>x<", "<unknown>x<", "<unknown>x<"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RenderLogMarkup(c.text, LogMarkup::Ansi), c.ansi) << c.text;
    EXPECT_EQ(RenderLogMarkup(c.text, LogMarkup::Plain), c.plain) << c.text;
  }
}

TEST(LogMarkup, StandardErrorShowsTheRenderedLineWhileTheSinkGetsTheTextAsLogged) {
  auto& logger = engine::Logger::Get();
  const LogMarkup before = logger.markup();
  const std::string text = "<color=#EFD51D>【BusMessage】ItemChanged</color>";
  for (LogMarkup mode : {LogMarkup::Ansi, LogMarkup::Plain}) {
    logger.SetMarkup(mode);
    engine::LogCapture capture;
    testing::internal::CaptureStderr();
    engine::Log(text);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "[Log] " + RenderLogMarkup(text, mode) + "\n");
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_EQ(capture.Lines()[0].text, text);
  }
  logger.SetMarkup(before);
}

}  // namespace
