#pragma once
// A level played in-process by the real game session, the way the headless binary plays it: the boot
// and level-common scenes, the level, the input script, a fresh per-user folder; watched frame by frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "app/game_session.h"
#include "core/json.h"

namespace pel::test {

struct LevelPlay {
    std::string level;                             // scene path ("levels/04-beams")
    std::string assetsDir = PELLIMOR_SOURCE_ASSETS;
    std::string dataDir;                           // the run's own per-user folder
    std::string inputFile;                         // empty: no input
    int frames = 0;
    bool reverseUpdateOrder = false;               // every phase runs its components back to front
    bool dump = true;                              // whether to make the dump at the end
};

// Called after each frame with its index (from 0); returning false ends the run after that frame.
using FrameWatch = std::function<bool(GameSession& session, int frame)>;

// The dump of the session where the run ended (an empty object without `dump`); null, after a test
// failure naming the level, when the game did not start.
Json PlayLevel(const LevelPlay& play, const FrameWatch& watch = {});

// The folder of the shipped levels' solution scripts ("04-beams.input" and the like).
std::filesystem::path ShippedScripts();

// An input script's text with every frame number moved on by `by`, for a script written from the start of
// a session and played from later in another; comment and blank lines are kept.
std::string ShiftScriptFrames(const std::string& text, int64_t by);

}  // namespace pel::test
