#pragma once
// The game's own bitmap font, read from a pixel-art file whose frames are glyphs named by their character
// ('A'). Every glyph grid has the same height; widths vary. Header keys:
//   baseline N      rows from the top of a glyph grid down to and including the baseline row
//   line-height N   pixels from one line's top to the next
//   spacing N       blank pixels after every glyph
//   space-width N   advance of ' ' when the file does not draw it
// Characters the font lacks are drawn as '?'.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "core/math.h"
#include "core/render/pixel_art_parser.h"
#include "core/render/texture.h"

namespace pel {

struct Glyph {
    Rect rect;        // in the font texture, pixels, bottom-left origin
    int width = 0;    // pixels drawn
    int advance = 0;  // pen movement, spacing included
    bool ink = false; // false for blank glyphs (space), which are never drawn
};

class BitmapFont {
public:
    // Null when the file cannot be used at all; every problem is logged with file and line.
    static std::shared_ptr<BitmapFont> Load(const std::string& path);
    static std::shared_ptr<BitmapFont> FromDocument(const PixelArtDocument& doc, std::vector<std::string>* errors);
    // Header keys a font file may use besides a sheet's.
    static const std::vector<std::string>& HeaderKeys();

    const std::string& name() const { return name_; }
    const TexturePtr& texture() const { return texture_; }
    int cellHeight() const { return cellHeight_; }
    int baseline() const { return baseline_; }
    int lineHeight() const { return lineHeight_; }
    int spacing() const { return spacing_; }
    // Pixels per world unit the art was drawn for (labels in the world use it by default).
    float pixelsPerUnit() const { return pixelsPerUnit_; }

    bool Has(char c) const;
    // The glyph for c, or '?' (or a blank when even that is missing).
    const Glyph& Get(char c) const;
    // Advance of a run of plain text (no tags) in font pixels, without the spacing after the last glyph.
    int MeasureRun(std::string_view text) const;

private:
    std::string name_;
    TexturePtr texture_;
    std::array<std::optional<Glyph>, 128> glyphs_{};
    Glyph blank_;
    int cellHeight_ = 7, baseline_ = 7, lineHeight_ = 9, spacing_ = 1;
    float pixelsPerUnit_ = 16;
};

using FontPtr = std::shared_ptr<BitmapFont>;

}  // namespace pel
