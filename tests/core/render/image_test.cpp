// Pictures, PNG files and textures loaded by name.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "core/log.h"
#include "core/render/image.h"
#include "core/render/texture.h"
#include "core/render/texture_library.h"

namespace pel {
namespace {

// Exercises pictures and textures end to end: PNG encoding and decoding in memory and on disk,
// clipping, flipping, bottom-up texture addressing and cached loading by name. Gradient supplies
// test pictures whose position can be read back from their colours, so a shifted or mirrored copy
// fails. The two tests that write files do so under a TempDir, whose folder carries the process id
// and is deleted with its contents when the test returns, even through a failed ASSERT.
class TempDir {
public:
    TempDir() : path_(std::filesystem::temp_directory_path() / ("pel_img_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(path_);
    }
    ~TempDir() { std::filesystem::remove_all(path_); }
    std::string operator/(const std::string& f) const { return (path_ / f).string(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Red encodes the column and green the row; alpha also varies, so a lost alpha channel shows up.
// Values are cut to 8 bits: red first wraps at column 7 (280 becomes 24) and green at row 5 (300
// becomes 44), so keep sizes below that.
Image Gradient(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Set(x, y, {uint8_t(x * 40), uint8_t(y * 60), uint8_t(x + y), uint8_t(255 - x)});
    return img;
}

TEST(Image, PngRoundTripKeepsEveryPixel) {
    const Image img = Gradient(5, 3);
    const std::vector<uint8_t> png = img.EncodePng();
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(png[1], 'P');
    const Image back = Image::DecodePng(png);
    ASSERT_EQ(back.width(), 5);
    ASSERT_EQ(back.height(), 3);
    EXPECT_EQ(back.pixels(), img.pixels());
}

TEST(Image, UnreadableBytesGiveAnEmptyPictureAndAReason) {
    std::string why;
    EXPECT_TRUE(Image::DecodePng({1, 2, 3, 4}, &why).empty());
    EXPECT_FALSE(why.empty());
    EXPECT_TRUE(Image().EncodePng().empty());
}

TEST(Image, BlitClipsAndFlipMirrorsRows) {
    Image dst(4, 4, {0, 0, 0, 255});
    dst.Blit(Gradient(3, 3), 2, -1);
    // Source (sx, sy) lands on (sx + 2, sy - 1): source row 0 falls above the picture and source
    // column 2 would land on column 4, past the right edge. Both must be dropped without
    // disturbing the rest.
    EXPECT_EQ(dst.Get(2, 0), Gradient(3, 3).Get(0, 1));
    EXPECT_EQ(dst.Get(3, 1), Gradient(3, 3).Get(1, 2));
    EXPECT_EQ(dst.Get(1, 0), (Rgba8{0, 0, 0, 255}));
    Image g = Gradient(2, 3);
    g.FlipVertically();
    EXPECT_EQ(g.Get(1, 0), Gradient(2, 3).Get(1, 2));
    EXPECT_EQ(g.Get(0, 1), Gradient(2, 3).Get(0, 1));
}

TEST(Texture, PixelsAreAddressedFromTheBottomLeftAndSaveAsPng) {
    TempDir dir;
    Texture t(Image(3, 2, {0, 0, 0, 0}), "written");
    t.SetPixel(0, 0, Color{1, 0, 0, 1});  // bottom-left
    t.SetPixel(2, 1, Rgba8{0, 0, 255, 255});
    t.Apply();
    EXPECT_EQ(t.image().Get(0, 1), (Rgba8{255, 0, 0, 255})) << "bottom row of the picture";
    EXPECT_EQ(t.image().Get(2, 0), (Rgba8{0, 0, 255, 255}));
    ASSERT_TRUE(t.image().SavePng(dir / "t.png"));
    const Image back = Image::LoadPng(dir / "t.png");
    EXPECT_EQ(back.pixels(), t.image().pixels());
}

TEST(TextureLibrary, LoadsByNameCachesAndReportsMissingOnce) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "LevelThumbnails");
    ASSERT_TRUE(Gradient(4, 2).SavePng(dir / "LevelThumbnails/1-2.png"));
    TextureLibrary lib(dir.path().string());
    TexturePtr t = lib.Load("LevelThumbnails/1-2");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->name(), "LevelThumbnails/1-2");
    EXPECT_EQ(lib.Load("LevelThumbnails/1-2"), t) << "cached";
    Log::ClearHistory();
    Log::SetConsoleEnabled(false);
    EXPECT_FALSE(lib.Load("LevelThumbnails/9-9"));
    EXPECT_FALSE(lib.Load("LevelThumbnails/9-9"));
    Log::SetConsoleEnabled(true);
    int warnings = 0;
    for (const LogMessage& m : Log::History()) warnings += m.text.find("9-9") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

}  // namespace
}  // namespace pel
