// The content check on the shipped files (every level file and the world map pass it) and on small broken
// files, each refused with its file, line and what is wrong.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/data_parser.h"
#include "levels/content_check.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

// Root of both the files read here and the existence checks, so even the small texts written in
// this test are checked against the real shipped templates and scenes.
const fs::path kAssets = PELLIMOR_SOURCE_ASSETS;

// Handed to the checks as their way to ask whether a file exists. The path must be relative, since
// joining an absolute one would replace the root.
bool ShippedFileExists(const std::string& relative) { return fs::exists(kAssets / relative); }

// The name given here is the one that problems later report as their file. A parse error is
// recorded as a failure but does not stop the test, as a fatal assertion cannot be used in a
// function that returns a value.
DataFile Parse(const std::string& text, const std::string& name) {
    DataFile f;
    std::vector<DataError> errors;
    EXPECT_TRUE(ParseDataFile(text, name, f, errors)) << (errors.empty() ? "" : errors[0].ToString());
    return f;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(ContentCheck, EveryShippedLevelAndTheWorldMapPass) {
    int levels = 0;
    // Looks only at files directly in the folder, not in subfolders.
    for (auto& e : fs::directory_iterator(kAssets / "levels")) {
        if (e.path().extension() != ".scene") continue;
        ++levels;
        const DataFile f = Parse(ReadFile(e.path()), "levels/" + e.path().filename().string());
        // Each problem becomes a failure of its own, so one run lists the problems of all the
        // levels instead of stopping at the first.
        for (const ContentProblem& p : CheckLevelFile(f, ShippedFileExists)) ADD_FAILURE() << p.ToString();
    }
    // Without a lower bound, a folder with no level files would pass, because the loop would have
    // nothing to check.
    EXPECT_GE(levels, 40);
    const DataFile map = Parse(ReadFile(kAssets / "scenes/world-map.scene"), "scenes/world-map.scene");
    for (const ContentProblem& p : CheckWorldMapFile(map, ShippedFileExists)) ADD_FAILURE() << p.ToString();
}

// A level with one mistake; the line of the mistake and a piece of the message.
struct BrokenLevel {
    const char* what;
    const char* text;
    // Counted from 1 in the joined text, with the panel layer in front of the broken part.
    int line;
    const char* says;
};

const char* const kPanels = R"(object GridPanels
  component TileLayer
    origin = (-4, 2)
    legend = { P = panel }
    cells:
      |PP..|
)";

TEST(ContentCheck, ABrokenLevelIsRefusedWithItsLine) {
    const BrokenLevel cases[] = {
        {"an unknown template", "instance templates/blocks/crate-that-is-not as Crate\n  at (0, 0)\n", 7,
         "does not exist"},
        {"a pad outside the placement area",
         "instance templates/blocks/duplicator as Pad\n  at (2, 2)\n  component DuplicatorBehaviour\n    blanks = []\n",
         7, "outside the placement area"},
        {"a block-pressed panel outside the placement area",
         "instance templates/blocks/panel-blue as Panel\n  at (4, 2)\n  component ActivateBehaviorOnEnter\n"
         "    isActivatedByBlocks = true\n",
         7, "outside the placement area"},
        {"a teleporter without a partner", "instance templates/blocks/teleporter as Lone\n  at (0, 0)\n", 7,
         "has no partner"},
        {"a teleporter whose partner leads elsewhere",
         "instance templates/blocks/teleporter as A\n  at (0, 0)\n  component TeleporterBehaviour\n    target = @B\n"
         "instance templates/blocks/teleporter as B\n  at (2, 0)\n  component TeleporterBehaviour\n    target = @B\n",
         10, "does not lead back"},
    };
    for (const BrokenLevel& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = std::string(kPanels) + c.text;
        const DataFile f = Parse(text, "levels/broken.scene");
        const auto problems = CheckLevelFile(f, ShippedFileExists);
        // Fatal, because the message after the loop reads the first problem.
        ASSERT_FALSE(problems.empty()) << "not refused";
        bool found = false;
        // A broken level may raise more than one problem. One match of both line and message is
        // enough, but all of them must name the file.
        for (const ContentProblem& p : problems) {
            EXPECT_EQ(p.file, "levels/broken.scene");
            if (p.line == c.line && p.message.find(c.says) != std::string::npos) found = true;
        }
        EXPECT_TRUE(found) << problems[0].ToString();
    }
    // The same blocks where they belong pass.
    const std::string good = std::string(kPanels) +
                             "instance templates/blocks/duplicator as Pad\n  at (-4, 2)\n"
                             "instance templates/blocks/panel-blue as Panel\n  at (-2, 2)\n"
                             "  component ActivateBehaviorOnEnter\n    isActivatedByBlocks = true\n";
    EXPECT_TRUE(CheckLevelFile(Parse(good, "levels/good.scene"), ShippedFileExists).empty());
}

// A small map: A and B side by side with an Atom each, a lock, and C behind it.
std::string Map(int requirement, const char* sceneOfC) {
    return std::string(R"(object "Level Nodes"
  component LevelAccessibility
    initiallyAccessible = [@A]
  instance worldmap/level-node as A
    at (0, 0)
    component LevelNode
      id = "01-walk"
      scene = scene:levels/01-walk
  instance worldmap/level-node as B
    at (2, 0)
    component LevelNode
      id = "02-climb"
      scene = scene:levels/02-climb
      adjacentLocks = [@Lock]
  instance worldmap/lock-node as Lock
    at (4, 0)
    component LockNode
      atomRequirement = )") +
           std::to_string(requirement) + R"(
      adjacentLevels = [@B, @C]
  instance worldmap/level-node as C
    at (6, 0)
    component LevelNode
      id = "c"
      scene = scene:)" + sceneOfC +
           R"(
      adjacentLocks = [@Lock]
)";
}

TEST(ContentCheck, AGreedyLockOrAMissingSceneOnTheMapIsRefusedWithItsLine) {
    EXPECT_TRUE(CheckWorldMapFile(Parse(Map(2, "levels/03-lift"), "map"), ShippedFileExists).empty())
        << "two Atoms stand before the lock";

    // One more than can be had: A and B give two Atoms, and the one at C does not count because C
    // lies behind this very lock.
    auto greedy = CheckWorldMapFile(Parse(Map(3, "levels/03-lift"), "map"), ShippedFileExists);
    ASSERT_FALSE(greedy.empty());
    EXPECT_EQ(greedy[0].line, 15);
    EXPECT_NE(greedy[0].message.find("asks for 3 Atoms, but only 2"), std::string::npos) << greedy[0].ToString();

    auto missing = CheckWorldMapFile(Parse(Map(2, "levels/no-such-level"), "map"), ShippedFileExists);
    // Exactly one problem, so a missing scene at C does not also upset the lock, whose two Atoms
    // come from A and B.
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].line, 24);
    EXPECT_NE(missing[0].message.find("levels/no-such-level"), std::string::npos) << missing[0].ToString();
}

}  // namespace
}  // namespace pel::test
