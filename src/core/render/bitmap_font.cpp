/*
 * Turns a pixel-art document into a font that looks glyphs up by ASCII code. Loading parses the
 * file, drops frames that cannot serve as glyphs, reads the header metrics, builds one sheet
 * texture from the remaining frames and fills the glyph table from its sprites. Measuring then
 * goes through the same lookup with fallback as single glyphs, so a missing character takes the
 * width of its substitute.
 */
#include "core/render/bitmap_font.h"

#include <algorithm>
#include <charconv>

#include "core/log.h"
#include "core/render/pixel_art_sheet.h"

namespace pel {

const std::vector<std::string>& BitmapFont::HeaderKeys() {
    static const std::vector<std::string> keys = {"baseline", "line-height", "spacing", "space-width"};
    return keys;
}

std::shared_ptr<BitmapFont> BitmapFont::Load(const std::string& path) {
    PixelArtDocument doc = LoadPixelArtFile(path, HeaderKeys());
    // Starts from the parser's own errors, so they are logged ahead of those found while building
    // the font.
    std::vector<std::string> errors = doc.errors;
    FontPtr f = FromDocument(doc, &errors);
    for (const std::string& e : errors) Log::Error("font: " + e);
    return f;
}

std::shared_ptr<BitmapFont> BitmapFont::FromDocument(const PixelArtDocument& doc, std::vector<std::string>* errors) {
    auto err = [&](int line, const std::string& m) {
        if (errors) errors->push_back(doc.source + ":" + std::to_string(line) + ": " + m);
    };
    // A missing key silently gives the fallback; an unreadable value or one below lo gives it too,
    // but reports the key's line.
    auto intKey = [&](const char* key, int fallback, int lo) {
        auto it = doc.properties.find(key);
        if (it == doc.properties.end()) return fallback;
        int v = 0;
        const auto& vals = it->second.values;
        if (vals.size() != 1 || std::from_chars(vals[0].data(), vals[0].data() + vals[0].size(), v).ec != std::errc() || v < lo) {
            err(it->second.line, std::string("\"") + key + "\" needs one whole number of at least " + std::to_string(lo));
            return fallback;
        }
        return v;
    };

    auto font = std::make_shared<BitmapFont>();
    font->name_ = doc.name;
    font->pixelsPerUnit_ = doc.pixelsPerUnit;
    PixelArtDocument glyphs;
    glyphs.source = doc.source;
    glyphs.name = doc.name;
    int height = -1;
    for (const PixelArtFrame& f : doc.frames) {
        // Exactly three characters, so ''' is also accepted and names the apostrophe glyph.
        if (f.name.size() != 3 || f.name[0] != '\'' || f.name[2] != '\'') {
            err(f.line, "font frames are glyphs named by their character in quotes, like 'A'; \"" + f.name + "\" is not");
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(f.name[1]);
        if (c < 32 || c > 126) {
            err(f.line, "glyphs must be printable ASCII");
            continue;
        }
        // The first accepted glyph fixes the height; later ones that differ are skipped, not
        // resized.
        if (height < 0) height = f.pixels.height();
        if (f.pixels.height() != height) {
            err(f.line, "glyph " + f.name + " is " + std::to_string(f.pixels.height()) + " rows tall; the font's glyphs are " +
                            std::to_string(height));
            continue;
        }
        glyphs.frames.push_back(f);
    }
    if (glyphs.frames.empty()) {
        err(1, "the font has no glyphs");
        return nullptr;
    }
    font->cellHeight_ = height;
    font->baseline_ = intKey("baseline", height, 1);
    // Only a key present in the file can exceed the height, since the fallback equals it, so the
    // at() below finds its entry.
    if (font->baseline_ > height) {
        err(doc.properties.at("baseline").line, "\"baseline\" is below the glyphs");
        font->baseline_ = height;
    }
    font->lineHeight_ = intKey("line-height", height + 2, 1);
    font->spacing_ = intKey("spacing", 1, 0);
    const int spaceWidth = intKey("space-width", 3, 0);

    PixelArtSheet sheet = BuildPixelArtSheet(glyphs);
    font->texture_ = sheet.texture;
    for (const PixelArtFrame& f : glyphs.frames) {
        const SpritePtr& s = sheet.sprites.at(f.name);
        Glyph g;
        g.rect = s->rect;
        g.width = f.pixels.width();
        // Needs spacing_ set above: a glyph 5 wide with spacing 1 advances 6.
        g.advance = g.width + font->spacing_;
        g.ink = std::any_of(f.pixels.pixels().begin(), f.pixels.pixels().end(), [](Rgba8 p) { return p.a > 0; });
        font->glyphs_[size_t(static_cast<unsigned char>(f.name[1]))] = g;
    }
    // A space drawn in the file keeps its own width, and space-width is then used only for blank_.
    if (!font->glyphs_[' ']) {
        Glyph sp;
        sp.advance = spaceWidth + font->spacing_;
        font->glyphs_[' '] = sp;
    }
    font->blank_.advance = spaceWidth + font->spacing_;
    return font;
}

bool BitmapFont::Has(char c) const {
    // char may be signed, so the cast keeps bytes above 127 from becoming negative indexes.
    const unsigned char u = static_cast<unsigned char>(c);
    return u < 128 && glyphs_[u].has_value();
}

// The reference points into the font and is valid only while the font lives.
const Glyph& BitmapFont::Get(char c) const {
    if (Has(c)) return *glyphs_[static_cast<unsigned char>(c)];
    if (Has('?')) return *glyphs_['?'];
    return blank_;
}

int BitmapFont::MeasureRun(std::string_view text) const {
    int w = 0;
    for (char c : text) w += Get(c).advance;
    // Advances of 6 and 4 with spacing 1 measure 9, not 10.
    if (!text.empty()) w -= spacing_;
    return std::max(w, 0);
}

}  // namespace pel
