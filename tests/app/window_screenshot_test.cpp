// The game binary's screenshot, size and demo options, and the window mode without a display.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json.h"
#include "core/render/image.h"
#include "support/binary_runner.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

// Runs the game binary for its picture output and reads the PNG or the error text back. Tests that
// need the renderer first look for the missing OpenGL message and skip on it, so they can run on
// machines without graphics. The others show that a headless run without a screenshot leaves the
// renderer alone, that bad options are refused, and that window mode explains itself when there is
// no display.
class WindowOptions : public testing::Test {
protected:
    TempDir dir{"pellimor-window"};
    void SetUp() override { fs::create_directories(dir / "data"); }
    // `env` goes before the binary ("env -u DISPLAY" and the like).
    BinaryRun Run(const std::vector<std::string>& args, const std::string& env = "") {
        return RunBinary(args, dir.path(), env);
    }
    // Puts the headless options and the test's own data folder in front of the given ones.
    std::vector<std::string> Headless(std::vector<std::string> more) {
        std::vector<std::string> a = {"--headless", "--data-dir", (dir / "data").string()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    // Needs both the exit code and the message, so that a failure with code 1 for another reason
    // still fails the test and is not skipped.
    static bool NoGl(const BinaryRun& r) { return r.exitCode == 1 && r.err.find("no OpenGL") != std::string::npos; }
    // How many different colours a picture has (up to `enough`).
    static int DistinctColours(const Image& img, int enough = 16) {
        // A plain list is enough, because the search stops at `enough` entries; with the default a
        // pixel is compared with 15 colours at most.
        std::vector<Rgba8> seen;
        for (const Rgba8& p : img.pixels()) {
            bool known = false;
            for (const Rgba8& s : seen) known = known || s == p;
            if (!known) seen.push_back(p);
            if (int(seen.size()) >= enough) break;
        }
        return int(seen.size());
    }
};

TEST_F(WindowOptions, HeadlessScreenshotOfTheTestLevel) {
    const fs::path png = dir / "out.png";
    // No --size is given, so the picture must come out at the default 1280 by 720.
    const BinaryRun r = Run(Headless({"--level", "levels/test-level", "--frames", "10", "--screenshot", png.string()}));
    // The skip must stand before the exit code check, or a machine without OpenGL would report a
    // failure.
    if (NoGl(r)) GTEST_SKIP() << "no OpenGL in this environment: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image img = Image::LoadPng(png.string());
    EXPECT_EQ(img.width(), 1280);
    EXPECT_EQ(img.height(), 720);
    EXPECT_GE(DistinctColours(img), 3) << "the level's tiles over the background, not one flat colour";
}

TEST_F(WindowOptions, ScreenshotSizeAndTheDemoScene) {
    const fs::path png = dir / "demo.png";
    const BinaryRun r = Run({"--headless", "--demo", "--frames", "3", "--size", "320x180", "--screenshot", png.string()});
    if (NoGl(r)) GTEST_SKIP() << "no OpenGL in this environment: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const Image img = Image::LoadPng(png.string());
    EXPECT_EQ(img.width(), 320);
    EXPECT_EQ(img.height(), 180);
    // 16 is also where the count stops, so this asks for the highest result the helper can give by
    // default.
    EXPECT_GE(DistinctColours(img), 16) << "sprites, tiles, text and meshes";
    // A missing sprite does not end the run. It shows in the error text alone, so the text is
    // searched as well.
    EXPECT_EQ(r.err.find("no sprite"), std::string::npos) << "every sprite of the demo exists: " << r.err;
    EXPECT_EQ(r.err.find("no tile sprite"), std::string::npos) << r.err;
}

// Messages of the renderer are known by "render:". They must be absent from the error text and
// from the log in the dump, which lets such runs work where there is no OpenGL.
TEST_F(WindowOptions, HeadlessRunsWithoutAScreenshotNeverStartTheRenderer) {
    const fs::path dump = dir / "dump.json";
    const BinaryRun r = Run(Headless({"--level", "levels/test-level", "--frames", "5", "--dump", dump.string()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find("render:"), std::string::npos) << r.err;
    Json j;
    std::string error;
    ASSERT_TRUE(ParseJson(ReadText(dump), j, error)) << error;
    // Turns the whole log entry back into text, so the word is found in whichever field it stands.
    for (const Json& m : j["log"]) EXPECT_EQ(m.dump().find("render:"), std::string::npos) << m.dump();
}

// Taking a picture must not disturb the game's state: the two runs differ in the screenshot option
// and the dump's name, and the dumps must be equal byte for byte.
TEST_F(WindowOptions, TheDumpIsTheSameWithAScreenshot) {
    const fs::path a = dir / "a.json", b = dir / "b.json", png = dir / "shot.png";
    // This run needs no renderer, so it has to succeed on any machine and is not subject to the
    // skip.
    ASSERT_EQ(Run(Headless({"--level", "levels/test-level", "--frames", "5", "--dump", a.string()})).exitCode, 0);
    const BinaryRun r =
        Run(Headless({"--level", "levels/test-level", "--frames", "5", "--dump", b.string(), "--screenshot", png.string()}));
    if (NoGl(r)) GTEST_SKIP() << "no OpenGL in this environment: " << r.err;
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(ReadText(a), ReadText(b));
}

TEST_F(WindowOptions, BadSizesAndUnwritableScreenshotsAreRefused) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* message;
    };
    const std::string nowhere = (dir / "no-such-folder" / "x.png").string();
    // A size needs two numbers above zero and within a limit: the cases are a zero, a missing
    // height, a negative height and a width that is too large.
    const Case cases[] = {
        {{"--headless", "--size", "0x10"}, 2, "--size: '0x10' is not a size"},
        {{"--headless", "--size", "640"}, 2, "--size: '640' is not a size"},
        {{"--headless", "--size=64x-4"}, 2, "--size: '64x-4' is not a size"},
        {{"--headless", "--size", "9000x10"}, 2, "--size: '9000x10' is not a size"},
        {{"--headless", "--screenshot"}, 2, "--screenshot needs a value"},
        {{"--headless", "--screenshot="}, 2, "--screenshot: '' is not a path"},
    };
    for (const Case& c : cases) {
        const BinaryRun r = Run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The options are valid here, so the refusal is about the file and comes with code 1 instead
    // of 2.
    const BinaryRun r = Run(Headless({"--frames", "1", "--size", "32x32", "--screenshot", nowhere}));
    if (NoGl(r)) GTEST_SKIP() << "no OpenGL in this environment: " << r.err;
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find(nowhere), std::string::npos) << "the error names the file: " << r.err;
}

// Removes the variables that could lead to a display or choose a video driver, so the result is
// the same on a desktop as on a server. The error must also mention the headless option as the way
// out.
TEST_F(WindowOptions, TheWindowWithoutADisplayExplainsAndFails) {
    const BinaryRun r = Run({"--data-dir", (dir / "data").string(), "--frames", "1"},
                            "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("no display available"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << "it says what to do instead: " << r.err;
}

}  // namespace
}  // namespace pel::test
