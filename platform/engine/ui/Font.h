#pragma once
// A bitmap font: a glyph atlas texture that FreeType draws from the DejaVu
// fonts at start-up, for a fixed character set (printable ASCII and
// Latin-1), and the glyph table that texts lay out from.
//
// The atlas carries coverage in alpha (white rgb), drawn with the
// bitmap-font text shader. Fonts are values: a copy has its own glyph table
// and its own copy of the material, sharing the atlas texture, so code can
// remap a copy's uvs or give its material another main texture.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

class Material;
class Texture;

enum class FontStyle { Normal, Bold };

// One glyph: its box and advance in pixels of the font's size, relative to
// the pen on the baseline (y up), and the uvs of its four corners.
struct GlyphInfo {
  char32_t index = 0;
  float advance = 0;
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  Vector2 uvBottomLeft, uvBottomRight, uvTopLeft, uvTopRight;
};

class Font {
 public:
  Font() = default;
  Font(const Font& other);
  Font& operator=(const Font& other);

  // The shared DejaVu Sans (or Sans Bold) atlas, made on first use. Null
  // (logged) when the font files cannot be read.
  static std::shared_ptr<Font> Default(FontStyle style = FontStyle::Normal);

  std::string name;
  // The pixel size the atlas was drawn at; texts scale from it.
  int fontSize = 0;
  float ascent = 0;      // baseline to the top of the tallest glyphs
  float descent = 0;     // baseline to the bottom, positive downward
  float lineHeight = 0;  // baseline to baseline
  std::vector<GlyphInfo> glyphs;
  std::shared_ptr<Material> material;
  // The bold face of a default font, for texts in bold style.
  std::shared_ptr<Font> boldFont;

  bool HasGlyph(char32_t c) const;
  // False when the font lacks the character.
  bool GetGlyph(char32_t c, GlyphInfo& info) const;
  std::shared_ptr<Texture> texture() const;
  // Call after changing glyphs directly.
  void RebuildIndex();

 private:
  std::map<char32_t, std::size_t> index_;
};

// Draws a font file into a new bitmap font. Logs and returns null on failure.
std::shared_ptr<Font> RasterizeFont(const std::string& path, int pixelSize, const std::string& name);

}  // namespace engine
