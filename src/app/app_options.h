#pragma once
// The command line of the game.
//
//   pellimor [--headless] [--level PATH] [--frames N] [--dt SECONDS] [--input FILE] [--dump FILE]
//            [--data-dir DIR] [--seed N] [--assets DIR] [--paint-thumbnails] [--screenshot FILE]
//            [--size WxH] [--audio-out FILE] [--replay FILE] [--demo] [--help]
//   pellimor --solve LEVEL [--max-states N] [--max-seconds S] [--assets DIR] [--seed N]
//
// Every option also takes the form --option=VALUE.
#include <cstdint>
#include <optional>
#include <string>

namespace pel {

struct AppOptions {
    std::string program;  // argv[0], to find the content next to the executable
    bool headless = false;
    bool paintThumbnails = false;  // paint the level previews and exit
    std::optional<std::string> level;  // a level scene path ("levels/test-level"); none boots normally
    int64_t frames = 60;
    bool framesGiven = false;          // --frames was on the command line
    float dt = 1.f / 60.f;
    std::optional<std::string> inputFile;
    std::optional<std::string> replayFile;  // play a recorded session: its level, seed and input
    std::optional<std::string> dumpFile;
    std::optional<std::string> dataDir;
    uint64_t seed = 1;
    std::optional<std::string> assetsDir;
    std::optional<std::string> screenshotFile;  // save the last frame drawn as PNG
    std::optional<std::string> audioOutFile;    // headless: write the mixed sound of the run as WAV
    int width = 1280, height = 720;             // window size; the frame size off screen
    bool sizeGiven = false;                     // --size was on the command line
    bool demo = false;                          // show the drawing test scene instead of the game
    std::optional<std::string> solveLevel;      // find the least lifts of this level and print the solutions
    uint64_t solveMaxStates = 4'000'000;        // the solver's bounds: states stored,
    float solveMaxSeconds = 60;                 // and seconds of searching for each goal
};

enum class ParseResult { Run, Help, Error };

// On Error, `error` says which argument is wrong.
ParseResult ParseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error);

// The usage text, for --help and after a bad argument.
std::string AppUsage();

}  // namespace pel
