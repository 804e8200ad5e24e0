// Runs the real game binary in headless mode with the shipped content.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/json.h"
#include "support/binary_runner.h"
#include "support/dump_reader.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;
using dumped::Fields;
using dumped::ScenePaths;

// Gives each test a temporary folder of its own, so saves and settings left by one test cannot
// reach another. Run is for tests that expect a failure or build the whole command line;
// RunAndDump is for runs that must succeed and whose final state is examined.
class HeadlessTest : public ::testing::Test {
protected:
    TempDir dir{"pellimor-app"};

    // Tests write saves straight into this folder, and an ofstream does not create missing
    // directories.
    void SetUp() override { fs::create_directories(dir / "data"); }

    // Passes the arguments on as they stand: a caller has to add --headless and --data-dir itself.
    BinaryRun Run(const std::vector<std::string>& args) { return RunBinary(args, dir.path()); }
    // A headless run with its own data directory, returning the dump.
    Json RunAndDump(std::vector<std::string> args, const std::string& dumpName = "dump.json") {
        // A second run in the same test replaces the dump unless it is given another name, but it
        // does share the data folder, so whatever the first run saved is seen by the second.
        const std::string dump = (dir / dumpName).string();
        std::vector<std::string> all = {"--headless", "--data-dir", (dir / "data").string(), "--dump", dump};
        all.insert(all.end(), args.begin(), args.end());
        BinaryRun r = Run(all);
        // EXPECT rather than ASSERT, because a GoogleTest ASSERT can only be used in a function
        // that returns void. After a failure the caller still gets j, whatever it holds.
        EXPECT_EQ(r.exitCode, 0) << r.err;
        Json j;
        std::string error;
        EXPECT_TRUE(ParseJson(ReadText(dump), j, error)) << error;
        return j;
    }
    static const Json* FindObject(const Json& dump, const std::string& name) { return dumped::Object(dump, name); }
};

TEST_F(HeadlessTest, HelpPrintsTheUsage) {
    BinaryRun r = Run({"--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Requested help goes to standard output with exit code 0; the usage shown after a bad
    // argument goes to the error stream with exit code 2.
    EXPECT_NE(r.out.find("usage: pellimor"), std::string::npos);
    EXPECT_NE(r.out.find("--level PATH"), std::string::npos);
}

TEST_F(HeadlessTest, BadArgumentsExitWithTheUsage) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Both ways of giving a value are covered, as the next argument and after "=". Each message
    // quotes the rejected text, so "--frames=" has to report ''. The 180000 steps noted for --dt
    // 3600 come from fixed steps of 0.02 s.
    const Case cases[] = {
        {{"--headless", "--bogus"}, "unknown argument '--bogus'"},
        {{"--headless", "stray"}, "unknown argument 'stray'"},
        {{"--headless", "--frames"}, "--frames needs a value"},
        {{"--headless", "--frames", "ten"}, "--frames: 'ten' is not"},
        {{"--headless", "--frames", "-1"}, "--frames: '-1' is not"},
        {{"--headless", "--frames=5x"}, "--frames: '5x' is not"},
        {{"--headless", "--dt", "0"}, "--dt: '0' is not"},
        {{"--headless", "--dt", "nan"}, "--dt: 'nan' is not"},
        {{"--headless", "--frames", "-3"}, "--frames: '-3' is not"},
        {{"--headless", "--frames", "99999999999999999999"}, "--frames: '99999999999999999999' is not"},
        {{"--headless", "--frames="}, "--frames: '' is not"},
        {{"--headless", "--dt", "-0.5"}, "--dt: '-0.5' is not"},
        {{"--headless", "--dt", "1e-60"}, "--dt: '1e-60' is not"},  // rounds to a zero frame
        {{"--headless", "--dt", "inf"}, "--dt: 'inf' is not"},
        {{"--headless", "--dt", "1e300"}, "--dt: '1e300' is not"},  // beyond a float
        {{"--headless", "--dt", "3600"}, "--dt: '3600' is not"},    // a frame of 180000 fixed steps
        {{"--headless", "--dt", "abc"}, "--dt: 'abc' is not"},
        {{"--headless", "--seed", "-3"}, "--seed: '-3' is not"},
        {{"--headless", "--seed", "x"}, "--seed: 'x' is not"},
        {{"--headless", "--seed"}, "--seed needs a value"},
        {{"--headless", "--level="}, "--level: '' is not a path"},
        {{"--headless", "--level"}, "--level needs a value"},
        {{"--headless", "--dump"}, "--dump needs a value"},
        {{"--headless", "--data-dir"}, "--data-dir needs a value"},
        {{"--headless", "--input="}, "--input: '' is not a path"},
        {{"--headless=yes"}, "unknown argument '--headless=yes'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        BinaryRun r = Run(c.args);
        // Exit code 2 is kept for the command line itself; levels and files that cannot be used
        // end with 1 in the tests below.
        EXPECT_EQ(r.exitCode, 2);
        // The expected text is only the start of the message, so the wording after "is not" can
        // change without breaking the cases.
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: pellimor"), std::string::npos);
    }
}

TEST_F(HeadlessTest, AMissingLevelOrASceneThatIsNoLevelIsNamed) {
    // The first path does not exist at all, while the other two are real scenes that a normal
    // level run loads alongside the level. All three must be refused by the name given on the
    // command line.
    for (const char* level : {"levels/no-such-level", "scenes/boot", "scenes/level-common"}) {
        BinaryRun r = Run({"--headless", "--data-dir", (dir / "data").string(), "--level", level});
        EXPECT_EQ(r.exitCode, 1) << level;
        EXPECT_NE(r.err.find(level), std::string::npos) << r.err;
    }
}

TEST_F(HeadlessTest, ATypoInALevelNamesItsFileAndLine) {
    fs::path assets = dir / "assets";
    // The whole asset folder is copied because the run takes the boot and common scenes from the
    // same --assets folder, and so that the broken level never lands among the shipped ones.
    fs::copy(PELLIMOR_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // the binary reads it. The component name is misspelt on purpose and stands on the third line,
    // hence the ":3" expected below.
    std::ofstream(assets / "levels/broken.scene") << "object \"Level Start\"\n"
                                                    "  at (0, -5)\n"
                                                    "  component LevelStartPositon\n";
    BinaryRun r = Run({"--headless", "--assets", assets.string(), "--data-dir", (dir / "data").string(), "--level",
                       "levels/broken"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("levels/broken.scene:3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("LevelStartPositon"), std::string::npos) << r.err;
}

// The robot comes with the level-common scene: a level that brings its own plays with two.
TEST_F(HeadlessTest, ALevelWithARobotOfItsOwnIsRefused) {
    fs::path assets = dir / "assets";
    fs::copy(PELLIMOR_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    // Here the start component is spelt correctly, so loading gets as far as counting robots: one
    // from the common scene and one from this instance make the 2 in the message.
    std::ofstream(assets / "levels/two-robots.scene") << "object \"Level Start\"\n"
                                                        "  at (0, -5)\n"
                                                        "  component LevelStartPosition\n"
                                                        "instance templates/player as \"Second Robot\"\n";
    BinaryRun r = Run({"--headless", "--assets", assets.string(), "--data-dir", (dir / "data").string(), "--level",
                       "levels/two-robots"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("level 'levels/two-robots' is refused: it plays with 2 robots"), std::string::npos) << r.err;
}

TEST_F(HeadlessTest, TheTestLevelFillsTheMap) {
    Json d = RunAndDump({"--level", "levels/test-level", "--frames", "3"});
    EXPECT_EQ(d["frame"], 3);
    // The order is the load order, with the level last; the next check relies on that when it
    // takes index 2 as the active scene.
    EXPECT_EQ(ScenePaths(d), (std::vector<std::string>{"scenes/boot", "scenes/level-common", "levels/test-level"}));
    EXPECT_EQ(d["scenes"][2]["active"], true);
    const Json* lm = Fields(d, "Level Manager", "LevelManager");
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ((*lm)["currentLevel"], "levels/test-level");
    EXPECT_TRUE((*lm)["currentLevelId"].is_null());

    // Cells by what registered them, in map order.
    std::vector<std::pair<int, int>> water, solid, panels;
    std::vector<std::pair<int, int>> solidMade, panelsMade;  // cells that the layer itself created
    std::vector<std::pair<std::string, std::pair<int, int>>> blocks;
    ASSERT_TRUE(d["map"].is_array());
    for (auto& cell : d["map"]) {
        std::pair<int, int> key{cell["cell"][0], cell["cell"][1]};
        // The first element tells who created the cell. A layer that registers in a cell already
        // present is listed after it, so such a cell counts in solid or panels but not in
        // solidMade or panelsMade.
        const Json& first = cell["elements"][0];
        if (first["source"] == "GridSolid") solidMade.push_back(key);
        if (first["source"] == "GridPanels") panelsMade.push_back(key);
        for (auto& e : cell["elements"]) {
            // An element's source need not be a string, and converting another JSON type to one
            // would throw, so it becomes an empty text that matches none of the names below.
            const std::string src = e["source"].is_string() ? e["source"].get<std::string>() : "";
            // The tests are independent, so one cell can be counted twice: the floor row at y -6
            // is both water and solid.
            if (e["effect"] == "Water") water.push_back(key);
            if (src == "GridSolid" && e["obstacle"] == "Solid") solid.push_back(key);
            if (src == "GridPanels" && e["obstacle"] == "Panel") panels.push_back(key);
            // rfind with position 0 can match only at the very start, which makes this a prefix
            // test.
            if (src.rfind("Block ", 0) == 0) {
                EXPECT_EQ(e["obstacle"], "Solid");
                EXPECT_EQ(e["isMovable"], true);
                blocks.push_back({src, key});
            }
        }
    }
    // The water row spans x -44..44 at y -6.
    ASSERT_EQ(water.size(), 45u);
    // Cells are 2 apart, so -44 to 44 gives 88 / 2 + 1 = 45 cells. Comparing by index checks the
    // order too: index 0 is x -44 and index 44 is x 44.
    for (size_t i = 0; i < water.size(); ++i) EXPECT_EQ(water[i], (std::pair<int, int>{-44 + 2 * int(i), -6}));
    // Layers register bottom row first, each row left to right (cells made earlier, by the water row or
    // the robot, keep their place).
    auto rowMajor = [](std::pair<int, int> a, std::pair<int, int> b) {
        // Compares y first and x second, so (20, -8) comes before (-20, -6).
        return a.second != b.second ? a.second < b.second : a.first < b.first;
    };
    // The 21 floor cells at y -6 lie in the water row, which made them first. That leaves at most
    // 60 - 21 = 39 cells created by the solid layer, and the robot may have made some of those.
    EXPECT_GT(solidMade.size(), 30u);
    EXPECT_GT(panelsMade.size(), 60u);
    EXPECT_TRUE(std::is_sorted(solidMade.begin(), solidMade.end(), rowMajor));
    // The robot registers at the origin where the common scene makes it, then falls from its start at x -14
    // through cells of the placement area before the panel layer registers; those keys stay in the map
    // (emptied), so the panels there keep the robot's earlier place.
    std::erase_if(panelsMade, [](std::pair<int, int> c) {
        // Removes columns -16, -14 and -12, which are the start column and one cell to either
        // side, and the origin. What remains must still be in row order.
        return (c.first >= -16 && c.first <= -12) || c == std::pair{0, 0};
    });
    EXPECT_TRUE(std::is_sorted(panelsMade.begin(), panelsMade.end(), rowMajor));
    // Two full floor rows, the side walls and a ledge of seven cells on the right.
    EXPECT_EQ(solid.size(), 60u);
    auto has = [](const auto& v, int x, int y) { return std::find(v.begin(), v.end(), std::pair{x, y}) != v.end(); };
    for (int x = -20; x <= 20; x += 2) EXPECT_TRUE(has(solid, x, -8) && has(solid, x, -6)) << x;
    for (int y = -4; y <= 6; y += 2) EXPECT_TRUE(has(solid, -20, y) && has(solid, 20, y)) << y;
    for (int x = 8; x <= 18; x += 2) EXPECT_TRUE(has(solid, x, -4)) << x;
    // The cell just left of the ledge is checked from both sides: not solid here, and a panel
    // below.
    EXPECT_FALSE(has(solid, 6, -4));
    EXPECT_EQ(panels.size(), 70u);
    EXPECT_TRUE(has(panels, -18, -4) && has(panels, 6, -4) && has(panels, 18, 2));
    EXPECT_FALSE(has(panels, 8, -4) || has(panels, 0, 4) || has(panels, -20, 0));
    // The blocks, each in its own cell inside the placement area.
    using Block = std::pair<std::string, std::pair<int, int>>;
    // The whole list is compared, so a missing block, an extra one, or one registered in two cells
    // fails as well.
    EXPECT_EQ(blocks, (std::vector<Block>{{"Block A", {-8, -4}}, {"Block B", {10, -2}}}));

    // The robot stands just above the start, free to move.
    const Json* player = FindObject(d, "Player");
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ((*player)["position"][0].get<float>(), -14.f);
    EXPECT_FLOAT_EQ((*player)["position"][1].get<float>(), -4.95f);
    EXPECT_EQ((*Fields(d, "Player", "Movement"))["canMove"], true);
    // Only entries of type Error fail the test; warnings may appear in the log.
    for (auto& m : d["log"]) EXPECT_NE(m["type"], "Error") << m["text"];
}

TEST_F(HeadlessTest, BootingStartsTheFirstLevelThenTheWorldMapOnceSaved) {
    Json first = RunAndDump({"--frames", "10"});
    EXPECT_EQ(ScenePaths(first), (std::vector<std::string>{"scenes/boot", "scenes/level-common", "levels/01-walk"}));
    const Json* lm = Fields(first, "Level Manager", "LevelManager");
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ((*lm)["currentLevelId"], "01-walk");
    // Named as its node on the world map names it, though it was not entered from there.
    EXPECT_EQ((*lm)["currentLevelName"], "First Steps");

    // An empty list of levels is enough: the save has to exist, but no level needs to be completed
    // for the game to open on the world map.
    std::ofstream(dir / "data/save1.json") << R"({"levels": []})";
    // Reusing the default dump name is fine here, because the first dump has already been parsed
    // into memory.
    Json later = RunAndDump({"--frames", "10"});
    EXPECT_EQ(ScenePaths(later), (std::vector<std::string>{"scenes/boot", "scenes/world-map"}));
    EXPECT_TRUE(later["map"].is_null());
}

TEST_F(HeadlessTest, ALevelOpenedOnItsOwnGoesByTheNameTheMapGivesIt) {
    // The level is opened directly from the command line, so the name cannot have been handed over
    // by a selector on the map.
    Json d = RunAndDump({"--level", "levels/03-lift", "--frames", "5"});
    const Json* lm = Fields(d, "Level Manager", "LevelManager");
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ((*lm)["currentLevelName"], "Lifting");
    // A level no map node opens stays unnamed.
    Json test = RunAndDump({"--level", "levels/test-level", "--frames", "5"}, "test.json");
    lm = Fields(test, "Level Manager", "LevelManager");
    ASSERT_NE(lm, nullptr);
    EXPECT_TRUE((*lm)["currentLevelName"].is_null());
}

TEST_F(HeadlessTest, TheSameArgumentsGiveTheSameRun) {
    std::ofstream(dir / "walk.txt") << "5 Horizontal=1\n25 Horizontal=0\n30 Use\n";
    std::vector<std::string> args = {"--level", "levels/test-level", "--frames", "40", "--seed", "7", "--dt", "0.02",
                                     "--input", (dir / "walk.txt").string()};
    // The two runs differ only in the name of the dump. They share a data folder, so the test also
    // requires that the first run leaves nothing there that changes the second, and that a dump
    // does not contain its own path.
    RunAndDump(args, "a.json");
    RunAndDump(args, "b.json");
    const std::string a = ReadText(dir / "a.json");
    // Without this, two empty dumps would compare equal and the test would pass with nothing to
    // show.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, ReadText(dir / "b.json"));
    Json j = Json::parse(a);
    EXPECT_EQ(j["frame"], 40);
    // 40 frames of 0.02 s make 0.8 s; the tolerance allows for rounding, as 0.02 has no exact
    // binary form.
    EXPECT_NEAR(j["time"].get<double>(), 0.8, 1e-4);
}

TEST_F(HeadlessTest, InputScriptsAreCheckedBeforeTheRun) {
    // Also shows that a line starting with # is accepted as a comment, and that a button such as
    // Restart needs no value.
    std::ofstream(dir / "good.txt") << "# walk right, then restart\n0 Horizontal=1\n20 Horizontal=0\n30 Restart\n";
    std::ofstream(dir / "bad.txt") << "0 Horizontal=1\nsoon Use\n";
    BinaryRun good = Run({"--headless", "--data-dir", (dir / "data").string(), "--level", "levels/test-level",
                          "--frames", "40", "--input", (dir / "good.txt").string()});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    BinaryRun bad = Run({"--headless", "--data-dir", (dir / "data").string(), "--input", (dir / "bad.txt").string()});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("bad.txt:2:"), std::string::npos) << bad.err;
    BinaryRun missing = Run({"--headless", "--data-dir", (dir / "data").string(), "--input", (dir / "none.txt").string()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST_F(HeadlessTest, TheRestartKeyPutsTheRobotBackAtTheLevelStart) {
    // Walk right for most of a second, stop, and (in one run) press Restart.
    std::ofstream(dir / "walk.txt") << "10 Horizontal=1\n50 Horizontal=0\n";
    // The same walk as in the other script, with the restart added ten frames after the stop, so
    // any difference in the final position comes from the restart.
    std::ofstream(dir / "restart.txt") << "10 Horizontal=1\n50 Horizontal=0\n60 Restart\n";
    auto robotX = [&](const char* script, const char* dump) {
        // Both runs last 240 frames, which leaves 180 after the key press at frame 60 for the
        // restart to finish and the robot to settle.
        Json d = RunAndDump({"--level", "levels/03-lift", "--frames", "240", "--input", (dir / script).string()}, dump);
        const Json* robot = FindObject(d, "Player");
        EXPECT_NE(robot, nullptr);
        // A missing robot has already failed the test above; the 0 only avoids reading through a
        // null pointer.
        return robot ? (*robot)["position"][0].get<float>() : 0.f;
    };
    const float walked = robotX("walk.txt", "walk.json");
    const float restarted = robotX("restart.txt", "restart.json");
    // The start is at x -14, so the walk must cover more than 2 units. Without this check the next
    // one would also pass for a robot that never moved.
    EXPECT_GT(walked, -12.f) << "the walk moved the robot off its start";
    EXPECT_NEAR(restarted, -14.f, 0.2f) << "the level's start position";
}

TEST_F(HeadlessTest, FilesTheRunReadsOrWritesAreCheckedBeforeIt) {
    std::ofstream(dir / "a-file") << "not a folder";
    fs::create_directories(dir / "a-folder");
    struct Case {
        const char* option;
        fs::path file;
        const char* reason;
    };
    // For --dump the cases are a parent that is a file, a parent that does not exist, and a target
    // that is itself a folder. The screenshot and the input script get one case each.
    const Case cases[] = {
        {"--dump", dir / "a-file/dump.json", "is not a folder"},
        {"--dump", dir / "missing/dump.json", "does not exist"},
        {"--dump", dir / "a-folder", "it is a folder"},
        {"--screenshot", dir / "missing/shot.png", "does not exist"},
        {"--input", dir / "a-folder", "is a folder, not an input script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Many frames: a late check would spend them all before failing.
        BinaryRun r = Run({"--headless", "--data-dir", (dir / "data").string(), "--frames", "100000000", c.option,
                           c.file.string()});
        EXPECT_EQ(r.exitCode, 1);
        // The message has to give the full path as typed, even when the trouble lies with its
        // parent folder.
        EXPECT_NE(r.err.find(c.file.string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    }
    EXPECT_FALSE(fs::exists(dir / "missing")) << "a mistyped folder is not made";
}

// The settings (and saves) are read from --data-dir, else $XDG_DATA_HOME/pellimor, else
// ~/.local/share/pellimor; the camera's zoom shows which one was read.
TEST_F(HeadlessTest, TheDataDirectoryComesFromTheCommandLineOrTheEnvironment) {
    // Writes a settings file holding nothing but the zoom, for example {"settingsInt": [{"key":
    // "zoom", "value": 3}]}. Each folder gets a different number, so the zoom in the dump tells
    // which file was read.
    auto writeZoom = [&](const fs::path& folder, int zoom) {
        fs::create_directories(folder);
        std::ofstream(folder / "settings.json")
            << R"({"settingsInt": [{"key": "zoom", "value": )" << zoom << "}]}";
    };
    writeZoom(dir / "xdg/pellimor", 1);
    writeZoom(dir / "home/.local/share/pellimor", 3);
    writeZoom(dir / "chosen", 0);
    struct Case {
        std::string env;
        bool dataDir;
        int zoom;
    };
    // HOME is set in every case, so the settings of whoever runs the tests are not picked up. The
    // path is quoted because it becomes part of a shell command.
    const std::string home = "HOME=" + ShellQuote((dir / "home").string());
    // In order: XDG_DATA_HOME wins over HOME, HOME is used once the variable is gone, and
    // --data-dir wins over both. The second case removes the variable with "env -u" since the
    // surrounding environment may define it.
    const Case cases[] = {
        {"env XDG_DATA_HOME=" + ShellQuote((dir / "xdg").string()) + " " + home, false, 1},
        {"env -u XDG_DATA_HOME " + home, false, 3},
        {"env XDG_DATA_HOME=" + ShellQuote((dir / "xdg").string()) + " " + home, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        const fs::path dump = dir / "zoom.json";
        // Built by hand because RunAndDump passes --data-dir every time, which would hide the
        // environment being tested.
        std::vector<std::string> args = {"--headless", "--level", "levels/test-level", "--frames", "2", "--dump",
                                         dump.string()};
        if (c.dataDir) args.insert(args.end(), {"--data-dir", (dir / "chosen").string()});
        BinaryRun r = RunBinary(args, dir.path(), c.env);
        // Stops the test here: all cases write to the same dump, so after a failed run the lines
        // below could read the one left by the previous case.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        Json d = Json::parse(ReadText(dump));
        const Json* zoom = Fields(d, "Main Camera", "ZoomResolution");
        ASSERT_NE(zoom, nullptr);
        EXPECT_EQ((*zoom)["zoom"], c.zoom);
    }
}

}  // namespace
}  // namespace pel::test
