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

uint32_t Crc32(const uint8_t* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void AppendBigEndian(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void AppendChunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
  AppendBigEndian(out, static_cast<uint32_t>(data.size()));
  const size_t typeAt = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  AppendBigEndian(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

// A valid PNG header declaring `width` × `height` RGBA, with one tiny IDAT: a
// few dozen bytes that ask a careless decoder for width × height × 4 bytes.
std::vector<uint8_t> PngDeclaring(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  AppendBigEndian(header, width);
  AppendBigEndian(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter method, no interlace
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "IDAT", {0x78, 0x9C, 0x63, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01});  // zlib of one zero byte
  AppendChunk(png, "IEND", {});
  return png;
}

// A real JPEG whose frame header is rewritten to declare `width` × `height`.
std::vector<uint8_t> JpegDeclaring(uint16_t width, uint16_t height) {
  std::vector<uint8_t> jpeg = MakeJpeg(16, 16);
  for (size_t i = 2; i + 8 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // baseline frame: length, precision, height, width
      jpeg[i + 5] = static_cast<uint8_t>(height >> 8);
      jpeg[i + 6] = static_cast<uint8_t>(height);
      jpeg[i + 7] = static_cast<uint8_t>(width >> 8);
      jpeg[i + 8] = static_cast<uint8_t>(width);
      return jpeg;
    }
  }
  ADD_FAILURE() << "no baseline frame header";
  return jpeg;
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

TEST_F(ImageCodecTest, ImagesDeclaringMoreThanAPictureNeedsAreRefusedBeforeDecoding) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"PNG 16384 x 16384 in a few bytes", PngDeclaring(16384, 16384)},
      {"PNG one pixel too wide", PngDeclaring(kMaxImageSide + 1, 1)},
      {"PNG one pixel too tall", PngDeclaring(1, kMaxImageSide + 1)},
      {"JPEG 16384 x 16384", JpegDeclaring(16384, 16384)},
      {"JPEG one pixel too wide", JpegDeclaring(kMaxImageSide + 1, 16)},
  };
  EXPECT_LT(cases[0].bytes.size(), 100u);
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find("unsupported size"), std::string::npos) << c.what << ": " << error;
  }
  // The longest side allowed still decodes.
  const std::vector<Color32> row(kMaxImageSide, kBlue);
  auto widest = DecodeImage(EncodePng(row.data(), kMaxImageSide, 1));
  ASSERT_TRUE(widest);
  EXPECT_EQ(widest->width, kMaxImageSide);
}

TEST_F(ImageCodecTest, AJpegTheDecoderWarnsAboutIsDamaged) {
  // libjpeg papers over these with grey or repeated rows and a warning; the
  // picture they give is not the file's, so the decode fails.
  const std::vector<uint8_t> whole = MakeJpeg(64, 64);
  ASSERT_TRUE(DecodeImage(whole));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<uint8_t> noEnd(whole.begin(), whole.end() - 2);  // the end marker is missing
  std::vector<uint8_t> cut(whole.begin(), whole.begin() + whole.size() * 3 / 4);
  std::vector<uint8_t> stray = whole;  // a restart marker in the middle of the picture data
  stray.insert(stray.begin() + static_cast<std::ptrdiff_t>(whole.size() * 2 / 3), {0xFF, 0xD4});
  for (const Case& c : {Case{"no end marker", noEnd}, Case{"cut at three quarters", cut}, Case{"stray marker", stray}}) {
    std::string error;
    EXPECT_FALSE(DecodeImage(c.bytes, &error)) << c.what;
    EXPECT_NE(error.find("JPEG: "), std::string::npos) << c.what << ": " << error;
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
