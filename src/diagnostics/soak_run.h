#pragma once
// One soak run: a shipped level played by the random player on the real game session (the boot and
// level-common scenes with the level, as the headless binary plays it) for a number of frames, with the
// level's rules checked after every frame at which it stands at rest. Reaching the exit, or quitting,
// starts the level again in a fresh session; the frame count runs on across them.
//
// The same level, seed, frame count and frame time always play the same frames, so a failure comes
// back when the same level and seed are run for one frame more than the frame it was found at.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pel {

struct SoakRun {
    std::string level;  // scene path, "levels/03-lift"
    uint64_t seed = 1;
    int64_t frames = 3600;
    float dt = 1.f / 60.f;
    std::string assetsDir;  // empty: the game's own search
    std::string dataDir;    // the run's per-user folder; emptied first
    bool trace = false;     // print the robot and the input after every frame (to the error stream)
    std::string dumpFile;   // when set, the state dump of the failing frame is written there
};

struct SoakFailure {
    int64_t frame = 0;  // counted from 0 over the whole run
    std::vector<std::string> problems;
};

struct SoakResult {
    int64_t frames = 0;         // frames played
    int64_t checks = 0;         // frames at rest, at which the level was checked
    int64_t sessions = 0;       // starts of the level (1 plus wins and quits)
    int64_t wins = 0;           // exits reached
    int64_t uses = 0, undos = 0, restarts = 0, menus = 0, clicks = 0;
    bool clicksOn = false;      // the on-screen controls were on and the pointer clicked
    std::optional<SoakFailure> failure;
    std::map<std::string, int64_t> warnings;  // each warning the game logged, with how often
    std::string startError;                   // the session did not start (content or level broken)
};

// `stop` is asked after every frame; true ends the run there (a time budget).
SoakResult RunSoak(const SoakRun& run, const std::function<bool()>& stop = {});

// "levels/NAME" for every assets/levels/NAME.scene of the content folder, in name order.
std::vector<std::string> ShippedLevels(const std::string& assetsDir);

}  // namespace pel
