// The text pixel-art format: what a sheet turns into, and that every mistake names its file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "core/log.h"
#include "core/render/pixel_art_parser.h"
#include "core/render/pixel_art_sheet.h"

namespace pel {
namespace {

// Covers the sheet format from text to usable sprites. This sample text goes through
// ParsePixelArt, whose document holds frames and errors side by side; BuildPixelArtSheet then
// packs the frames into one texture, and SpriteLibrary does the same for folders of files, naming
// sprites by sheet and frame. The sample is shared by the parser, packing and library tests, so
// changing a row, pivot or option here means updating the expectations in all three. Mistakes are
// tested both as parser errors and as logged messages.
const char* kSheet = R"(; two frames
sheet hero
pixels-per-unit 8
pivot 0.5 0   ; feet

palette
  r #ff0000
  g #00ff0080

frame idle/0
  r.g
  .r.

frame panel border 1 0 1 2 pivot 0 1 pixels-per-unit 4
  rr
  gg
  rr
)";

TEST(PixelArtParser, ReadsPaletteFramesAndOptions) {
    PixelArtDocument d = ParsePixelArt(kSheet, "art/hero.sheet");
    ASSERT_TRUE(d.ok()) << d.errors.front();
    EXPECT_EQ(d.name, "hero");
    ASSERT_EQ(d.frames.size(), 2u);
    const PixelArtFrame& idle = d.frames[0];
    EXPECT_EQ(idle.name, "idle/0");
    EXPECT_EQ(idle.pixels.width(), 3);
    EXPECT_EQ(idle.pixels.height(), 2);
    EXPECT_EQ(idle.pixels.Get(0, 0), (Rgba8{255, 0, 0, 255}));  // top-left as drawn
    EXPECT_EQ(idle.pixels.Get(1, 0), (Rgba8{0, 0, 0, 0}));      // '.'
    // The palette's eight-digit colour carries alpha last: 80 in hex is 128. Six-digit entries
    // such as 'r' come out fully opaque.
    EXPECT_EQ(idle.pixels.Get(2, 0), (Rgba8{0, 255, 0, 128}));
    EXPECT_EQ(idle.pivot, (Vec2{0.5f, 0}));
    EXPECT_EQ(idle.pixelsPerUnit, 8);
    // Options on the frame line replace the sheet's defaults for that frame alone: the sheet says
    // 8 pixels per unit and pivot 0.5 0, which "idle/0" above keeps, while this one overrides
    // both.
    const PixelArtFrame& panel = d.frames[1];
    EXPECT_EQ(panel.border, (SpriteBorder{1, 0, 1, 2}));
    EXPECT_EQ(panel.pivot, (Vec2{0, 1}));
    EXPECT_EQ(panel.pixelsPerUnit, 4);
}

TEST(PixelArtParser, ErrorsNameTheFileAndLine) {
    struct Case {
        const char* text;
        const char* expected;  // substring of the first error
    };
    const Case cases[] = {
        {"palette\n  r #ff0000\nframe a\n  rx\n", "bad.sheet:4: column 2: 'x' is not in the palette"},
        {"palette\n  r #ff0000\nframe a\n  rr\n  r\n", "bad.sheet:5: row is 1 pixels wide"},
        {"palette\n  r #ff00\n", "bad.sheet:2: palette entry 'r' needs one colour"},
        {"palette\n  . #ff0000\n", "bad.sheet:2: '.' cannot be a palette key"},
        {"\n\nwobble 3\n", "bad.sheet:3: unknown line \"wobble 3\""},
        {"pixels-per-unit -2\n", "bad.sheet:1: \"pixels-per-unit\" needs one positive number"},
        {"palette\n  r #ff0000\nframe a\n  r\n\nframe a\n  r\n", "bad.sheet:6: frame \"a\" is defined twice"},
        {"frame a\n\n", "bad.sheet:1: frame \"a\" has no pixel rows"},
        {"palette\n r #ff0000\nframe a spin 3\n  r\n", "bad.sheet:3: unknown frame option \"spin\""},
        {"palette\n r #ff0000\nframe a border 1 2\n  r\n", "bad.sheet:3: \"border\" needs four pixel counts"},
        {"r #ff0000\n", "bad.sheet:1: unknown line \"r #ff0000\" (palette entries go below a \"palette\" line)"},
    };
    for (const Case& c : cases) {
        PixelArtDocument d = ParsePixelArt(c.text, "sprites/bad.sheet");
        ASSERT_FALSE(d.ok()) << c.text;
        EXPECT_NE(d.errors.front().find(c.expected), std::string::npos) << "got: " << d.errors.front();
    }
}

TEST(PixelArtParser, ABrokenFrameIsLeftOutAndTheRestLoads) {
    PixelArtDocument d = ParsePixelArt("palette\n  r #ff0000\nframe bad\n  rz\n\nframe good\n  r\n", "s.sheet");
    // 'z' is not in the palette, which costs the whole frame "bad" but gives a single error and
    // does not stop the parser from reading on.
    EXPECT_EQ(d.errors.size(), 1u);
    ASSERT_EQ(d.frames.size(), 1u);
    EXPECT_EQ(d.frames[0].name, "good");
}

TEST(PixelArtSheet, PacksFramesIntoOneTextureWithSpritesAddressingThem) {
    PixelArtSheet sheet = BuildPixelArtSheet(ParsePixelArt(kSheet, "hero.sheet"));
    ASSERT_TRUE(sheet.texture);
    SpritePtr idle = sheet.Find("idle/0"), panel = sheet.Find("panel");
    ASSERT_TRUE(idle && panel);
    EXPECT_EQ(idle->texture, panel->texture);
    EXPECT_EQ(idle->name, "hero/idle/0");
    EXPECT_EQ(panel->border, (SpriteBorder{1, 0, 1, 2}));
    EXPECT_EQ(idle->worldSize(), (Vec2{3.f / 8, 2.f / 8}));
    // Texture space is bottom-up: the frame's top row is at rect.y + height - 1.
    const Texture& t = *idle->texture;
    // Converts the drawn top row to texture space: with height 2 the top row is rect.y + 1, and
    // the second drawn row is one lower, hence top - 1 for the middle pixel of ".r." below.
    const int x = int(idle->rect.x), top = int(idle->rect.y + idle->rect.height - 1);
    EXPECT_EQ(t.GetPixel(x, top), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(t.GetPixel(x + 2, top), (Rgba8{0, 255, 0, 128}));
    EXPECT_EQ(t.GetPixel(x + 1, top - 1), (Rgba8{255, 0, 0, 255}));
    // Edge pixels repeat into the padding, so scaled tiles never show a seam.
    EXPECT_EQ(t.GetPixel(x - 1, top), t.GetPixel(x, top));
    EXPECT_EQ(t.GetPixel(x, top + 1), t.GetPixel(x, top));
    // Frames do not overlap.
    const Rect a = idle->rect, b = panel->rect;
    // Two rectangles are disjoint when a gap exists along at least one axis. The comparisons use
    // <=, so frames that merely share an edge still count as apart.
    const bool apart = a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    EXPECT_TRUE(apart);
}

TEST(SpriteLibrary, FindsSpritesBySheetAndFrameAndWarnsOnceForMissing) {
    const auto dir = std::filesystem::temp_directory_path() / ("pel_sheets_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "chars");
    std::ofstream(dir / "chars" / "hero.sheet") << kSheet;
    std::ofstream(dir / "broken.sheet") << "palette\n  r #ff0000\nframe ok\n  r\n\nframe bad\n  q\n";
    Log::ClearHistory();
    Log::SetConsoleEnabled(false);
    SpriteLibrary lib;
    // The result tallies problems, not sheets: two sheets are read here and both yield sprites,
    // yet the one faulty frame gives 1. A clean folder gives 0, as the shipped-asset tests expect.
    EXPECT_EQ(lib.LoadFolder(dir.string()), 1);
    EXPECT_TRUE(lib.Find("hero/idle/0"));
    EXPECT_TRUE(lib.Find("hero/panel"));
    EXPECT_TRUE(lib.Find("broken/ok"));
    EXPECT_FALSE(lib.Find("hero/run/0"));
    EXPECT_FALSE(lib.Find("hero/run/0"));
    Log::SetConsoleEnabled(true);
    int warnings = 0, errors = 0;
    for (const LogMessage& m : Log::History()) {
        if (m.type == LogType::Warning && m.text.find("hero/run/0") != std::string::npos) ++warnings;
        // The unknown 'q' sits on the seventh line of broken.sheet, counting the blank line
        // between the frames, so the logged error must keep the parser's position.
        if (m.type == LogType::Error && m.text.find("broken.sheet:7:") != std::string::npos) ++errors;
    }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(errors, 1);
    // The checks above are EXPECTs, which carry on after a failure, so this cleanup is still
    // reached. An ASSERT added above it would return early and leave the folder behind.
    std::filesystem::remove_all(dir);
}

TEST(SpriteLibrary, ShippedExampleSheetsLoadCleanly) {
    SpriteLibrary lib;
    // Naming the examples folder directly loads it, although loading its parent folder leaves it
    // out, as the next test shows.
    EXPECT_EQ(lib.LoadFolder(std::string(PELLIMOR_SOURCE_ASSETS) + "/sprites/_examples"), 0);
    for (const char* name : {"robot/idle/0", "robot/idle/1", "robot/walk/0", "robot/walk/1", "tiles/grass", "tiles/panel"})
        EXPECT_TRUE(lib.Find(name)) << name;
    EXPECT_FALSE(lib.Find("tiles/panel")->border.IsZero());
}

TEST(SpriteLibrary, TheShippedFolderLeavesTheExamplesOut) {
    // The example sheets share the names "robot" and "tiles" with the game's own; the game's must win.
    SpriteLibrary lib;
    EXPECT_EQ(lib.LoadFolder(PELLIMOR_SOURCE_ASSETS "/sprites"), 0);
    EXPECT_TRUE(lib.Find("robot/idle/0"));
    Log::ClearHistory();
    EXPECT_FALSE(lib.Find("tiles/grass")) << "only the example sheet has this frame";
}

}  // namespace
}  // namespace pel
