/*
 * Lays a string out as one quad per visible glyph. BuildGeometry picks the font, has Lines decode
 * the string and break it into measured lines, then places the glyphs from the top baseline down.
 * The preferred sizes use the same font choice and scale. Setters store a value and mark the
 * graphic dirty; no layout is kept, so it is worked out afresh from the fields whenever it is
 * needed.
 */
#include "platform/engine/ui/Text.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "platform/engine/Log.h"
#include "platform/engine/graphics/Material.h"
#include "platform/engine/ui/RectTransform.h"

namespace engine {

std::u32string DecodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the number of bytes that follow; -1 marks a byte that cannot
    // start a character.
    int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
    // Also catches a sequence cut off by the end: a three-byte character at i = 0 in a string of
    // two bytes gives 0 + 2 >= 2.
    if (extra < 0 || i + extra >= s.size() + (extra == 0 ? 1 : 0)) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask drops the length bits. In hexadecimal, E2 82 AC starts as 2, then becomes 82 and
    // finally 20AC.
    char32_t c = extra == 0 ? b : (b & (0x3F >> extra));
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      auto n = static_cast<unsigned char>(s[i + k]);
      if ((n >> 6) != 2) ok = false;
      c = (c << 6) | (n & 0x3F);
    }
    out.push_back(ok ? c : 0xFFFD);
    // After a bad sequence only the lead byte is skipped, so a good character right behind it is
    // still decoded.
    i += ok ? extra + 1 : 1;
  }
  return out;
}

namespace {
void LogMissingOnce(char32_t c) {
  static std::mutex mutex;
  static std::set<char32_t> logged;
  std::lock_guard lock(mutex);
  // The set is shared by all texts, hence the lock; second is false for a character already
  // logged.
  if (!logged.insert(c).second) return;
  LogWarning("The interface font has no glyph for U+" + [&] {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04X", static_cast<unsigned>(c));
    return std::string(buf);
  }() + "; it is not drawn");
}
}  // namespace

Text::Text() = default;

void Text::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  SetVerticesDirty();
}
void Text::SetFont(std::shared_ptr<Font> font) {
  font_ = std::move(font);
  SetAllDirty();
}
void Text::SetFontSize(int size) {
  fontSize_ = std::max(0, size);
  SetVerticesDirty();
}
void Text::SetFontStyle(FontStyle style) {
  fontStyle_ = style;
  SetAllDirty();
}
void Text::SetAlignment(TextAlignment anchor) {
  alignment_ = anchor;
  SetVerticesDirty();
}
void Text::SetLineSpacing(float spacing) {
  lineSpacing_ = spacing;
  SetVerticesDirty();
}
void Text::SetHorizontalOverflow(TextWrap mode) {
  wrap_ = mode;
  SetVerticesDirty();
}

std::shared_ptr<Font> Text::fontForRendering() const {
  std::shared_ptr<Font> f = font_ ? font_ : Font::Default();
  if (f && fontStyle_ == FontStyle::Bold && f->boldFont) return f->boldFont;
  return f;
}

std::shared_ptr<Texture> Text::mainTexture() const {
  auto f = fontForRendering();
  return f ? f->texture() : nullptr;
}

Material Text::materialForRendering() const {
  auto f = fontForRendering();
  if (material || !f || !f->material) return Graphic::materialForRendering();
  Material m = *f->material;
  return m;
}

// A missing glyph takes no width, which matches BuildGeometry skipping it without moving x.
float Text::Advance(const Font& font, char32_t c, float scale) const {
  GlyphInfo info;
  return font.GetGlyph(c, info) ? info.advance * scale : 0;
}

std::vector<Text::Line> Text::Lines(const Font& font, float scale, float maxWidth) const {
  // There is at least one line even for an empty string, so callers can subtract 1 from the count.
  std::vector<Line> lines(1);
  std::u32string chars = DecodeUtf8(text_);
  std::size_t lastSpace = std::u32string::npos;  // in the current line
  for (char32_t c : chars) {
    if (c == U'\r') continue;
    if (c == U'\n') {
      lines.emplace_back();
      lastSpace = std::u32string::npos;
      continue;
    }
    Line& line = lines.back();
    float a = Advance(font, c, scale);
    // A space never starts a wrapped line, and the 0.01 keeps rounding from wrapping text that
    // just fits.
    if (wrap_ == TextWrap::Wrap && maxWidth > 0 && line.width + a > maxWidth + 0.01f && c != U' ' &&
        !line.chars.empty()) {
      Line next;
      // With a width of 4 and advances of 1, the last b of "aa bb" overflows: "aa" stays, the
      // space is dropped, and the first b moves to the new line, where the last one joins it.
      // Without a space the line is cut right before c.
      if (lastSpace != std::u32string::npos) {
        next.chars = line.chars.substr(lastSpace + 1);
        line.chars.resize(lastSpace);
      }
      line.width = 0;
      for (char32_t k : line.chars) line.width += Advance(font, k, scale);
      for (char32_t k : next.chars) next.width += Advance(font, k, scale);
      lines.push_back(std::move(next));
      lastSpace = std::u32string::npos;
    }
    // Fetched again because push_back may have moved the lines and left the earlier reference
    // dangling.
    Line& current = lines.back();
    if (c == U' ') lastSpace = current.chars.size();
    current.chars.push_back(c);
    current.width += a;
  }
  return lines;
}

float Text::preferredWidth() const {
  auto f = fontForRendering();
  if (!f || f->fontSize <= 0) return 0;
  float scale = static_cast<float>(fontSize_) / static_cast<float>(f->fontSize);
  float widest = 0;
  float w = 0;
  for (char32_t c : DecodeUtf8(text_)) {
    if (c == U'\n') {
      widest = std::max(widest, w);
      w = 0;
      continue;
    }
    w += Advance(*f, c, scale);
  }
  return std::max(widest, w);
}

float Text::preferredHeight() const {
  auto f = fontForRendering();
  if (!f || f->fontSize <= 0) return 0;
  float scale = static_cast<float>(fontSize_) / static_cast<float>(f->fontSize);
  auto lines = Lines(*f, scale, rectTransform().rect().width);
  float lh = f->lineHeight * scale * lineSpacing_;
  return lh * static_cast<float>(lines.size() - 1) + (f->ascent + f->descent) * scale;
}

void Text::BuildGeometry(MeshBuilder& vh) {
  auto f = fontForRendering();
  if (!f || f->fontSize <= 0 || text_.empty()) return;
  Rect r = rectTransform().rect();
  float scale = static_cast<float>(fontSize_) / static_cast<float>(f->fontSize);
  auto lines = Lines(*f, scale, r.width);
  float lh = f->lineHeight * scale * lineSpacing_;
  float blockHeight = lh * static_cast<float>(lines.size() - 1) + (f->ascent + f->descent) * scale;
  // Relies on the enum's order, three columns to a row: MiddleRight is 5, so column 2 and row 1.
  int column = static_cast<int>(alignment_) % 3, row = static_cast<int>(alignment_) / 3;
  float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockHeight * 0.5f : r.yMin() + blockHeight;
  Color32 c = color;
  float baseline = top - f->ascent * scale;
  for (const Line& line : lines) {
    float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - line.width * 0.5f : r.xMax() - line.width;
    for (char32_t ch : line.chars) {
      GlyphInfo g;
      if (!f->GetGlyph(ch, g)) {
        LogMissingOnce(ch);
        continue;
      }
      // A glyph with an empty box adds no quad but still advances x.
      if (g.maxX > g.minX && g.maxY > g.minY) {
        float x0 = x + g.minX * scale, x1 = x + g.maxX * scale;
        float y0 = baseline + g.minY * scale, y1 = baseline + g.maxY * scale;
        vh.AddQuad({Vector3{x0, y0, 0}, c, g.uvBottomLeft}, {Vector3{x0, y1, 0}, c, g.uvTopLeft},
                   {Vector3{x1, y1, 0}, c, g.uvTopRight}, {Vector3{x1, y0, 0}, c, g.uvBottomRight});
      }
      x += g.advance * scale;
    }
    baseline -= lh;
  }
}

}  // namespace engine
