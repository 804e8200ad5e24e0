#pragma once
// Turns an attached object (an emitter, a sprite) with its block's facing.
#include "core/object.h"

namespace pel {

class MovableBlock;

class AlignToBlock : public Component {
public:
    // ---- set on the scene object ----
    Ref<MovableBlock> block;  // none: the block on the parent

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
