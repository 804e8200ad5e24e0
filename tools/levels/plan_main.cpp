// pellimor_plan: turns a level's plan (what a player does, step by step: walk to a column, lift, turn, look
// up, undo) into the frame-by-frame input script that the tests replay, by playing the plan in the real
// game from the level's start; plan_driver.h says what the steps of a plan are and how they are played.
// The comment lines before a plan's first step become the script's header.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/game_session.h"
#include "core/assets.h"
#include "core/log.h"
#include "plan_driver.h"

namespace {

using namespace pel;
using plan::Driver;
using plan::ReadPlan;
using plan::Step;

constexpr const char* kUsage =
    "usage: pellimor_plan LEVEL PLAN OUT.input [--assets DIR] [--trace]\n"
    "  Plays levels/LEVEL by the steps of PLAN and writes the input script that replays it to OUT.input.\n"
    "  Prints the frame the level ended on and whether the Atom was taken; exit code 0 when the level\n"
    "  ended at its exit, 1 when it did not or a step could not be done, 2 for a bad argument.\n";

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> pos;
    std::string assets;
    bool trace = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (a == "--trace") trace = true;
        else if (a == "--help") {
            std::fputs(kUsage, stdout);
            return 0;
        } else pos.push_back(a);
    }
    if (pos.size() != 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::ifstream in(pos[1]);
    if (!in) {
        std::fprintf(stderr, "pellimor_plan: cannot read %s\n", pos[1].c_str());
        return 2;
    }
    std::string header;
    const std::vector<Step> steps = ReadPlan(in, header);
    if (assets.empty()) assets = Assets::FindDefaultRoot(argv[0]);
    const auto data = std::filesystem::temp_directory_path() / ("pellimor-plan-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
    Log::SetConsoleEnabled(false);

    AppOptions options;
    options.headless = true;
    options.level = "levels/" + pos[0];
    options.frames = 1 << 30;
    options.assetsDir = assets;
    options.dataDir = data.string();
    GameSession session(options);
    std::string error;
    if (!session.Start(error)) {
        std::fprintf(stderr, "pellimor_plan: %s\n", error.c_str());
        return 1;
    }
    Driver d(session, trace);
    const bool ok = d.Run(steps);
    if (!ok) std::fprintf(stderr, "%s\n", d.error().c_str());
    std::ofstream out(pos[2]);
    const std::string summary = "# " + std::to_string(d.lifts()) + (d.lifts() == 1 ? " lift" : " lifts") +
                                "; the exit ends the level on frame " + std::to_string(d.ended()) +
                                (d.collected() ? ", with the Atom" : "") + ".\n";
    out << d.ScriptText(header + summary);
    std::filesystem::remove_all(data);
    int errors = 0;
    for (auto& m : Log::History())
        if (m.type == LogType::Error) {
            ++errors;
            std::fprintf(stderr, "log error: %s\n", m.text.c_str());
        }
    std::printf("%s: %s at frame %d, Atom %s, %d lifts, %d log errors\n", pos[0].c_str(),
                d.ended() >= 0 ? "exit" : "NO EXIT", d.ended(), d.collected() ? "taken" : "not taken", d.lifts(), errors);
    return ok && d.ended() >= 0 && errors == 0 ? 0 : 1;
}
