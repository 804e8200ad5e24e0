#pragma once
// The search for levels whose mechanisms the solver's model does not cover (beams, receptors, locks,
// pistons, the duplicator, fireworks): every move is made in the real game, headless, and what it leaves
// is read back from the game's own undo snapshot. Between moves the game is put back into the state to
// expand by restoring that snapshot. The search is breadth first over lifts (walks and drops are free),
// bounded by a state count and a time like the model's search.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "solver/game_steps.h"
#include "solver/search.h"

namespace pel::solver {

struct GameStep {
    GameMove move = GameMove::WalkRight;
    bool lift = false;
    std::string expect;  // the state key the move leaves; empty for the last move, which ends the level
    Rewind::State state; // the state itself, to tell what differs when the game does otherwise
    std::string from;    // the robot's cell before the move, for messages
};

struct GamePlan {
    int lifts = 0;
    std::vector<GameStep> steps;
};

struct GameSearchResult {
    SearchOutcome exitOutcome = SearchOutcome::NoSolution;
    SearchOutcome atomOutcome = SearchOutcome::NoSolution;
    std::optional<GamePlan> toExit, viaAtom;
    SearchStats stats;
    std::string why;  // when a goal was not found: the bound reached, or that there is no way
};

// A move whose outcome after a restore differed from its outcome in a game played through from the start
// (a rocket's random flight, say): the search takes the outcome of the game played through instead.
struct KnownOutcome {
    StepOutcome outcome;
    Rewind::State state;  // for Moved
};
using KnownOutcomes = std::map<std::pair<std::string, GameMove>, KnownOutcome>;

// `session` is the level just started and at rest. `wantAtom`: also find the least lifts to the Atom and
// then the exit.
GameSearchResult GameSearch(GameSession& session, bool wantAtom, const SearchLimits& limits,
                            const KnownOutcomes& known = {});

}  // namespace pel::solver
