// Every level on the world map is played by the real game session with its two solution scripts from
// tests/content/scripts: LEVEL-exit.input must reach the exit, LEVEL-atom.input must reach it with the
// Atom; neither may log an error. The scripts are written by pellimor_plan from the plans beside them
// (tests/content/plans), so a level change that breaks a solution shows here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/log.h"
#include "levels/level_manager.h"
#include "support/game_globals.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

struct MapLevel {
    std::string scene;  // "levels/12-floating-stair"
    bool hasAtom = true;
};

// The levels the world map names, in file order, read from the scene's text so that the list is known
// when the tests are made.
std::vector<MapLevel> MapLevels() {
    std::ifstream in(fs::path(PELLIMOR_SOURCE_ASSETS) / "scenes/world-map.scene");
    std::vector<MapLevel> out;
    const std::regex sceneLine(R"(^\s*scene\s*=\s*scene:(levels/[A-Za-z0-9_-]+))");
    const std::regex noAtomLine(R"(^\s*containsNoCollectible\s*=\s*true)");
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, sceneLine)) out.push_back({m[1].str(), true});
        else if (!out.empty() && std::regex_search(line, noAtomLine)) out.back().hasAtom = false;
    }
    return out;
}

struct Replay {
    int exitFrame = -1;
    bool collected = false;
    std::vector<std::string> errors;
};

class SolutionScripts : public ::testing::TestWithParam<MapLevel> {
protected:
    ScopedGameGlobals globals;
    TempDir dir{"pellimor-solutions"};

    Replay Play(const std::string& script) {
        Replay run;
        LevelPlay play;
        play.level = GetParam().scene;
        play.frames = 12000;
        play.inputFile = (ShippedScripts() / script).string();
        play.dataDir = (dir.path() / script).string();
        play.dump = false;
        LevelManager::isLevelChanging = false;
        Log::ClearHistory();
        // The Atom counts once it has followed the robot into the exit, a moment after the exit ends the
        // level, so the run goes on for a second after that.
        PlayLevel(play, [&](GameSession& session, int f) {
            LevelManager* lm = session.engine().FindObjectOfType<LevelManager>();
            if (lm && lm->isCurrentLevelComplete) {
                if (run.exitFrame < 0) run.exitFrame = f;
                run.collected = run.collected || lm->isCurrentCollictibleCollected;
            }
            return run.exitFrame < 0 || f < run.exitFrame + 60;
        });
        for (auto& m : Log::History())
            if (m.type == LogType::Error) run.errors.push_back(m.text);
        return run;
    }
};

std::string Name(const MapLevel& l) { return l.scene.substr(l.scene.find('/') + 1); }

TEST_P(SolutionScripts, TheExitScriptReachesTheExit) {
    const std::string script = Name(GetParam()) + "-exit.input";
    ASSERT_TRUE(fs::exists(ShippedScripts() / script)) << "no solution script " << script;
    const Replay r = Play(script);
    EXPECT_GE(r.exitFrame, 0) << script << " never reaches the exit";
    for (auto& e : r.errors) ADD_FAILURE() << script << ": " << e;
}

TEST_P(SolutionScripts, TheAtomScriptTakesTheAtomOnTheWayToTheExit) {
    if (!GetParam().hasAtom) GTEST_SKIP() << "the level has no Atom";
    const std::string script = Name(GetParam()) + "-atom.input";
    ASSERT_TRUE(fs::exists(ShippedScripts() / script)) << "no solution script " << script;
    const Replay r = Play(script);
    EXPECT_GE(r.exitFrame, 0) << script << " never reaches the exit";
    EXPECT_TRUE(r.collected) << script << " reaches the exit without the Atom";
    for (auto& e : r.errors) ADD_FAILURE() << script << ": " << e;
}

INSTANTIATE_TEST_SUITE_P(MapLevels, SolutionScripts, ::testing::ValuesIn(MapLevels()),
                         [](const ::testing::TestParamInfo<MapLevel>& info) {
                             std::string n = Name(info.param);
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace pel::test
