#pragma once
// Removes a decoration for good once its block has been carried, or (if asked) once the block's
// behaviour has been switched on. It never brings it back.
#include "core/object.h"

namespace pel {

class BlockBehaviour;
class MovableBlock;

class DisableTargetWhenCarried : public Component {
public:
    // ---- set on the scene object ----
    Ref<GameObject> target;
    bool disableTargetOnActivate = false;

    // ---- run-time state ----
    Ref<MovableBlock> mb;    // on the same object
    Ref<BlockBehaviour> bb;  // on the same object

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
