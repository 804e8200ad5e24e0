#pragma once
// A small playable world for the robot and block tests: a level drawn as characters, the robot with its
// carrying object and four selectors, a sound manager that notes which named sounds were asked for, a
// panel flash, and input fed through on-screen controls so that axis values are exact.
//
// Level characters, one per 2 x 2 cell, the top-left one at `origin`:
//   '#' ground (Solid)        '.' air in the placement area    ' ' air outside it
//   'R' where the robot starts (air, placement area), standing on the cell below
//   'B' a plain block (pushable, carryable)   'X' a block that is not carryable
//   'L' a Lock effect (air, placement area)   'w' a Water effect (air, placement area)
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "blocks/movable_block.h"
#include "core/input/input_system.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "player/carry_selector.h"
#include "player/movement.h"
#include "player/player_input.h"
#include "support/robot_scene.h"
#include "support/sound_log.h"
#include "support/test_world.h"

namespace pel {
inline void PrintTo(const Vec2i& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
inline void PrintTo(const Vec3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace pel

namespace pel::test {

class PlayWorld {
public:
    // `extra` is more level-scene text (objects) appended to the drawn level.
    PlayWorld(const std::vector<std::string>& rows, Vec2i origin = {-10, 6}, RobotTuning tuning = {},
              const std::string& extra = "");
    ~PlayWorld();

    TestWorld& world() { return *world_; }
    Engine& engine() { return world_->engine(); }
    InputSystem& input() { return *input_; }

    // One frame of game time `dt`, with the input latched first as the game does.
    void Frame(float dt);
    void Frames(int n, float dt);
    // Runs for `seconds` of game time in frames of `dt`.
    void Run(float seconds, float dt);
    // Axis values held from the next frame on.
    void Hold(float horizontal, float vertical = 0);
    // A "Use" press seen on the next frame only.
    void PressUse();
    void PressRestart();

    // Sounds asked for since the last ClearSounds, by slot name, in order.
    const std::vector<std::string>& sounds() const { return sounds_->played(); }
    bool Played(const std::string& slot) const { return sounds_->Played(slot); }
    void ClearSounds() { sounds_->Clear(); }

    GameObject* player = nullptr;
    Movement* movement = nullptr;
    Carry* carry = nullptr;
    Map* map = nullptr;
    std::vector<CarrySelector*> selectors;  // Up, Right, Down, Left

    Vec3 Feet() const { return player->position(); }
    // The cell the robot stands in.
    Vec2i StandingCell() const { return Utils::SnapToGridInt(Feet() + Vec3(0, 0.95f, 0)); }
    // Every block of the level, by name.
    MovableBlock* Block(const std::string& name) const;
    // The block named after its starting cell: "Block x,y".
    MovableBlock* BlockStartingAt(Vec2i cell) const;
    Vec2i Cell(const MovableBlock* b) const { return Utils::SnapToGridInt(b->targetPos); }
    CarrySelector* ActiveSelector() const;

private:
    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<InputSystem> input_;
    int horizontal_ = 0, vertical_ = 0, use_ = 0, restart_ = 0;
    int64_t frame_ = 0;
    std::unique_ptr<SoundLog> sounds_;
};

// Frame rates every movement rule is checked at.
inline constexpr float kFrameTimes[] = {1.f / 60.f, 1.f / 144.f};

}  // namespace pel::test
