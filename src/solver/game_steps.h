#pragma once
// The moves of a player, done in the real game one at a time: a walk of one cell to the left or right
// (climbing, falling, riding beams and teleporters on the way, as the game has it) and a lift or drop
// facing one of the four sides. Each move holds its input until the robot is where it meant to go, then
// lets the game come to rest: the robot standing (or floating on a beam's top), every block settled, no
// rocket in the air, no cloning under way. The game's own undo snapshot is the record of what a move
// leaves, and restoring one puts the game back there, so a search can try many moves from one state.
#include <cstdint>
#include <cstdint>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "solver/game_controls.h"
#include "undo/rewind.h"

namespace pel {
class BeamBehaviour;
class DuplicatorBehaviour;
class FireworkProjectile;
class MovableBlock;
class ReceptorBehaviour;
}  // namespace pel

namespace pel::solver {

// `Undo` takes back the newest lift (or the taking of the Atom) with the game's own undo.
enum class GameMove : uint8_t { WalkLeft, WalkRight, UseLeft, UseRight, UseUp, UseDown, Undo };
constexpr GameMove kGameMoves[] = {GameMove::WalkLeft, GameMove::WalkRight, GameMove::UseLeft, GameMove::UseRight,
                                   GameMove::UseUp,    GameMove::UseDown,   GameMove::Undo};

const char* GameMoveName(GameMove m);

struct StepOutcome {
    enum class Kind : uint8_t {
        Refused,    // nothing happened: a wall, nothing to lift, no room for the drop
        Moved,      // the game came to rest in a new state
        Ended,      // the robot walked into the exit
        Unsettled,  // the game did not come to rest in time
    } kind = Kind::Refused;
    bool lifted = false;     // the move lifted a block
    bool collected = false;  // Ended with the Atom
};

class GameStepper {
public:
    // `searching`: the exit only reports that it was reached and the level goes on (see
    // LevelExitBehaviour::probe), so that a captured state can be restored after it; otherwise the exit
    // ends the level as in play, and `record` writes the input down as a script.
    GameStepper(GameSession& s, bool searching, bool record);
    ~GameStepper();
    GameStepper(const GameStepper&) = delete;
    GameStepper& operator=(const GameStepper&) = delete;
    // Finds the robot and the undo history of the loaded level; false when the level has neither.
    bool Ready(std::string& error);

    StepOutcome Do(GameMove move);
    // The level as it stands (at rest), in the undo history's words.
    Rewind::State Capture();
    // Puts the game back into a captured state and lets it come to rest; false when it does not. This is
    // the game's own undo of that state, so what the game does on an undo happens here too.
    bool Restore(const Rewind::State& state);
    // No input until the game is at rest for a few frames running; false when it is not within `most`.
    bool Settle(int most);

    Game& game() { return g_; }
    Controls& controls() { return c_; }
    std::string CellText() const;
    // The frame on which the level ended at its exit, or -1.
    int64_t endFrame() const { return endFrame_; }

private:
    void Frame(float h, float v, bool use, bool undo = false);
    bool Ended() const;
    bool MayWalk(int d) const;
    bool MayUse(GameMove move) const;
    bool AtRest();
    StepOutcome Walk(float d);
    StepOutcome Use(GameMove move);
    StepOutcome Ending();

    GameSession& s_;
    Controls c_;
    Game g_;
    struct Watch {
        size_t objectCount = SIZE_MAX;
        std::vector<Ref<MovableBlock>> blocks;
        std::vector<Ref<FireworkProjectile>> rockets;
        std::vector<Ref<DuplicatorBehaviour>> duplicators;
        std::vector<Ref<BeamBehaviour>> beams;
        std::vector<Ref<ReceptorBehaviour>> receptors;
        bool Busy(Engine& e);
    } watch_;
    bool searching_;
    Rewind* rewind_ = nullptr;
    int64_t endFrame_ = -1;
};

// A compact key of a captured state: every block's kind, cell, facing and switch, the block in hand and
// the robot's cell. Two states with one key are the same for every later move (the robot's facing and
// the blocks' names are left out).
std::string StateKey(const Rewind::State& s);

// What differs between two captured states, in words: the robot's cell, blocks moved, turned, switched,
// taken up or put down ("" when the keys are equal).
std::string StateDifference(const Rewind::State& want, const Rewind::State& got);

}  // namespace pel::solver
