/*
 * Starts a headless GameSession from the LevelPlay settings and steps it in a plain loop, which
 * ends at the frame limit or as soon as the watcher returns false.
 */
#include "support/level_play.h"

#include <gtest/gtest.h>

namespace pel::test {

Json PlayLevel(const LevelPlay& play, const FrameWatch& watch) {
    AppOptions options;
    options.headless = true;
    options.level = play.level;
    options.frames = play.frames;
    if (!play.inputFile.empty()) options.inputFile = play.inputFile;
    options.assetsDir = play.assetsDir;
    options.dataDir = play.dataDir;
    GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        ADD_FAILURE() << play.level << ": " << error;
        return nullptr;
    }
    session.engine().SetReverseUpdateOrder(play.reverseUpdateOrder);
    for (int f = 0; f < play.frames; ++f) {
        // The step length comes from the options, not from a clock.
        session.StepFrame(options.dt);
        if (watch && !watch(session, f)) break;
    }
    return play.dump ? session.Dump() : Json::object();
}

// The scripts are found from the parent of the assets folder: /x/assets leads to
// /x/tests/content/scripts.
std::filesystem::path ShippedScripts() {
    return std::filesystem::path(PELLIMOR_SOURCE_ASSETS).parent_path() / "tests/content/scripts";
}

}  // namespace pel::test
