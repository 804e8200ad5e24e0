#pragma once
// Lays text out in a BitmapFont: line breaks, wrapping at spaces within a width, alignment, and colour tags
// "<color=#rrggbb>" / "<color=#rrggbbaa>" ... "</color>" (nestable, never drawn). Other '<' text is drawn as
// written. Positions come out in the label's local units, ready to draw or to measure.
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"
#include "core/render/bitmap_font.h"

namespace pel {

enum class TextAlign { Left, Center, Right };

struct TextSettings {
    // World (or interface) units per font pixel: 1 / pixels-per-unit. 1 for interface labels in pixels.
    float unitsPerPixel = 1.f / 16.f;
    float maxWidth = 0;  // wrap lines longer than this (units); 0 never wraps
    TextAlign align = TextAlign::Left;
    // Which point of the text box sits at the label's origin: (0, 1) top-left, (0.5, 0.5) centre.
    Vec2 pivot{0, 1};
    Color color{1, 1, 1, 1};
    float lineSpacing = 1;  // times the font's line height
    bool richText = true;
    int maxVisibleCharacters = -1;  // for typing effects: later characters are laid out but not drawn
};

struct TextGlyph {
    Rect local;    // units, in the label's space
    Rect texture;  // font texture pixels
    Color color;
    int index = 0;  // which visible character (tags and line breaks not counted)
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    float width = 0, height = 0;  // of the widest line and of all lines, units
    Rect bounds;                  // the text box in label space (box width is maxWidth when wrapping)
    int lineCount = 0;
    int characterCount = 0;       // visible characters, so a typing effect knows when it is done
};

TextLayout LayoutText(const BitmapFont& font, std::string_view text, const TextSettings& settings);

// The text with colour tags removed (what a copy of a label's text should hold for the clipboard).
std::string StripRichTextTags(std::string_view text);
// Visible characters of a text (tags and line breaks not counted).
int CountVisibleCharacters(std::string_view text);

}  // namespace pel
