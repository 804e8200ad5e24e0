#pragma once
// Minimal movable block: only what the grid map and its registration need (facing, kind and the cell
// the block is heading for). The full block — carrying, gliding, pushing, turning — replaces this.
#include <cstdint>

#include "core/object.h"
#include "core/registry.h"
#include "grid/dir.h"

namespace pel {

class MovableBlock : public Component {
public:
    using Dir = pel::Dir;
    enum class BlockType : int32_t {
        Basic = 0,
        Beam = 1,
        Blank = 2,
        Collectible = 3,
        Duplicator = 4,
        Exit = 5,
        Gate = 6,
        GateBlue = 7,
        Piston = 8,
        Receptor = 9,
        ReceptorBlue = 10,
        Teleporter = 11,
        Lock = 12,
        Firework = 13,
    };

    Vec3 targetPos;  // where the block is heading; at rest the centre of its cell with z = 0
    Dir dir = Dir::Up;
    BlockType blockType = BlockType::Basic;

    // Taken at creation (not at the first frame) so that the block's map registration, which runs before
    // the first frame in no fixed order with this component, already sees the right cell.
    void OnCreate() override { targetPos = position(); }
};

PEL_ENUM_NAMES(MovableBlock::BlockType, {"Basic", MovableBlock::BlockType::Basic},
               {"Beam", MovableBlock::BlockType::Beam}, {"Blank", MovableBlock::BlockType::Blank},
               {"Collectible", MovableBlock::BlockType::Collectible},
               {"Duplicator", MovableBlock::BlockType::Duplicator}, {"Exit", MovableBlock::BlockType::Exit},
               {"Gate", MovableBlock::BlockType::Gate}, {"GateBlue", MovableBlock::BlockType::GateBlue},
               {"Piston", MovableBlock::BlockType::Piston}, {"Receptor", MovableBlock::BlockType::Receptor},
               {"ReceptorBlue", MovableBlock::BlockType::ReceptorBlue},
               {"Teleporter", MovableBlock::BlockType::Teleporter}, {"Lock", MovableBlock::BlockType::Lock},
               {"Firework", MovableBlock::BlockType::Firework})

}  // namespace pel
