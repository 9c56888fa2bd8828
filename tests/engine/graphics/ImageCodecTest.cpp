// Decoding and saving keep the orientation convention: a decoded image draws
// upright, and a picture copied through the flipping copy saves upright.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/engine/graphics/ImageCodec.h"
#include "tests/engine/graphics/DrawTestSupport.h"

namespace engine {
namespace {

using namespace testing_support;

// A JPEG of `width` × `height`, top half red, bottom half blue, written with libjpeg.
std::vector<uint8_t> MakeJpeg(int width, int height) {
  jpeg_compress_struct info;
  jpeg_error_mgr errors;
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &buffer, &size);
  info.image_width = width;
  info.image_height = height;
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
  while (info.next_scanline < info.image_height) {
    bool top = info.next_scanline < info.image_height / 2;
    for (int x = 0; x < width; ++x) {
      row[3 * x] = top ? 255 : 0;
      row[3 * x + 1] = 0;
      row[3 * x + 2] = top ? 0 : 255;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  std::vector<uint8_t> out(buffer, buffer + size);
  jpeg_destroy_compress(&info);
  std::free(buffer);
  return out;
}

std::vector<uint8_t> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ImageCodecTest : public DrawTest {
 protected:
  std::filesystem::path Scratch(const std::string& name) {
    auto dir = std::filesystem::path(BRINDLEMERE_BINARY_DIR) / "test-scratch" / "graphics";
    std::filesystem::create_directories(dir);
    return dir / name;
  }
};

TEST_F(ImageCodecTest, PngRoundTripThroughTheFlippingCopyKeepsTheFileUpright) {
  // A 3 × 2 file: top row red, bottom row blue (file order: top row first).
  const Color32 file[] = {kRed, kRed, kRed, kBlue, kBlue, kBlue};
  std::vector<uint8_t> png = EncodePng(file, 3, 2);

  auto texture = Texture2D::Create(1, 1);
  ASSERT_TRUE(texture->LoadImage(png));
  EXPECT_EQ(texture->width(), 3);
  EXPECT_EQ(texture->height(), 2);
  EXPECT_EQ(Color32(texture->GetPixel(0, 1)), kRed);   // top row of the texture
  EXPECT_EQ(Color32(texture->GetPixel(0, 0)), kBlue);  // bottom row

  // The copy for saving turns the picture over, so texture row 0 (saved as the
  // file's first row) holds the top of the picture.
  auto target = Target(3, 2);
  Graphics::Blit(texture, *target, &flipCopy_);
  EXPECT_EQ(PixelAt(*target, 0, 0), kRed);
  auto path = Scratch("round-trip.png");
  ASSERT_TRUE(Graphics::SavePng(*target, path));
  auto saved = DecodeImage(ReadFile(path));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->pixels, std::vector<Color32>(std::begin(file), std::end(file)));
  EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
}

TEST_F(ImageCodecTest, JpegDecodesUprightWhateverTheFileIsCalled) {
  std::vector<uint8_t> jpeg = MakeJpeg(16, 16);
  auto path = Scratch("looks-like-a.png");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());

  auto texture = Texture2D::Create(1, 1);
  ASSERT_TRUE(texture->LoadImage(ReadFile(path)));
  ASSERT_EQ(texture->width(), 16);
  Color top = texture->GetPixel(8, 15), bottom = texture->GetPixel(8, 0);
  EXPECT_GT(top.r, 0.9f);
  EXPECT_LT(top.b, 0.1f);
  EXPECT_GT(bottom.b, 0.9f);
  EXPECT_LT(bottom.r, 0.1f);
  EXPECT_EQ(Color32(top).a, 255);
}

TEST_F(ImageCodecTest, BadBytesFailClearlyAndKeepTheTexture) {
  auto texture = MakeTexture(1, 1, {kGreen});
  std::vector<uint8_t> png = EncodePng(&kRed, 1, 1);
  const std::vector<std::vector<uint8_t>> bad = {
      {},
      {'G', 'I', 'F', '8', '9', 'a'},
      std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),  // truncated PNG
      {0xFF, 0xD8, 0xFF, 0xE0, 0, 0x10, 'J', 'F', 'I', 'F'},            // truncated JPEG
  };
  for (const auto& bytes : bad) {
    LogCapture log;
    EXPECT_FALSE(texture->LoadImage(bytes));
    EXPECT_TRUE(log.Contains(LogType::Error, "could not decode image"));
    EXPECT_EQ(texture->GetPixels32()[0], kGreen);
  }
}

TEST_F(ImageCodecTest, FlippingCopyTurnsRowsOver) {
  auto texture = MakeTexture(2, 3, {kRed, kRed, kGreen, kGreen, kBlue, kBlue});
  auto target = Target(2, 3);
  Graphics::Blit(texture, *target, &flipCopy_);
  auto p = Graphics::ReadPixels(*target);
  EXPECT_EQ(p, (std::vector<Color32>{kBlue, kBlue, kGreen, kGreen, kRed, kRed}));
}

TEST_F(ImageCodecTest, NonReadableTexturesRefusePixelAccessButStillDraw) {
  auto texture = MakeTexture(1, 1, {kBlue});
  texture->Apply(false, true);
  EXPECT_FALSE(texture->isReadable());
  EXPECT_THROW(texture->GetPixels32(), TracedException);
  auto target = Target(1, 1);
  Graphics::Blit(texture, *target);
  EXPECT_EQ(PixelAt(*target, 0, 0), kBlue);
}

}  // namespace
}  // namespace engine
