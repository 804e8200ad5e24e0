#pragma once
// What the solver knows of a level: the fixed cells (ground, placement area, things that never move) and
// the movable things it can reason about, read from a level that the real game has loaded. Reading the
// live game instead of the scene file means templates, overrides and registration are the game's own.
//
// Cells are addressed by a dense index over the level's bounding box (one cell of margin around it), so a
// solver state can keep each position in 16 bits.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/math.h"

namespace pel {

class Engine;

namespace solver {

enum class Colour : int8_t { None = -1, Red = 0, Blue = 1 };

// Blocks that the solver cannot tell apart share a group: swapping two of them gives the same level.
struct BlockGroup {
    enum class Kind : uint8_t { Solid, Gate, Teleporter } kind = Kind::Solid;
    Colour colour = Colour::None;
    // A gate's state when no panel of its colour is pressed (open or closed).
    bool openAtRest = false;
    bool carryable = true;
    // A teleporter's partner, by group (each teleporter is a group of its own); -1 when it has none.
    int partner = -1;
    std::string name;  // of the first block of the group, for messages
};

struct ModelBlock {
    int group = 0;
    uint16_t cell = 0;
};

struct ColourPanel {
    uint16_t cell = 0;
    Colour colour = Colour::Red;
    bool pressedByBlocks = false;  // false: the robot presses it
};

struct LevelModel {
    static constexpr uint16_t kNoCell = 0xFFFF;

    Vec2i origin;  // cell key of index 0 (lowest x, lowest y)
    int width = 0, height = 0;
    std::vector<uint8_t> solid;      // ground and fixed Solid things
    std::vector<uint8_t> blocked;    // fixed Blocked things (drops refused, the robot walks through)
    std::vector<uint8_t> placement;  // the placement area

    std::vector<BlockGroup> groups;
    std::vector<ModelBlock> blocks;  // group by group, in group order
    std::vector<ColourPanel> panels;

    uint16_t robot = kNoCell;           // the robot's cell
    std::optional<int> carriedGroup;    // the group of the block in the robot's hands
    uint16_t atom = kNoCell;            // the Atom's cell while it waits to be taken
    bool hasAtom = false;               // the level has an Atom (taken or not)
    bool atomTaken = false;
    uint16_t exit = kNoCell;

    // Mechanisms in the level that the solver does not model, by object name and kind; a level with any
    // is not solved.
    std::vector<std::string> unsupported;

    bool InBounds(Vec2i key) const {
        const int cx = (key.x - origin.x) / 2, cy = (key.y - origin.y) / 2;
        return key.x >= origin.x && key.y >= origin.y && cx < width && cy < height;
    }
    uint16_t Index(Vec2i key) const { return uint16_t((key.y - origin.y) / 2 * width + (key.x - origin.x) / 2); }
    Vec2i Key(uint16_t index) const { return {origin.x + index % width * 2, origin.y + index / width * 2}; }
    // The neighbour one cell over (dx, dy in cells), or kNoCell outside the box.
    uint16_t Step(uint16_t index, int dx, int dy) const {
        const int x = index % width + dx, y = index / width + dy;
        if (x < 0 || y < 0 || x >= width || y >= height) return kNoCell;
        return uint16_t(y * width + x);
    }
};

// Reads the loaded level from the engine: the grid map, every movable block, the colour panels and the
// robot. Nullopt with a message when there is no map or no robot, or the level is too large.
std::optional<LevelModel> ReadLevelModel(const Engine& engine, std::string& error);

}  // namespace solver
}  // namespace pel
