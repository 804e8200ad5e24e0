#pragma once
// The effects the node reveals spawn, on an ancestor of the level nodes (normally the "LevelNodes" root).
// Each spawned effect looks after itself (a one-shot emitter that destroys its object when done).
#include "core/assets.h"
#include "core/object.h"

namespace pel {

class LevelNodeTransitionFXData : public Component {
public:
    TemplateRef completedFX;    // a completion, each revealed neighbour and an opened lock
    TemplateRef collectibleFX;  // the Atom reveal
};

}  // namespace pel
