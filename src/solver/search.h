#pragma once
// The search for a shortest solution: the least number of lifts that gets the robot to the exit (or to
// the Atom and then the exit). Walking is free, so the search runs over the states between lifts and
// drops: where every block lies, which block the robot holds and where it stands, and whether the Atom
// is taken. Each state's walks are worked out cell by cell with the game's rules of walking, climbing
// one-cell ledges and falling, with the gates as the colour panels leave them.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "solver/level_model.h"

namespace pel::solver {

enum class Facing : uint8_t { Up = 0, Right = 1, Down = 2, Left = 3 };

// One "Use" of the solution: walk along `route` (stand cells, from where the robot is to `stand`), face
// `facing` and lift or drop. The last move of a plan is the walk into the exit and has no Use.
struct PlanMove {
    enum class Type : uint8_t { Lift, Drop, Exit } type = Type::Lift;
    std::vector<uint16_t> route;
    std::vector<int8_t> dirs;  // the walk direction (+1 right, -1 left) of each step, route[k-1] to route[k]
    uint16_t stand = LevelModel::kNoCell;
    Facing facing = Facing::Right;
    uint16_t target = LevelModel::kNoCell;  // the cell lifted from or dropped into; the exit for Exit
};

struct Plan {
    int lifts = 0;
    std::vector<PlanMove> moves;
};

struct SearchLimits {
    uint64_t maxStates = 4'000'000;
    double maxSeconds = 60;
};

struct SearchStats {
    uint64_t states = 0;    // distinct states stored
    uint64_t expanded = 0;  // states whose moves were tried
    double seconds = 0;
    double bytesPerState = 0;  // memory held per stored state: the packed state, its link and its slot
    size_t packedBytes = 0;    // the packed state alone: 2 bytes for the robot, 2 for the hands, 2 a block
};

enum class SearchOutcome { Solved, NoSolution, GaveUp, Cancelled, Unsupported };

struct SearchResult {
    SearchOutcome outcome = SearchOutcome::NoSolution;
    std::optional<Plan> plan;
    SearchStats stats;
    std::string why;  // for GaveUp and Unsupported: which bound was reached, which mechanisms
};

// `needAtom`: the exit counts only once the Atom is taken. `cancel`, when set and raised, stops the
// search at the next state (for hints that are no longer wanted).
SearchResult Search(const LevelModel& level, bool needAtom, const SearchLimits& limits,
                    const std::atomic<bool>* cancel = nullptr);

const char* FacingName(Facing f);

}  // namespace pel::solver
