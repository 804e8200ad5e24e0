#pragma once
// The level solver as a library call: loads a level in the real game (headless), reads it into the
// solver's model, searches for the least lifts to the exit and to the Atom and then the exit, plays each
// solution in the real game to write its input script, and replays that script from a fresh start to
// check that it ends at the exit. `pellimor --solve LEVEL` prints what this returns.
#include <cstdint>
#include <optional>
#include <string>

#include "solver/game_search.h"
#include "solver/search.h"

namespace pel::solver {

struct SolveOptions {
    std::string level;                     // a level scene path, "levels/05-panels"
    std::optional<std::string> assetsDir;  // none: the game's own content
    std::string program;                   // argv[0], to find the content beside the executable
    uint64_t seed = 1;
    SearchLimits limits;
};

struct SolvedGoal {
    SearchResult search;
    bool verified = false;   // the script, replayed from a fresh start, ends the level at the exit
    std::string script;      // an input script ("--input") from the level's first frame
    int64_t endFrame = 0;    // the frame on which the level ends
    std::string error;       // a plan the real game did not follow, or a replay that did not end
    // Searched by stepping the real game (the level has mechanisms the model does not cover); the plan's
    // moves are then in `gamePlan`.
    bool steppedInGame = false;
    std::optional<GamePlan> gamePlan;
};

struct SolveReport {
    std::string error;       // the level could not be loaded or read; nothing else is filled in
    bool hasAtom = false;
    SolvedGoal toExit;
    SolvedGoal viaAtom;      // only when hasAtom
};

SolveReport SolveLevel(const SolveOptions& options);

// The report as the command prints it.
std::string FormatReport(const std::string& level, const SolveReport& report);

}  // namespace pel::solver
