#pragma once
// The small playable world of the mechanism tests (teleporters, duplicator, fireworks, Atom and exit): a
// level drawn as characters, played with the shipped block templates, the robot with its teleport,
// carrying object and selectors, a level manager and a world map to return to. Input goes through
// on-screen controls so that axis values are exact; the named sounds asked for are noted by slot.
//
// Level characters, one per 2 x 2 cell, the top-left one at `origin`:
//   '#' ground            '.' air in the placement area     ' ' air outside it
//   'R' the robot's start (standing on the cell below)      'B' a plain block (pushable, carryable)
//   'a' 'b' a teleporter pair ("Teleporter a" <-> "Teleporter b"), 'c' 'd' a second pair
//   'D' the duplicator pad ("Duplicator"), linked to every 'o' blank ("Blank 0", "Blank 1", ... in
//       reading order); 'O' a blank the robot starts in
//   'A' the Atom ("Atom")   'E' the exit ("Exit")   'F' a firework facing right ("Firework")
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/sound_manager.h"
#include "blocks/movable_block.h"
#include "core/input/input_system.h"
#include "core/json.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "player/carry.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "support/frames_until.h"
#include "support/sound_log.h"
#include "support/test_world.h"

namespace pel::test {

struct MechWorldOptions {
    Vec2i origin{-10, 6};
    std::string extra;            // more level-scene text appended to the drawn level
    std::vector<std::pair<std::string, std::string>> assets;  // more asset files (path, text) to write first
    bool reverseUpdateOrder = false;
    uint64_t seed = 7;
};

class MechWorld {
public:
    explicit MechWorld(const std::vector<std::string>& rows, MechWorldOptions options = {});
    ~MechWorld();

    TestWorld& world() { return *world_; }
    Engine& engine() { return world_->engine(); }

    // One frame of 1/60 s, with the input latched first as the game does.
    void Frame();
    void Frames(int n);
    void Run(float seconds) { Frames(int(seconds * 60 + 0.5f)); }
    // Steps until the condition holds (or the budget runs out); whether it held.
    template <class F>
    bool RunUntil(F&& cond, int maxFrames = 600) {
        return FramesUntil([this] { Frame(); }, cond, maxFrames);
    }
    // Walks (held from the next frame on) until the robot's feet pass x, then stops walking.
    bool WalkTo(float x, int maxFrames = 600);
    void Hold(float horizontal) { input_->SetVirtualControlValue(horizontal_, horizontal); }
    void PressUse() { input_->SetVirtualControlValue(use_, 1); }

    // Named sounds asked for since the last ClearSounds, by slot name, in order.
    const std::vector<std::string>& sounds() const { return sounds_->played(); }
    int CountSound(const std::string& slot) const { return sounds_->Count(slot); }
    void ClearSounds() { sounds_->Clear(); }

    GameObject* Find(const std::string& name) const { return world_->engine().FindByName(name); }
    template <class T>
    T* Get(const std::string& name) const {
        GameObject* o = Find(name);
        return o ? o->GetComponent<T>() : nullptr;
    }
    Vec3 Feet() const { return player->position(); }
    Vec2i StandingCell() const { return Utils::SnapToGridInt(Feet() + Vec3(0, 0.95f, 0)); }
    static Vec2i Cell(const GameObject* o) { return Utils::SnapToGridInt(o->position()); }
    // Level text for a plain block (pushable, carryable, solid) standing in a cell.
    static std::string PlainBlock(const std::string& name, Vec2i cell, const std::string& dir = "Right");

    // The headless dump of one object (its components' fields and states).
    Json Dump(const std::string& name) const;
    // One dumped field of the first component of that type on the named object (null when missing).
    Json FieldOf(const std::string& object, const std::string& type, const std::string& field) const;

    GameObject* player = nullptr;
    Movement* movement = nullptr;
    Teleport* teleport = nullptr;
    Carry* carry = nullptr;
    Map* map = nullptr;

private:
    std::unique_ptr<TestWorld> world_;
    std::unique_ptr<InputSystem> input_;
    int horizontal_ = 0, vertical_ = 0, use_ = 0;
    int64_t frame_ = 0;
    std::unique_ptr<SoundLog> sounds_;
};

}  // namespace pel::test
