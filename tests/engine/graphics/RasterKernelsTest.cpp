// Every kernel level this processor has writes the same bytes as the plain
// C++ reference, over every run length up to 67 (every tail of every level),
// alpha 0, 255 and between, NaN and out-of-range floats and every target
// format; and the reference does the blend it promises.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "platform/engine/graphics/RasterKernels.h"
#include "tests/engine/graphics/DrawTestSupport.h"

namespace engine {
namespace {

using namespace testing_support;
using kernels::Level;

// Gives identical inputs and identical starting buffers to the scalar table and to each table from
// VectorLevels, then compares the complete buffers, including what lies past the requested count.
// The scalar table is checked separately against whole-number arithmetic, since agreement alone
// would not show that the shared answer is right. The last test repeats the comparison through
// real draws, with ForcedLevel switching the active table around each rendering. Random inputs
// come from fixed seeds.
constexpr int kMaxRun = 67;
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// ForLevel gives null for a level that cannot be used, and such levels are left out. With an empty
// list the comparison loops have nothing to run.
std::vector<const kernels::Table*> VectorLevels() {
  std::vector<const kernels::Table*> levels;
  for (Level l : {Level::Sse2, Level::Avx2})
    if (const kernels::Table* t = kernels::ForLevel(l)) levels.push_back(t);
  return levels;
}

// Channel values that reach every branch: in range, both ends, beyond, NaN.
float OddFloat(std::mt19937& random) {
  static const float special[] = {0.0f, 1.0f, 0.5f, -0.25f, 1.75f, kNaN, kInf, -kInf, 1e30f, -1e30f};
  std::uniform_int_distribution<int> pick(0, 19);
  // Half the picks, 0 to 9, take a special value, so NaN turns up about once in 20; the rest fall
  // in [0, 1).
  int k = pick(random);
  if (k < 10) return special[k];
  return std::uniform_real_distribution<float>(0, 1)(random);
}

TEST(RasterKernelsTest, ReferenceBlendsStraightAlphaRoundedExactly) {
  const kernels::Table& ref = kernels::scalar::kTable;
  for (int a = 0; a < 256; ++a)
    for (int s = 0; s < 256; s += 5)
      for (int d = 0; d < 256; d += 3) {
        // Dividing a byte by 255 gives its channel value as a float, so the expected result can be
        // worked out in whole bytes from s, a and d.
        float r = s / 255.0f, alpha = a / 255.0f, zero = 0;
        uint8_t keep = 1;
        // The old value d goes into both the red byte, which is the lowest, and the alpha byte,
        // which is the highest, so one pixel tests both formulas.
        uint32_t pixel = static_cast<uint32_t>(d) | static_cast<uint32_t>(d) << 24;
        ref.writeFloat(&pixel, {&r, &zero, &zero, &alpha, &keep}, 1, 1);
        // Divides by 255 to the nearest whole number without floats. For s = 255, a = 128, d = 0:
        // t = 32640, and 65535 / 510 gives 128. A tie cannot occur because 255 is odd.
        auto round255 = [](int t) { return (2 * t + 255) / 510; };
        ASSERT_EQ(pixel & 0xFF, static_cast<uint32_t>(round255(s * a + d * (255 - a)))) << s << " " << d << " " << a;
        // Source alpha is added unscaled and only the old alpha is weighted: a = 128 over d = 255
        // gives 128 + 127 = 255. The sum cannot pass 255.
        ASSERT_EQ(pixel >> 24, static_cast<uint32_t>(a + round255(d * (255 - a)))) << d << " " << a;
      }
}

TEST(RasterKernelsTest, FloatRunsMatchTheReferenceAtEveryLength) {
  std::mt19937 random(7);
  std::uniform_int_distribution<uint32_t> word;
  for (const kernels::Table* level : VectorLevels())
    for (int count = 0; count <= kMaxRun; ++count)
      for (int trial = 0; trial < 20; ++trial)
        for (int blend : {0, 1}) {
          std::vector<float> r(kMaxRun), g(kMaxRun), b(kMaxRun), a(kMaxRun);
          std::vector<uint8_t> keep(kMaxRun);
          for (int i = 0; i < kMaxRun; ++i) {
            r[i] = OddFloat(random);
            g[i] = OddFloat(random);
            b[i] = OddFloat(random);
            // Alpha mode repeats every 4 trials and the keep mode below every 5, so 20 trials pair
            // each remainder of one with each of the other. Runs that are wholly transparent,
            // opaque, dropped or kept reach shortcuts that mixed runs would miss.
            a[i] = trial % 4 == 0 ? 0.0f : trial % 4 == 1 ? 1.0f : OddFloat(random);
            // The mixed case includes 2, so the levels must also agree on a nonzero flag other
            // than 1.
            keep[i] = trial % 5 == 0 ? 0 : trial % 5 == 1 ? 1 : static_cast<uint8_t>(word(random) % 3);
          }
          // One pixel more than the longest run, filled with random data: even at count 67 a write
          // past the end shows up as a difference.
          std::vector<uint32_t> want(kMaxRun + 1), got;
          for (uint32_t& p : want) p = word(random);
          got = want;
          const kernels::FloatPixels src{r.data(), g.data(), b.data(), a.data(), keep.data()};
          kernels::scalar::kTable.writeFloat(want.data(), src, count, blend);
          level->writeFloat(got.data(), src, count, blend);
          ASSERT_EQ(got, want) << level->name << " count " << count << " trial " << trial << " blend " << blend;
        }
}

TEST(RasterKernelsTest, TexturedRunsMatchTheReferenceAtEveryLength) {
  std::mt19937 random(11);
  std::uniform_int_distribution<uint32_t> word;
  struct Size {
    int w, h;
  };
  // One texel, odd sizes, a square power of two, and a wide, low texture, so that wrapping and row
  // addressing are not tested on convenient sizes alone.
  const Size sizes[] = {{1, 1}, {3, 5}, {16, 16}, {64, 2}};
  std::uniform_real_distribution<float> unit(-0.5f, 1.5f);
  for (const kernels::Table* level : VectorLevels())
    for (Size size : sizes) {
      std::vector<uint32_t> texels(static_cast<size_t>(size.w) * size.h);
      for (uint32_t& t : texels) {
        t = word(random);
        // The two tests look at the low bits while the edits touch only the top byte, so a texel
        // gets at most one of them. About half keep a random alpha.
        if (t % 4 == 0) t |= 0xFF000000u;  // opaque texels
        if (t % 4 == 1) t &= 0x00FFFFFFu;  // transparent ones
      }
      for (int count = 0; count <= kMaxRun; ++count)
        for (int trial = 0; trial < 12; ++trial) {
          kernels::TexturedRun run{};
          run.texels = texels.data();
          run.width = size.w;
          run.height = size.h;
          // Repeat and bilinear take the two low bits of trial and tint its remainder by 3, so the
          // 12 trials cover each of the 4 · 3 combinations once.
          run.repeat = trial & 1;
          run.bilinear = (trial >> 1) & 1;
          run.tint = trial % 3;
          // Trials 8 to 11 each spoil one input. Trial 11, for instance, has a NaN start with
          // repeat and bilinear on and tint 2. Changing the trial count or these numbers changes
          // which mode meets which bad value.
          run.u0 = trial == 11 ? kNaN : unit(random);
          run.v0 = trial == 10 ? 1e9f : unit(random);
          run.du = trial == 9 ? kInf : unit(random) / 8;
          run.dv = unit(random) / 8;
          for (int c = 0; c < 4; ++c) {
            run.colour[c] = OddFloat(random);
            run.colourStep[c] = trial == 8 ? kNaN : unit(random) / 16;
          }
          for (int blend : {0, 1}) {
            std::vector<uint32_t> want(kMaxRun + 1), got;
            for (uint32_t& p : want) p = word(random);
            got = want;
            kernels::scalar::kTable.writeTextured(want.data(), run, count, blend);
            level->writeTextured(got.data(), run, count, blend);
            ASSERT_EQ(got, want) << level->name << " " << size.w << "x" << size.h << " count " << count
                                 << " trial " << trial << " blend " << blend;
          }
        }
    }
}

TEST(RasterKernelsTest, FloatReadsMatchTheReferenceBitForBit) {
  std::mt19937 random(5);
  std::uniform_int_distribution<uint32_t> word;
  std::uniform_real_distribution<float> unit(-0.5f, 1.5f);
  std::vector<uint32_t> texels(7 * 3);
  for (uint32_t& t : texels) t = word(random);
  for (const kernels::Table* level : VectorLevels())
    for (int count = 0; count <= kMaxRun; ++count)
      for (int trial = 0; trial < 6; ++trial) {
        kernels::BilinearFloatRun run{texels.data(), 7, 3, trial & 1, trial == 5 ? kNaN : unit(random),
                                      unit(random), unit(random) / 4, trial == 4 ? -kInf : unit(random) / 4};
        // One buffer holds four channels of 68 floats each. The filler 9 after a channel's count
        // stays in the comparison, so spilling into the next channel is noticed.
        std::vector<float> want(4 * kMaxRun + 4, 9.0f), got = want;
        auto read = [&](const kernels::Table& t, std::vector<float>& out) {
          t.bilinearFloat(run, count, out.data(), out.data() + kMaxRun + 1, out.data() + 2 * (kMaxRun + 1),
                          out.data() + 3 * (kMaxRun + 1));
        };
        read(kernels::scalar::kTable, want);
        read(*level, got);
        // Bytes are compared because NaN never equals NaN and 0 equals -0 under ==; the levels
        // must agree on both.
        ASSERT_EQ(std::memcmp(got.data(), want.data(), want.size() * sizeof(float)), 0)
            << level->name << " count " << count << " trial " << trial;

        std::vector<float> p(kMaxRun), q;
        for (float& v : p) v = OddFloat(random);
        q = p;
        const float start = OddFloat(random), step = unit(random);
        kernels::scalar::kTable.multiplyByRun(p.data(), start, step, count);
        level->multiplyByRun(q.data(), start, step, count);
        ASSERT_EQ(std::memcmp(p.data(), q.data(), p.size() * sizeof(float)), 0) << level->name << " " << count;
      }
}

// Forces a kernel level for the life of the object.
struct ForcedLevel {
  // The old level is read in the initialiser, before the body replaces it; the other way round
  // there would be nothing to restore.
  explicit ForcedLevel(Level level) : previous(kernels::Active().level) { kernels::SetActive(level); }
  // Also runs when a scope is left early, so a forced level does not leak into later tests.
  ~ForcedLevel() { kernels::SetActive(previous); }
  Level previous;
};

using RasterKernelsDrawTest = DrawTest;

TEST_F(RasterKernelsDrawTest, EveryLevelDrawsTheSameBytesIntoEveryTargetFormat) {
  // Tinted, blended, point and bilinear, repeated and clamped textured quads
  // (one pass), and a shader that goes through float channels.
  auto sprite = Texture2D::Create(9, 7);
  std::vector<Color32> pixels(9 * 7);
  std::mt19937 random(3);
  for (Color32& p : pixels)
    p = Color32(static_cast<uint8_t>(random()), static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                static_cast<uint8_t>(random()));
  sprite->SetPixels32(pixels);
  auto narrowSprite = Texture2D::Create(9, 7, TextureFormat::ARGB4444);
  narrowSprite->SetPixels32(pixels);
  narrowSprite->filterMode = FilterMode::Bilinear;
  std::vector<VertexData> quads;
  std::uniform_real_distribution<float> unit(0, 1);
  for (int q = 0; q < 40; ++q) {
    float x = unit(random) * 60 - 5, y = unit(random) * 40 - 5, w = 3 + unit(random) * 50, h = 3 + unit(random) * 30;
    // Alpha reaches 1.2, so about one quad in six clamps to opaque. Positions and sizes let quads
    // cross the target's edges, and texture coordinates leave 0 to 1, where clamp and repeat
    // differ.
    AddQuad(quads, {x, y, w, h}, Color(unit(random), unit(random), unit(random), unit(random) * 1.2f),
            {unit(random) - 0.5f, unit(random) - 0.5f, unit(random) * 2, unit(random) * 2});
  }
  auto draw = [&](TextureFormat format) {
    // The start colour is partly transparent, so blending the target's alpha matters as well.
    auto target = Target(67, 45, Color(0.2f, 0.4f, 0.6f, 0.8f), format);
    Material ui(defaultUI_);
    ui.SetMainTexture(sprite);
    for (FilterMode filter : {FilterMode::Point, FilterMode::Bilinear}) {
      for (TextureWrapMode wrap : {TextureWrapMode::Clamp, TextureWrapMode::Repeat}) {
        sprite->filterMode = filter;
        sprite->wrapMode = wrap;
        DrawQuadsInto(target, quads, ui);
        Graphics::Flush();  // the sampler settings are read when the draws run
      }
    }
    // The sprite still has the loop's last settings, Bilinear and Repeat, for this draw and the
    // copy below.
    Material text{shaders::kBitmapFontText};
    text.SetMainTexture(sprite);
    DrawQuadsInto(target, std::vector<VertexData>(quads.begin(), quads.begin() + 40), text);
    Material copy(copy_);
    copy.SetMainTexture(sprite);
    DrawQuadsInto(target, std::vector<VertexData>(quads.begin(), quads.begin() + 12), copy);
    // A 16-bit texture goes through float channels.
    Material narrow(defaultUI_);
    narrow.SetMainTexture(narrowSprite);
    DrawQuadsInto(target, std::vector<VertexData>(quads.begin() + 12, quads.begin() + 24), narrow);
    // Reading back here completes the queued draws while the caller's ForcedLevel is still alive;
    // returning the target instead could run them at another level.
    return Graphics::ReadPixels(*target);
  };
  for (TextureFormat format : {TextureFormat::RGBA32, TextureFormat::RGB565, TextureFormat::ARGB4444}) {
    std::vector<Color32> want;
    {
      // The inner scope ends the scalar setting before a vector level is forced. The reference is
      // drawn anew for each format, since 16-bit targets store different colours.
      ForcedLevel scalar(Level::Scalar);
      want = draw(format);
    }
    for (const kernels::Table* level : VectorLevels()) {
      ForcedLevel forced(level->level);
      EXPECT_EQ(draw(format), want) << level->name << " into " << static_cast<int>(format);
    }
  }
}

}  // namespace
}  // namespace engine
