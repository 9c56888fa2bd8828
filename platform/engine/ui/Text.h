#pragma once
// An interface text: a string laid out from a bitmap font's glyph table into
// one quad per glyph, wrapped at spaces to the rectangle's width (unless it
// overflows), aligned in the rectangle. Rich-text tags are shown as typed.
// Characters the font lacks draw nothing and are logged once each.

#include <memory>
#include <string>

#include "platform/engine/ui/Font.h"
#include "platform/engine/ui/Graphic.h"

namespace engine {

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

enum class TextWrap { Wrap, Overflow };

class Text : public Graphic {
 public:
  Text();

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Null: the default font.
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  FontStyle fontStyle() const { return fontStyle_; }
  void SetFontStyle(FontStyle style);
  TextAlignment alignment() const { return alignment_; }
  void SetAlignment(TextAlignment anchor);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  TextWrap horizontalOverflow() const { return wrap_; }
  void SetHorizontalOverflow(TextWrap mode);

  // The font the glyphs come from (the bold face in bold style).
  std::shared_ptr<Font> fontForRendering() const;
  std::shared_ptr<Texture> mainTexture() const override;
  // The font's own material unless the text has one.
  Material materialForRendering() const override;
  // The width of the longest line without wrapping, and the height of the
  // lines wrapped at the current width.
  float preferredWidth() const override;
  float preferredHeight() const override;

 protected:
  void BuildGeometry(MeshBuilder& vh) override;

 private:
  struct Line {
    std::u32string chars;
    float width = 0;
  };
  std::vector<Line> Lines(const Font& font, float scale, float maxWidth) const;
  float Advance(const Font& font, char32_t c, float scale) const;

  std::string text_;
  std::shared_ptr<Font> font_;
  int fontSize_ = 14;
  FontStyle fontStyle_ = FontStyle::Normal;
  TextAlignment alignment_ = TextAlignment::UpperLeft;
  float lineSpacing_ = 1;
  TextWrap wrap_ = TextWrap::Wrap;
};

// UTF-8 to code points; invalid bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
