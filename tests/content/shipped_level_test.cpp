/*
 * Runs the game binary headless as a separate process and reads back the JSON state it dumps. Play
 * builds the command line, checks the exit code and parses the dump, and ResultOf picks the level
 * manager's flags out of it. Runs within one test share the data folder until ClearData removes
 * it.
 */
#include "content/shipped_level_test.h"

#include "support/binary_runner.h"

namespace pel::test {

namespace fs = std::filesystem;

// dir copies the path of scratch_, so scratch_ must stay declared first in the class.
ShippedLevelTest::ShippedLevelTest() : scratch_("pellimor-content"), dir(scratch_.path()) {}

fs::path ShippedLevelTest::Scripts() { return fs::path(PELLIMOR_SOURCE_ASSETS).parent_path() / "tests/content/scripts"; }

Json ShippedLevelTest::Play(const std::string& level, const std::string& script, int frames, int seed) {
    const fs::path dump = dir / ("dump-" + std::to_string(frames) + ".json");
    std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--seed", std::to_string(seed),
                                     "--data-dir", (dir / "data").string(), "--dump", dump.string()};
    if (!level.empty()) {
        args.push_back("--level");
        args.push_back("levels/" + level);
    }
    if (!script.empty()) {
        args.push_back("--input");
        args.push_back((Scripts() / script).string());
    }
    const BinaryRun run = RunBinary(args, dir);
    // An EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value;
    // parsing goes on after a failure.
    EXPECT_EQ(run.exitCode, 0) << level << " with " << (script.empty() ? "no input" : script) << ": " << run.err;
    Json j;
    std::string error;
    EXPECT_TRUE(ParseJson(ReadText(dump), j, error)) << error;
    return j;
}

void ShippedLevelTest::ClearData() {
    std::error_code ec;
    fs::remove_all(dir / "data", ec);
}

ShippedLevelTest::Result ShippedLevelTest::ResultOf(const Json& dump) {
    Result r;
    const Json* lm = Fields(dump, "Level Manager", "LevelManager");
    if (!lm) return r;
    r.managerPresent = true;
    r.complete = (*lm)["isCurrentLevelComplete"].get<bool>();
    r.collected = (*lm)["isCurrentCollictibleCollected"].get<bool>();
    return r;
}

}  // namespace pel::test
