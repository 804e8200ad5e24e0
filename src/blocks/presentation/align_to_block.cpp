/*
 * Copies the block's facing into the object's local Z rotation on every update, falling back at
 * creation to a MovableBlock on the direct parent.
 */
#include "blocks/presentation/align_to_block.h"

#include "blocks/movable_block.h"
#include "core/registry.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(AlignToBlock) { type.Field("block", &AlignToBlock::block); }

void AlignToBlock::OnCreate() {
    if (!block)
        if (GameObject* p = gameObject()->parent()) block = p->GetComponent<MovableBlock>();
}

void AlignToBlock::OnUpdate() {
    if (MovableBlock* b = block.get()) transform().SetLocalRotationZ(Utils::DirToEulerAngles(b->dir).z);
}

}  // namespace pel
