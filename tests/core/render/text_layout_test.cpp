// Bitmap font loading and text layout: widths, wrapping, alignment, colour tags and typing.
#include <gtest/gtest.h>

#include "core/log.h"
#include "core/render/bitmap_font.h"
#include "core/render/text_layout.h"

namespace pel {
namespace {

// Glyphs 3 pixels wide ('a', 'b') and 1 wide ('i'), 4 rows, baseline after row 3.
const char* kFont = R"(baseline 3
line-height 6
spacing 1
space-width 2
palette
  # #ffffff
frame 'a'
  ###
  #.#
  ###
  ...
frame 'b'
  #..
  ###
  ###
  ...
frame 'i'
  #
  #
  #
  .
frame '?'
  ##.
  .#.
  .#.
  ...
)";

// Builds the font in the two steps a file goes through, parsing and then conversion, each with its
// own error list. ASSERT macros need a void function, so this one uses EXPECT and callers check
// the pointer themselves.
FontPtr TestFont() {
    PixelArtDocument d = ParsePixelArt(kFont, "test.font", BitmapFont::HeaderKeys());
    EXPECT_TRUE(d.ok()) << (d.errors.empty() ? "" : d.errors.front());
    std::vector<std::string> errors;
    FontPtr f = BitmapFont::FromDocument(d, &errors);
    // The message is only evaluated when the check fails, and then errors has a front element.
    EXPECT_TRUE(errors.empty()) << errors.front();
    return f;
}

TextSettings Pixels() {
    TextSettings s;
    s.unitsPerPixel = 1;  // measure in font pixels
    return s;
}

TEST(BitmapFont, MetricsAndMissingCharacters) {
    FontPtr f = TestFont();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->cellHeight(), 4);
    EXPECT_EQ(f->baseline(), 3);
    EXPECT_EQ(f->lineHeight(), 6);
    // The advance is the 3 pixels of ink plus the spacing of 1.
    EXPECT_EQ(f->Get('a').advance, 4);
    EXPECT_EQ(f->Get(' ').advance, 3);  // space-width + spacing
    EXPECT_FALSE(f->Get(' ').ink);
    EXPECT_TRUE(f->Has('i'));
    EXPECT_FALSE(f->Has('z'));
    EXPECT_EQ(f->Get('z').rect, f->Get('?').rect) << "unknown characters draw as '?'";
    EXPECT_EQ(f->MeasureRun("ai"), 5);  // 3 + 1 + 1, no spacing after the last
}

TEST(BitmapFont, ShippedFontHasEveryPrintableCharacter) {
    // The log history is shared, so errors left by earlier tests would be blamed on this font.
    Log::ClearHistory();
    FontPtr f = BitmapFont::Load(std::string(PELLIMOR_SOURCE_ASSETS) + "/fonts/pellimor-5x7.font");
    ASSERT_TRUE(f);
    for (const LogMessage& m : Log::History()) EXPECT_NE(m.type, LogType::Error) << m.text;
    // 32 to 126 is printable ASCII; 127 is a control character.
    for (int c = 32; c < 127; ++c) EXPECT_TRUE(f->Has(char(c))) << char(c);
    EXPECT_EQ(f->cellHeight(), 9);
    EXPECT_EQ(f->baseline(), 7);
    EXPECT_EQ(f->Get('A').width, 5);
    // Descenders hang below the baseline; capitals do not.
    const Texture& t = *f->texture();
    // A cell of 9 rows with 7 above the baseline leaves 2 below it. They are the first two rows of
    // the glyph's rect, since rows count up from the bottom.
    auto inkBelowBaseline = [&](char c) {
        const Glyph& g = f->Get(c);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < g.width; ++x)
                if (t.GetPixel(int(g.rect.x) + x, int(g.rect.y) + y).a) return true;
        return false;
    };
    EXPECT_TRUE(inkBelowBaseline('g'));
    EXPECT_TRUE(inkBelowBaseline('y'));
    EXPECT_FALSE(inkBelowBaseline('A'));
}

TEST(BitmapFont, FontErrorsNameFileAndLine) {
    const char* text = "baseline 9\npalette\n  # #ffffff\nframe 'a'\n  #\n  #\n\nframe big\n  #\n  #\n\nframe 'b'\n  #\n";
    PixelArtDocument d = ParsePixelArt(text, "fonts/x.font", BitmapFont::HeaderKeys());
    std::vector<std::string> errors;
    FontPtr f = BitmapFont::FromDocument(d, &errors);
    ASSERT_TRUE(f) << "the usable glyphs still make a font";
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("fonts/x.font:8:"), std::string::npos) << errors[0];   // not a glyph name
    EXPECT_NE(errors[1].find("fonts/x.font:12:"), std::string::npos) << errors[1];  // wrong height
    EXPECT_NE(errors[2].find("fonts/x.font:1:"), std::string::npos) << errors[2];   // baseline below glyphs
}

TEST(TextLayout, MeasuresLinesAndHeight) {
    FontPtr f = TestFont();
    ASSERT_TRUE(f);
    TextLayout l = LayoutText(*f, "ab\naaa", Pixels());
    EXPECT_EQ(l.lineCount, 2);
    EXPECT_FLOAT_EQ(l.width, 11);   // "aaa": 3 * 4 - 1
    EXPECT_FLOAT_EQ(l.height, 10);  // one line step of 6 plus a glyph of 4
    // The newline is neither counted nor given a glyph, so glyphs[2] is the first 'a' of the
    // second line. Its local.y is the bottom edge: text hangs down from 0, the first line fills -4
    // to 0 and the second -10 to -6.
    EXPECT_EQ(l.characterCount, 5);
    EXPECT_EQ(l.glyphs.size(), 5u);
    // Second line starts one line height lower.
    EXPECT_FLOAT_EQ(l.glyphs[2].local.y, -10);
    EXPECT_FLOAT_EQ(l.glyphs[2].local.x, 0);

    TextSettings half = Pixels();
    half.unitsPerPixel = 0.5f;
    EXPECT_FLOAT_EQ(LayoutText(*f, "ab\naaa", half).width, 5.5f);
}

TEST(TextLayout, WrapsAtSpacesWithinTheWidth) {
    FontPtr f = TestFont();
    ASSERT_TRUE(f);
    struct Case {
        const char* text;
        float maxWidth;
        int lines;
        float width;
    };
    // Each letter advances 4 and each space 3, and the last spacing is dropped. "aa aa aa" is 6 *
    // 4 + 2 * 3 - 1 = 29 and "aa aa" is 18. The space at a break adds no width. In 10 pixels "aa"
    // (7) fits and "aaa" (11) does not, so six letters take three lines.
    const Case cases[] = {
        {"aa aa aa", 0, 1, 29},   // no wrapping
        {"aa aa aa", 18, 2, 18},  // "aa aa" fits exactly, then "aa"
        {"aa aa aa", 17, 3, 7},   // one pixel less: a word per line
        {"aaaaaa", 10, 3, 7},     // a word longer than a line breaks inside it
        {"a\n\na", 0, 3, 3},      // empty line kept
    };
    for (const Case& c : cases) {
        TextSettings s = Pixels();
        s.maxWidth = c.maxWidth;
        TextLayout l = LayoutText(*f, c.text, s);
        EXPECT_EQ(l.lineCount, c.lines) << c.text << " in " << c.maxWidth;
        EXPECT_FLOAT_EQ(l.width, c.width) << c.text << " in " << c.maxWidth;
        // A maxWidth of 0 means no limit, so there is nothing to compare with.
        if (c.maxWidth > 0) {
            EXPECT_LE(l.width, c.maxWidth) << c.text;
        }
    }
}

TEST(TextLayout, AlignsLinesWithinTheBoxAndHonoursThePivot) {
    FontPtr f = TestFont();
    ASSERT_TRUE(f);
    TextSettings s = Pixels();
    s.maxWidth = 20;
    const std::pair<TextAlign, float> cases[] = {{TextAlign::Left, 0}, {TextAlign::Center, 4}, {TextAlign::Right, 9}};
    for (auto [align, x] : cases) {
        s.align = align;
        TextLayout l = LayoutText(*f, "aaa", s);  // 11 wide in a 20 box
        EXPECT_FLOAT_EQ(l.glyphs[0].local.x, x);
        EXPECT_FLOAT_EQ(l.bounds.width, 20);
    }
    s = Pixels();
    s.pivot = {0.5f, 0.5f};
    TextLayout l = LayoutText(*f, "aaa", s);  // 11 x 4 box centred on the origin, to the whole font pixel
    EXPECT_FLOAT_EQ(l.bounds.x, -6);
    EXPECT_FLOAT_EQ(l.glyphs[0].local.x, -6) << "glyphs stay on the font-pixel grid";
    EXPECT_FLOAT_EQ(l.bounds.y, -2);
    EXPECT_FLOAT_EQ(l.glyphs[0].local.y, -2);
}

TEST(TextLayout, ColourTagsColourTheirTextAndAreNotDrawn) {
    FontPtr f = TestFont();
    ASSERT_TRUE(f);
    TextSettings s = Pixels();
    s.color = {1, 1, 1, 0.5f};
    // Colours nest: "i" takes the inner tag, the first closing tag goes back to red and the second
    // to the label's own colour. A six-digit tag is opaque, so the label's 0.5 stays; cc is 204 /
    // 255 = 0.8, and 0.8 * 0.5 = 0.4.
    TextLayout l = LayoutText(*f, "a<color=#ff0000>b<color=#00ff00cc>i</color>a</color>b", s);
    ASSERT_EQ(l.glyphs.size(), 5u);
    EXPECT_EQ(l.characterCount, 5);
    EXPECT_EQ(l.glyphs[0].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(l.glyphs[1].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_NEAR(l.glyphs[2].color.a, 0.4f, 1e-6f);  // tag alpha times label alpha
    EXPECT_EQ(l.glyphs[3].color, (Color{1, 0, 0, 0.5f}));
    EXPECT_EQ(l.glyphs[4].color, (Color{1, 1, 1, 0.5f}));
    EXPECT_FLOAT_EQ(l.width, LayoutText(*f, "abiab", Pixels()).width) << "tags take no room";

    // Anything that is not a well-formed colour tag is text.
    EXPECT_EQ(LayoutText(*f, "<b>", Pixels()).characterCount, 3);
    // Two digits make no colour, so the 11 characters of the tag are counted as text along with
    // the "a".
    EXPECT_EQ(LayoutText(*f, "<color=#12>a", Pixels()).characterCount, 12);
    s.richText = false;
    EXPECT_EQ(LayoutText(*f, "<color=#ff0000>a", s).characterCount, 16);

    // Only colour tags are stripped, so "<b>" stays just as it would be drawn.
    EXPECT_EQ(StripRichTextTags("x<color=#ff0000>y</color>z<b>"), "xyz<b>");
    // The newline is not counted here either, which keeps this in step with characterCount.
    EXPECT_EQ(CountVisibleCharacters("<color=#ff0000>ab\nc</color>"), 3);
}

TEST(TextLayout, TypingShowsOnlyTheFirstCharactersWithoutMovingThem) {
    FontPtr f = TestFont();
    ASSERT_TRUE(f);
    TextSettings s = Pixels();
    s.maxWidth = 9;
    // "ab" is 7 wide and "ab ab" would need 17, so the second word goes to line two.
    const TextLayout full = LayoutText(*f, "ab ab", s);
    // Lines are broken on the whole text and glyphs are held back afterwards. Cutting the text
    // first could start a word on one line and move it to the next as it grew. characterCount
    // stays at the full 5, so a caller can tell when typing is done.
    s.maxVisibleCharacters = 4;  // "ab a": the space counts
    const TextLayout typed = LayoutText(*f, "ab ab", s);
    // Four visible characters give three glyphs, because a space has nothing to draw.
    ASSERT_EQ(typed.glyphs.size(), 3u);
    EXPECT_EQ(typed.lineCount, full.lineCount);
    EXPECT_EQ(typed.glyphs[2].local, full.glyphs[2].local);
    EXPECT_EQ(typed.characterCount, 5);
}

}  // namespace
}  // namespace pel
