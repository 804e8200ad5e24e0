/*
 * Turns argv into an AppOptions, or into a message about the argument at fault. ParseAppOptions
 * walks the arguments from left to right and fills a local copy, with small strict parsers for
 * numbers and sizes; a repeated option keeps its last value. What cannot accompany --replay is
 * checked after the walk, when every option is known. The caller's struct is written only on
 * success, and the files and folders named are not opened here.
 */
#include "app/app_options.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

namespace pel {
namespace {

// from_chars stops at the first character it cannot use, so the end check is what refuses 12x,
// which would otherwise pass as 12. Empty text, a leading space or plus sign, and values beyond 64
// bits fail through ec. After a false return, out may still have changed.
bool ParseWhole(std::string_view text, int64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// With an unsigned target from_chars takes no minus sign, so -1 fails instead of wrapping to a
// huge seed or state limit.
bool ParseUnsigned(std::string_view text, uint64_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The longest frame the command line takes. The engine runs one fixed step per 0.02 s of game time in
// every frame, so a frame of hours would stall the run (and beyond the float range it never ends).
constexpr double kMaxFrameSeconds = 60;

// Zero and negative values pass here and are refused by the callers. They test the float, so
// 1e-50, which is above 0 as a double but rounds to 0, is caught too. The isfinite test is needed
// because from_chars reads nan, which no comparison with the upper limit would stop.
bool ParseSeconds(std::string_view text, float& out) {
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(d) || d > kMaxFrameSeconds)
        return false;
    out = float(d);
    return true;
}

// Splits at the first x: 1280x720 gives 1280 and 720, while 1280x720x2 fails because 720x2 is not
// a whole number. The range is checked on the 64-bit values, before the casts to int, and w and h
// change only when both sides pass.
bool ParseSize(std::string_view text, int& w, int& h) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    int64_t a = 0, b = 0;
    if (!ParseWhole(text.substr(0, x), a) || !ParseWhole(text.substr(x + 1), b)) return false;
    if (a < 1 || b < 1 || a > 8192 || b > 8192) return false;
    w = int(a);
    h = int(b);
    return true;
}

}  // namespace

// The defaults quoted here are plain text, separate from the initialisers in AppOptions, so a
// changed default has to be edited in both places.
std::string AppUsage() {
    return "usage: pellimor [--headless] [options]\n"
           "\n"
           "  --headless          run without a window or audio device, at a fixed frame time\n"
           "  --level PATH        open this level scene (e.g. levels/test-level) with the boot and\n"
           "                      level-common scenes, instead of booting to the first level or world map\n"
           "  --frames N          frames to run in headless mode (default 60)\n"
           "  --dt SECONDS        game time per frame, above 0 and at most 60 (default 1/60)\n"
           "  --input FILE        play a scripted input file (lines \"FRAME ACTION=VALUE\" or \"FRAME ACTION\")\n"
           "  --dump FILE         write the game state as JSON to FILE after the last frame\n"
           "  --data-dir DIR      keep saves and settings in DIR instead of the per-user data directory\n"
           "  --seed N            seed of the game's random numbers (default 1)\n"
           "  --assets DIR        read the game's content from DIR\n"
           "  --paint-thumbnails  paint every level's preview into the content's LevelThumbnails and exit\n"
           "  --screenshot FILE   save the last frame as a PNG (headless: drawn off screen after the last\n"
           "                      frame; in a window: after --frames frames, then quit)\n"
           "  --size WxH          window size, or the size of a headless screenshot (default: the\n"
           "                      last window size, 1280x720 off screen and on a first run)\n"
           "  --audio-out FILE    headless: write the sound of the run to FILE as a WAV (48 kHz stereo,\n"
           "                      32-bit float), exactly as long as the frames' game time\n"
           "  --replay FILE       play a recorded session (the data folder's \"replays\" keeps the last 50):\n"
           "                      its level, seed and input, in the window or with --headless for as many\n"
           "                      frames as it recorded (or --frames); not with --level, --input, --seed\n"
           "                      or --data-dir, and in a data folder of its own\n"
           "  --demo              show the drawing test scene (scenes/_demo) instead of the game\n"
           "  --solve PATH        find the least lifts to the exit of this level (and to its Atom and then\n"
           "                      the exit), check each solution in the game and print it as an input script\n"
           "  --max-states N      the solver gives up after storing N states (default 4000000)\n"
           "  --max-seconds S     the solver gives up after searching S seconds for a goal (default 60)\n"
           "  --help              show this text\n";
}

ParseResult ParseAppOptions(int argc, const char* const* argv, AppOptions& out, std::string& error) {
    AppOptions o;
    if (argc > 0 && argv[0]) o.program = argv[0];
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view a = args[i];
        // Returns at once, so later arguments go unchecked, but an earlier error wins: --frames
        // ten --help reports the bad frame count.
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--paint-thumbnails") {
            o.paintThumbnails = true;
            continue;
        }
        if (a == "--demo") {
            o.demo = true;
            continue;
        }
        std::string_view name = a, value;
        bool hasValue = false;
        // Only the first equals sign splits, so --dump=a=b names the file a=b. The plain switches
        // take no value: --headless=1 matches none of the exact tests above and is refused as
        // unknown below.
        if (size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string_view::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        // A new option with a value needs an entry here and a branch in the chain below. Without
        // the entry it is unknown; without the branch its value is read and dropped with no error.
        static constexpr std::string_view kWithValue[] = {"--level", "--frames", "--dt",   "--input",
                                                          "--dump",  "--data-dir", "--seed", "--assets",
                                                          "--screenshot", "--size", "--audio-out",
                                                          "--solve", "--max-states", "--max-seconds", "--replay"};
        bool known = false;
        for (auto k : kWithValue) known = known || k == name;
        if (!known) {
            error = "unknown argument '" + std::string(a) + "'";
            return ParseResult::Error;
        }
        if (!hasValue) {
            if (i + 1 >= args.size()) {
                error = std::string(name) + " needs a value";
                return ParseResult::Error;
            }
            // Takes the next argument whatever it looks like, so --level --demo asks for a level
            // called --demo. The increment keeps the value from being read again as an option.
            value = args[++i];
        }
        const std::string v(value);
        auto bad = [&](const char* what) {
            error = std::string(name) + ": '" + v + "' is not " + what;
            return ParseResult::Error;
        };
        if (name == "--frames") {
            if (!ParseWhole(value, o.frames) || o.frames < 0) return bad("a frame count (0 or more)");
            o.framesGiven = true;
        } else if (name == "--dt") {
            if (!ParseSeconds(value, o.dt) || o.dt <= 0) return bad("a number of seconds above 0 and at most 60");
        } else if (name == "--seed") {
            if (!ParseUnsigned(value, o.seed)) return bad("a whole number 0 or more");
        } else if (name == "--max-states") {
            if (!ParseUnsigned(value, o.solveMaxStates) || o.solveMaxStates == 0) return bad("a whole number above 0");
        } else if (name == "--max-seconds") {
            if (!ParseSeconds(value, o.solveMaxSeconds) || o.solveMaxSeconds <= 0)
                return bad("a number of seconds above 0 and at most 60");
        } else if (name == "--size") {
            if (!ParseSize(value, o.width, o.height)) return bad("a size WxH (1 to 8192 pixels each, e.g. 1280x720)");
            o.sizeGiven = true;
        } else if (v.empty()) {
            // The options above have parsers that already refuse empty text; the branches below
            // take paths and rely on this test.
            return bad("a path");
        } else if (name == "--level") {
            std::string path = v;
            // Accept the file name too: levels/test-level.scene names the scene levels/test-level.
            if (path.size() > 6 && path.ends_with(".scene")) path.resize(path.size() - 6);
            o.level = path;
        } else if (name == "--solve") {
            std::string path = v;
            if (path.size() > 6 && path.ends_with(".scene")) path.resize(path.size() - 6);
            o.solveLevel = path;
        } else if (name == "--input") {
            o.inputFile = v;
        } else if (name == "--dump") {
            o.dumpFile = v;
        } else if (name == "--data-dir") {
            o.dataDir = v;
        } else if (name == "--assets") {
            o.assetsDir = v;
        } else if (name == "--screenshot") {
            o.screenshotFile = v;
        } else if (name == "--audio-out") {
            o.audioOutFile = v;
        } else if (name == "--replay") {
            o.replayFile = v;
        }
    }
    if (o.replayFile) {
        // A replay brings its own level, seed and input, and plays in a data folder of its own.
        const char* clash = o.level ? "--level" : o.inputFile ? "--input" : o.dataDir ? "--data-dir" : nullptr;
        // The seed has a default and no flag to say it was given, so --seed 1 would look the same
        // as no seed in o. The raw arguments are searched for both spellings instead.
        for (auto a : args)
            if (!clash && (a == "--seed" || a.rfind("--seed=", 0) == 0)) clash = "--seed";
        if (clash) {
            error = std::string("--replay plays the level, seed and input it recorded: it cannot be given with ") + clash;
            return ParseResult::Error;
        }
    }
    out = std::move(o);
    return ParseResult::Run;
}

}  // namespace pel
