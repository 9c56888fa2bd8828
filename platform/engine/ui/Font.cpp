/*
 * Draws a font file into one atlas texture with FreeType and builds the glyph table that points
 * into it. RasterizeFont works in passes: it renders the characters and keeps their coverage
 * aside, packs them to learn the atlas height, and only then writes pixels and uvs. Lookups go
 * through an index from character to table position, so the index has to follow changes to the
 * table. Font::Default makes the normal and bold faces once and hands out the same two afterwards.
 */
#include "platform/engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/BuiltinShaders.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/graphics/Texture2D.h"

namespace engine {

namespace {
// Drawn large and sampled down through the mip chain, so sizes 12 to 60 all look clean.
constexpr int kAtlasPixelSize = 48;
constexpr int kAtlasWidth = 1024;
constexpr int kPad = 3;  // keeps neighbours out of the lower mip levels

std::vector<char32_t> CharacterSet() {
  std::vector<char32_t> set;
  for (char32_t c = 32; c < 127; ++c) set.push_back(c);
  for (char32_t c = 160; c < 256; ++c) set.push_back(c);
  return set;
}
}  // namespace

// The material is cloned while boldFont stays shared, so changing the copy's material leaves the
// other font's alone.
Font::Font(const Font& other)
    : name(other.name),
      fontSize(other.fontSize),
      ascent(other.ascent),
      descent(other.descent),
      lineHeight(other.lineHeight),
      glyphs(other.glyphs),
      material(other.material ? std::make_shared<Material>(*other.material) : nullptr),
      boldFont(other.boldFont),
      index_(other.index_) {}

Font& Font::operator=(const Font& other) {
  if (this == &other) return *this;
  name = other.name;
  fontSize = other.fontSize;
  ascent = other.ascent;
  descent = other.descent;
  lineHeight = other.lineHeight;
  glyphs = other.glyphs;
  material = other.material ? std::make_shared<Material>(*other.material) : nullptr;
  boldFont = other.boldFont;
  index_ = other.index_;
  return *this;
}

bool Font::HasGlyph(char32_t c) const { return index_.count(c) != 0; }

bool Font::GetGlyph(char32_t c, GlyphInfo& info) const {
  auto it = index_.find(c);
  // The bounds check covers a glyph table that was shortened without a RebuildIndex. On failure
  // info is left untouched.
  if (it == index_.end() || it->second >= glyphs.size()) return false;
  info = glyphs[it->second];
  return true;
}

std::shared_ptr<Texture> Font::texture() const { return material ? material->mainTexture() : nullptr; }

void Font::RebuildIndex() {
  index_.clear();
  // If a character appears twice in the table, the later entry wins.
  for (std::size_t i = 0; i < glyphs.size(); ++i) index_[glyphs[i].index] = i;
}

std::shared_ptr<Font> RasterizeFont(const std::string& path, int pixelSize, const std::string& name) {
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) {
    LogError("FreeType could not start; no text can be drawn");
    return nullptr;
  }
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
    LogError("Could not read the font " + path + "; no text can be drawn in it");
    FT_Done_FreeType(library);
    return nullptr;
  }
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize));

  struct Glyph {
    GlyphInfo info;
    int w = 0, h = 0, x = 0, y = 0;  // atlas placement, y from the top while packing
    std::vector<uint8_t> coverage;   // rows top first
  };
  std::vector<Glyph> glyphs;
  for (char32_t c : CharacterSet()) {
    FT_UInt gi = FT_Get_Char_Index(face, c);
    // Index 0 is the font's missing-glyph box, so such characters are left out. The space and the
    // no-break space are kept regardless, because texts need their advance.
    if (gi == 0 && c != 32 && c != 160) continue;
    if (FT_Load_Glyph(face, gi, FT_LOAD_RENDER) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    Glyph g;
    g.info.index = c;
    // FreeType gives advances and face metrics in 1/64 pixel, so 640 means 10 pixels.
    g.info.advance = static_cast<float>(slot->advance.x) / 64.0f;
    g.w = static_cast<int>(slot->bitmap.width);
    g.h = static_cast<int>(slot->bitmap.rows);
    g.info.minX = static_cast<float>(slot->bitmap_left);
    g.info.maxX = g.info.minX + static_cast<float>(g.w);
    g.info.maxY = static_cast<float>(slot->bitmap_top);
    g.info.minY = g.info.maxY - static_cast<float>(g.h);
    // The coverage is copied out because the face has a single glyph slot, which the next load
    // overwrites. Rows are copied one by one since the bitmap's pitch can be wider than the glyph.
    g.coverage.resize(static_cast<std::size_t>(g.w) * g.h);
    for (int row = 0; row < g.h; ++row)
      std::copy_n(slot->bitmap.buffer + static_cast<std::ptrdiff_t>(row) * slot->bitmap.pitch, g.w,
                  g.coverage.begin() + static_cast<std::ptrdiff_t>(row) * g.w);
    glyphs.push_back(std::move(g));
  }
  auto font = std::make_shared<Font>();
  font->name = name;
  font->fontSize = pixelSize;
  font->ascent = static_cast<float>(face->size->metrics.ascender) / 64.0f;
  // FreeType's descender is negative below the baseline; the sign is flipped to keep descent
  // positive downward.
  font->descent = -static_cast<float>(face->size->metrics.descender) / 64.0f;
  font->lineHeight = static_cast<float>(face->size->metrics.height) / 64.0f;
  // The face metrics have to be read before this point, as they are freed with the face.
  FT_Done_Face(face);
  FT_Done_FreeType(library);

  // Shelf packing, rows from the top of the atlas.
  int x = kPad, y = kPad, shelf = 0;
  for (auto& g : glyphs) {
    // A glyph that would cross the right margin starts a new shelf, placed below the tallest glyph
    // of the current one.
    if (x + g.w + kPad > kAtlasWidth) {
      x = kPad;
      y += shelf + kPad;
      shelf = 0;
    }
    g.x = x;
    g.y = y;
    x += g.w + kPad;
    shelf = std::max(shelf, g.h);
  }
  // The height is the smallest power of two that holds the last shelf and its padding: 300 rows
  // need 512.
  int height = 1;
  while (height < y + shelf + kPad) height *= 2;
  auto atlas = Texture2D::Create(kAtlasWidth, height, TextureFormat::RGBA32, true);
  atlas->name = name + " atlas";
  // Empty texels are white with zero alpha, so filtering at glyph edges blends only the alpha and
  // does not darken the colour.
  std::vector<Color32> pixels(static_cast<std::size_t>(kAtlasWidth) * height, Color32{255, 255, 255, 0});
  const float tw = kAtlasWidth, th = static_cast<float>(height);
  for (auto& g : glyphs) {
    for (int row = 0; row < g.h; ++row)
      for (int col = 0; col < g.w; ++col) {
        // In an atlas 512 high, the top row of a glyph packed at y 3 lands in texture row 508.
        int ty = height - 1 - (g.y + row);  // textures keep the bottom row first
        pixels[static_cast<std::size_t>(ty) * kAtlasWidth + g.x + col].a =
            g.coverage[static_cast<std::size_t>(row) * g.w + col];
      }
    float u0 = g.x / tw, u1 = (g.x + g.w) / tw;
    // Packing counts y from the top and uvs from the bottom, so the top edge is v1. At y 3 and
    // height 20 in a 512 atlas, v1 is 509/512 and v0 is 489/512.
    float v1 = (height - g.y) / th, v0 = (height - g.y - g.h) / th;
    g.info.uvBottomLeft = {u0, v0};
    g.info.uvBottomRight = {u1, v0};
    g.info.uvTopLeft = {u0, v1};
    g.info.uvTopRight = {u1, v1};
    font->glyphs.push_back(g.info);
  }
  atlas->SetPixels32(pixels);
  atlas->Apply(true);
  font->material = std::make_shared<Material>(shaders::kBitmapFontText);
  font->material->name = name;
  font->material->SetMainTexture(atlas);
  font->RebuildIndex();
  return font;
}

std::shared_ptr<Font> Font::Default(FontStyle style) {
  static std::mutex mutex;
  static std::shared_ptr<Font> normal, bold;
  static bool tried = false;
  std::lock_guard lock(mutex);
  if (!tried) {
    // Set before the attempt, so a font that failed to load stays null and is not tried again on
    // each call.
    tried = true;
    std::string dir = BRINDLEMERE_FONT_DIR;
    bold = RasterizeFont(dir + "/DejaVuSans-Bold.ttf", kAtlasPixelSize, "DejaVu Sans Bold");
    normal = RasterizeFont(dir + "/DejaVuSans.ttf", kAtlasPixelSize, "DejaVu Sans");
    // Bold is drawn first so that the normal face can be linked to it here.
    if (normal) normal->boldFont = bold;
  }
  return style == FontStyle::Bold ? bold : normal;
}

}  // namespace engine
