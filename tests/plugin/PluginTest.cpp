// The plugin stand-in: PDF pages whole and in windows, WebP decoding bounded
// by its buffer, and device facts.

#include <gtest/gtest.h>

#include <cstring>

#include "platform/engine/Device.h"
#include "platform/engine/graphics/ImageCodec.h"
#include "platform/plugin/PdfDocument.h"
#include "platform/plugin/UtilFunctions.h"
#include "platform/plugin/WebPLoader.h"
#include "tests/plugin/PluginFixtures.h"

namespace plugin {
namespace {

// A window has to hold exactly the pixels that the whole page has at the same place, so the full
// render serves as the reference for both the banded renders and the windows.
TEST(PdfDocument, WindowsOfThePageMatchTheWholePage) {
  fixtures::TempFolder dir;
  fixtures::WriteOutlinePdf(dir.File("outline.pdf"), 300, 200);
  std::string error;
  auto pdf = PdfDocument::Open(dir.File("outline.pdf"), &error);
  ASSERT_TRUE(pdf) << error;
  // Stretched to a target of another aspect, as the canvas asks for.
  const int W = 256, H = 256;
  const auto whole = pdf->Render(W, H, 0, 0, W, H);
  int black = 0, clear = 0;
  for (const auto& p : whole) {
    if (p.a == 255 && p.r == 0 && p.g == 0 && p.b == 0) ++black;
    if (p.a == 0) ++clear;
  }
  // Both counts are loose lower bounds out of 65536 pixels. They rule out a blank or fully painted
  // reference, against which the comparisons below would prove little.
  EXPECT_GT(black, 500);   // the strokes
  EXPECT_GT(clear, 30000);  // transparent paper
  // Rendered in bands side by side on the workers, the page is the same.
  for (int bands : {2, 3, 7}) {
    // 256 rows or columns do not divide evenly by 3 or 7, so these counts also cover bands of
    // unequal size.
    const auto banded = pdf->Render(W, H, 0, 0, W, H, bands);
    ASSERT_EQ(banded.size(), whole.size());
    EXPECT_EQ(0, std::memcmp(banded.data(), whole.data(), whole.size() * sizeof(whole[0]))) << bands << " bands";
  }
  struct Window {
    int left, top, w, h;
  };
  // The last two windows leave the page. With left -50 and top -20, window pixel (50, 20) is page
  // pixel (0, 0). At 250, only the first 6 columns and rows lie on the page.
  for (const Window win : {Window{0, 0, 100, 100}, Window{100, 37, 100, 100}, Window{200, 200, 100, 100},
                           Window{-50, -20, 100, 80}, Window{250, 250, 40, 40}}) {
    const auto part = pdf->Render(W, H, win.left, win.top, win.w, win.h);
    ASSERT_EQ(part.size(), static_cast<size_t>(win.w * win.h));
    for (int y = 0; y < win.h; ++y) {
      for (int x = 0; x < win.w; ++x) {
        const int px = win.left + x, py = win.top + y;
        // Outside the page the expected pixel is fully transparent. The bounds are tested first,
        // so the reference is never indexed out of range.
        const engine::Color32 want =
            px >= 0 && py >= 0 && px < W && py < H ? whole[static_cast<size_t>(py) * W + px] : engine::Color32(0, 0, 0, 0);
        // Rows in the part are as long as the window is wide, not as long as the page.
        const auto got = part[static_cast<size_t>(y) * win.w + x];
        ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "window " << win.left << "," << win.top << " pixel " << x << "," << y;
      }
    }
  }
}

TEST(PdfDocument, MissingOrDamagedFilesAreReported) {
  fixtures::TempFolder dir;
  std::string error;
  EXPECT_FALSE(PdfDocument::Open(dir.File("none.pdf"), &error));
  EXPECT_FALSE(error.empty());
  fixtures::WriteOutlinePdf(dir.File("cut.pdf"), 100, 100);
  // Keeping 30 percent leaves the start of a real PDF but cuts off its end, where the
  // cross-reference data is.
  fixtures::Truncate(dir.File("cut.pdf"), 0.3);
  EXPECT_FALSE(PdfDocument::Open(dir.File("cut.pdf"), &error));
  std::ofstream(dir.File("text.pdf")) << "not a pdf";
  EXPECT_FALSE(PdfDocument::Open(dir.File("text.pdf"), &error));
}

// The ids cover the colour layout: 0 is the transparent background, 300 becomes green 1 and blue
// 44 (256 + 44), and 65535 fills both channels.
TEST(WebP, FillDecodesExactlyIntoABufferOfTheImageSize) {
  fixtures::TempFolder dir;
  const auto region = fixtures::RegionBands(40, 30, {0, 1, 300, 65535});
  fixtures::WriteWebP(dir.File("region"), region, 40, 30, true);

  // The filler value makes bytes the decoder leaves out show up in the comparison, including those
  // of the transparent band.
  std::vector<uint8_t> buffer(40 * 30 * 4, 0xAB);
  std::string error;
  ASSERT_TRUE(FillWebPBytes(buffer, 40, 30, dir.File("region"), &error)) << error;
  EXPECT_EQ(0, std::memcmp(buffer.data(), region.data(), buffer.size()));

  // Any other size writes nothing, and fails.
  struct Case {
    int w, h;
    size_t bytes;
  };
  // The first case swaps the sides and so has the correct 4800 bytes, which means that a check of
  // the byte count alone would miss it. The third has the right sides but is one pixel short.
  for (const Case c : {Case{30, 40, 30 * 40 * 4}, Case{40, 29, 40 * 29 * 4}, Case{40, 30, 40 * 30 * 4 - 4},
                       Case{20, 15, 20 * 15 * 4}}) {
    std::vector<uint8_t> other(c.bytes, 0xCD);
    EXPECT_FALSE(FillWebPBytes(other, c.w, c.h, dir.File("region"), &error)) << c.w << "x" << c.h;
    // An untouched filler shows that the refusal came before any write, not after a partial
    // decode.
    EXPECT_TRUE(std::all_of(other.begin(), other.end(), [](uint8_t b) { return b == 0xCD; }));
  }
  // A 0 × 0 buffer gets nothing and succeeds.
  std::vector<uint8_t> none;
  EXPECT_TRUE(FillWebPBytes(none, 0, 0, dir.File("region"), &error));
}

TEST(WebP, DamagedAndMissingFilesAreReportedNotRead) {
  fixtures::TempFolder dir;
  const auto region = fixtures::RegionBands(64, 64, {1, 2});
  fixtures::WriteWebP(dir.File("cut"), region, 64, 64, true);
  fixtures::Truncate(dir.File("cut"), 0.6);
  // Begins like a WebP container, so recognising the opening letters is not enough to reject it.
  std::ofstream(dir.File("text")) << "RIFF....WEBPnonsense";
  for (const char* name : {"cut", "text", "missing"}) {
    std::string error;
    EXPECT_FALSE(DecodeWebPFile(dir.File(name), &error)) << name;
    std::vector<uint8_t> buffer(64 * 64 * 4, 7);
    EXPECT_FALSE(FillWebPBytes(buffer, 64, 64, dir.File(name), &error)) << name;
    EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](uint8_t b) { return b == 7; })) << name;
  }
}

// The header of a lossless WebP declaring `width` × `height` (each at most
// 16384), followed by a few bytes of nonsense: a careless decoder allocates for
// the declared size before it finds the data missing.
std::string WebPDeclaring(uint32_t width, uint32_t height) {
  // Shifting writes the lowest byte first whatever the byte order of the machine, as RIFF sizes
  // require.
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  // Each side is stored minus one in 14 bits, so 16384 becomes 16383 and sets all of them. A
  // larger width would spill into the height, and 0 would wrap around.
  const uint32_t bits = (width - 1) | ((height - 1) << 14) | (1u << 28);  // sizes, alpha, version 0
  // One signature byte, four header bytes and eleven zeros make 16 bytes, an even length that
  // needs no RIFF padding.
  const std::string chunk = std::string(1, '\x2F') + le32(bits) + std::string(11, '\0');
  // The outer size counts the four letters of WEBP, the 8-byte chunk header and the chunk: 4 + 8 +
  // 16 = 28.
  return "RIFF" + le32(static_cast<uint32_t>(4 + 8 + chunk.size())) + "WEBP" + "VP8L" +
         le32(static_cast<uint32_t>(chunk.size())) + chunk;
}

TEST(WebP, ImagesDeclaringMoreThanAPictureNeedsAreRefusedBeforeDecoding) {
  fixtures::TempFolder dir;
  std::ofstream(dir.File("huge"), std::ios::binary) << WebPDeclaring(16384, 16384);
  std::ofstream(dir.File("wide"), std::ios::binary) << WebPDeclaring(engine::kMaxImageSide + 1, 1);
  // A real image one pixel taller than allowed.
  const int tall = engine::kMaxImageSide + 1;
  // This file is complete and valid, so its refusal can only come from the size limit.
  fixtures::WriteWebP(dir.File("tall"), fixtures::RegionBands(2, tall, {1}), 2, tall, true);
  for (const char* name : {"huge", "wide", "tall"}) {
    std::string error;
    EXPECT_FALSE(DecodeWebPFile(dir.File(name), &error)) << name;
    // The two files with made-up headers would fail to decode anyway. The message proves that they
    // were turned down for their size.
    EXPECT_NE(error.find("is larger than"), std::string::npos) << name << ": " << error;
  }
  // The longest side allowed still decodes.
  fixtures::WriteWebP(dir.File("longest"), fixtures::RegionBands(2, tall - 1, {1}), 2, tall - 1, true);
  std::string error;
  auto longest = DecodeWebPFile(dir.File("longest"), &error);
  ASSERT_TRUE(longest) << error;
  EXPECT_EQ(longest->height, engine::kMaxImageSide);
}

// The facts object is shared, and each Load replaces what the one before it set. The order of the
// loads therefore matters: defaults, then a full file, then a damaged one.
TEST(DeviceFacts, ComeFromTheDeviceFileWithDefaults) {
  fixtures::TempFolder dir;
  auto& util = UtilFunctions::Get();
  util.Load(dir.File("device.json"));  // no file: every default
  EXPECT_EQ(util.GetCarrierNetworkType(), "4g");
  EXPECT_EQ(util.GetRegionCodeEx(), "");
  EXPECT_FALSE(util.IsOnlinePreinstallApp("com.brindlemere.app"));
  EXPECT_EQ(util.GetGAID(), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(util.GetLimitAdTrackingEnabled(), "false");
  EXPECT_EQ(util.GetModel(), "Linux");
  EXPECT_EQ(util.GetLocale(), "en_US");
  EXPECT_EQ(util.GetBuildID(), "linux");
  EXPECT_FALSE(util.GetOSVersion().empty());
  // Without a file the version is taken from the engine's device object, not from a fixed default.
  EXPECT_EQ(util.GetVersion(), engine::Device::Get().version);

  std::ofstream(dir.File("device.json"))
      << R"({"manufacturer":"OPPO","carrierNetworkType":"5g","regionCode":"DE","onlinePreinstall":true,"model":"X1","osVersion":"14"})";
  util.Load(dir.File("device.json"));
  EXPECT_EQ(util.GetManufacturer(), "OPPO");
  EXPECT_EQ(util.GetCarrierNetworkType(), "5g");
  EXPECT_EQ(util.GetRegionCodeEx(), "DE");
  EXPECT_TRUE(util.IsOnlinePreinstallApp("com.brindlemere.app"));
  EXPECT_EQ(util.GetModel(), "X1");
  EXPECT_EQ(util.GetOSVersion(), "14");

  std::ofstream(dir.File("device.json")) << "{damaged";
  util.Load(dir.File("device.json"));
  // The damaged file brings back the default instead of keeping the 5g loaded before it.
  EXPECT_EQ(util.GetCarrierNetworkType(), "4g");
  // Loading a missing file leaves the shared object at its defaults for whatever runs next in this
  // process.
  util.Load(dir.File("none.json"));
}

}  // namespace
}  // namespace plugin
