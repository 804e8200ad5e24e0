// pellimor_soak: plays the shipped levels with random input and checks the level's rules at every
// moment of rest. See AppUsage below; a failure prints the level, seed and frame and the command that
// plays the same run again.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/assets.h"
#include "core/log.h"
#include "diagnostics/soak_run.h"

namespace {

// Printed to stdout for --help and to stderr after the message about a bad argument. The defaults
// quoted in the text (3600 frames, seed 1, one seed) are written out again as main's initial
// values, so the two must change together.
constexpr const char* kUsage =
    "usage: pellimor_soak [--level NAME]... [--seed N] [--seeds K] [--frames N] [--seconds S] [--dt SECONDS]\n"
    "                     [--assets DIR] [--data-dir DIR] [--dump FILE] [--trace] [--quiet]\n"
    "  Plays each level (default: every level under the content's levels/ folder) with random input for\n"
    "  --frames frames (default 3600) under each of the seeds N .. N+K-1 (default 1, 1), checking the level\n"
    "  after every frame at rest. With --seconds the seeds go on past K until the time is up (the run in\n"
    "  progress is cut there). --dump writes the game's state at a failure (the headless dump),\n"
    "  --trace the robot and the input after every frame. Exit code 0 when nothing failed, 1 after a failure, 2 for a bad argument.\n";

// Accepts a decimal number only when it fills the whole string: "12" passes, while "12x" fails
// because parsing stops at the x, and "" fails because end never moves past s. out is overwritten
// even when the result is false, so callers must test the result before using it.
bool ParseInt(const char* s, long long& out) {
    char* end = nullptr;
    out = std::strtoll(s, &end, 10);
    return end && *end == 0 && end != s;
}

}  // namespace

// Works in two stages: the arguments are settled completely first, then each seed is played
// through the list of levels while totals build up for the closing summary. Bad arguments leave
// with 2 before anything is played; an empty level list gives 1, like a failed run.
int main(int argc, char** argv) {
    std::vector<std::string> levels;
    long long seed = 1, seeds = 1, frames = 3600;
    double seconds = 0, dt = 1.0 / 60.0;
    std::string assets, dataDir, dumpFile;
    bool quiet = false, trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Steps i onto the value it returns, so the loop's own ++i then moves to the next option.
        // Call it once per option, since a second call would take another argument.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "pellimor_soak: %s needs a value\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            return argv[++i];
        };
        // Exits on a bad value instead of returning, so the option chain below needs no error
        // path. The minimum differs by option: seed 0 is valid, but zero seeds or zero frames
        // would play nothing.
        auto number = [&](long long& out, long long min) {
            const char* v = value();
            if (!ParseInt(v, out) || out < min) {
                std::fprintf(stderr, "pellimor_soak: %s wants a whole number of at least %lld, not '%s'\n%s", a.c_str(),
                             min, v, kUsage);
                std::exit(2);
            }
        };
        if (a == "--level") {
            std::string l = value();
            // Brings the accepted spellings to one form: "cave", "levels/cave" and "cave.scene"
            // all become "levels/cave". The prefix goes on first, and the size test keeps the
            // start position of compare from wrapping below zero.
            if (l.rfind("levels/", 0) != 0) l = "levels/" + l;
            if (l.size() > 6 && l.compare(l.size() - 6, 6, ".scene") == 0) l.resize(l.size() - 6);
            levels.push_back(l);
        } else if (a == "--seed") number(seed, 0);
        else if (a == "--seeds") number(seeds, 1);
        else if (a == "--frames") number(frames, 1);
        else if (a == "--seconds" || a == "--dt") {
            const char* v = value();
            char* end = nullptr;
            const double d = std::strtod(v, &end);
            // Written as !(d > 0) rather than d <= 0 so that NaN, which strtod can parse, is
            // refused too. An empty value parses as 0 and fails the same test.
            if (!end || *end || !(d > 0) || (a == "--dt" && d > 60)) {
                std::fprintf(stderr, "pellimor_soak: %s wants a number above 0, not '%s'\n%s", a.c_str(), v, kUsage);
                return 2;
            }
            (a == "--dt" ? dt : seconds) = d;
        } else if (a == "--assets") assets = value();
        else if (a == "--data-dir") dataDir = value();
        else if (a == "--dump") dumpFile = value();
        else if (a == "--quiet") quiet = true;
        else if (a == "--trace") trace = true;
        else if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "pellimor_soak: unknown argument '%s'\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (assets.empty()) assets = pel::Assets::FindDefaultRoot(argv[0]);
    // Needs the assets folder settled by the line above, because the default list is read from it.
    if (levels.empty()) levels = pel::ShippedLevels(assets);
    if (levels.empty()) {
        std::fprintf(stderr, "pellimor_soak: no levels in %s/levels\n", assets.c_str());
        return 1;
    }
    // The process id in the name keeps soaks running side by side out of each other's data.
    if (dataDir.empty())
        dataDir = (std::filesystem::temp_directory_path() / ("pellimor-soak-" + std::to_string(::getpid()))).string();
    pel::Log::SetConsoleEnabled(false);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    auto elapsed = [&] { return std::chrono::duration<double>(Clock::now() - start).count(); };
    // Stays false when --seconds was not given, so such a run is bounded by seeds alone.
    auto timeUp = [&] { return seconds > 0 && elapsed() >= seconds; };

    long long runs = 0, failures = 0, totalFrames = 0, totalChecks = 0, totalWins = 0;
    std::map<std::string, long long> warnings;
    // With --seed 5 --seeds 3 this plays seeds 5, 6 and 7. Once --seconds is set the upper bound
    // no longer counts: the clock alone ends the loop, before or after the K-th seed.
    for (long long s = seed; (seconds > 0 || s < seed + seeds) && !timeUp(); ++s) {
        for (const std::string& level : levels) {
            // Leaving the inner loop is enough: the steady clock never runs backwards, so the
            // outer condition then fails as well.
            if (timeUp()) break;
            pel::SoakRun run;
            run.level = level;
            run.seed = uint64_t(s);
            run.frames = frames;
            run.dt = float(dt);
            run.assetsDir = assets;
            run.dataDir = dataDir;
            run.dumpFile = dumpFile;
            run.trace = trace;
            // timeUp goes along so that a run in progress can be cut at the limit; the frames and
            // checks it reports still enter the totals.
            const pel::SoakResult r = pel::RunSoak(run, timeUp);
            ++runs;
            totalFrames += r.frames;
            totalChecks += r.checks;
            totalWins += r.wins;
            // Merged by text over all runs, so a repeated warning becomes one line with its count
            // at the end.
            for (auto& [text, n] : r.warnings) warnings[text] += n;
            const std::string name = level.substr(level.rfind('/') + 1);
            // A level that does not start counts as one failure, and the continue keeps it from
            // being counted again below. With at most one failure per run, runs - failures in the
            // summary is the number passed.
            if (!r.startError.empty()) {
                ++failures;
                std::printf("FAIL %s seed %lld: the level does not start: %s\n", name.c_str(), s, r.startError.c_str());
                continue;
            }
            if (!quiet || r.failure)
                std::printf("%s seed %lld%s: %lld frames, %lld at rest, %lld wins, %lld uses, %lld undos, %lld restarts, "
                            "%lld clicks\n",
                            name.c_str(), s, r.clicksOn ? " (clicks)" : "", (long long)r.frames, (long long)r.checks,
                            (long long)r.wins, (long long)r.uses, (long long)r.undos, (long long)r.restarts,
                            (long long)r.clicks);
            if (r.failure) {
                ++failures;
                std::printf("FAIL %s seed %lld frame %lld:\n", name.c_str(), s, (long long)r.failure->frame);
                for (auto& p : r.failure->problems) std::printf("  %s\n", p.c_str());
                // --frames is a count while the failure's frame is an index, hence the + 1: a
                // failure at frame 41 is replayed with --frames 42. --dt is added only when it
                // differs from the default, and its temporary string lives until printf returns.
                std::printf("  again: pellimor_soak --level %s --seed %lld --frames %lld%s\n", name.c_str(), s,
                            (long long)r.failure->frame + 1,
                            dt != 1.0 / 60.0 ? (" --dt " + std::to_string(dt)).c_str() : "");
            }
            // Pushes each run's lines out at once, so a long soak written to a pipe or file can be
            // followed and keeps its results if it is killed.
            std::fflush(stdout);
        }
    }
    if (!warnings.empty()) {
        std::printf("warnings logged (count, text):\n");
        for (auto& [text, n] : warnings) std::printf("  %8lld  %s\n", n, text.c_str());
    }
    std::printf("soak: %zu levels, %lld runs, %lld frames, %lld checks at rest, %lld wins, %.1f s; %lld passed, %lld failed\n",
                levels.size(), runs, totalFrames, totalChecks, totalWins, elapsed(), runs - failures, failures);
    // With an error code, remove_all reports a file system error here instead of throwing, so a
    // failed cleanup does not change the exit code.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    return failures ? 1 : 0;
}
