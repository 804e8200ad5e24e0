#include "blocks/movable_block.h"

namespace pel {

PEL_REGISTER_COMPONENT(MovableBlock) {
    type.Field("dir", &MovableBlock::dir);
    type.Field("blockType", &MovableBlock::blockType);
    type.State("targetPos", [](const MovableBlock& b) { return FieldCodec<Vec3>::Dump(b.targetPos); });
}

}  // namespace pel
