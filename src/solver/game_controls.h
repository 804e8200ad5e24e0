#pragma once
// The solver's hands on the real game: input given frame by frame through on-screen-control slots of both
// input players (as a script does), optionally written down as input-script lines, and the questions the
// solver asks of the game between frames (is the robot standing, is anything still moving).
#include <array>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"

namespace pel {
class Carry;
class CarrySelector;
class LevelManager;
class Movement;
}  // namespace pel

namespace pel::solver {

class Controls {
public:
    // `record`: write every change of input down as script lines (text()).
    Controls(GameSession& s, bool record);
    ~Controls();
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;
    // Runs one frame with this input.
    void Frame(float h, float v, bool use, bool undo = false);
    std::string text() const { return out_.str(); }

private:
    GameSession& s_;
    bool record_;
    std::vector<std::array<int, 4>> ids_;
    std::ostringstream out_;
    float h_ = 0, v_ = 0;
};

// The robot, its carrying and the level's progress, found once the level is loaded.
struct Game {
    Movement* movement = nullptr;
    Carry* carry = nullptr;
    LevelManager* manager = nullptr;
    bool Find(Engine& e);
    bool Complete() const;
    bool Collected() const;
    CarrySelector* Active() const;
    bool Standing() const;
    bool Holding() const;
    static bool BlocksAtRest(Engine& e);
};

}  // namespace pel::solver
