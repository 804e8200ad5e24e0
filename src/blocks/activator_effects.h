#pragma once
// What a colour activator (a floor panel or a receptor) shows: while it is on, a glowing line from it to
// each target of its colour; on each flip, a burst of particles flying from it to every target, or back
// from the targets to it when it switches off. Lines and bursts are pooled effects.
#include <vector>

#include "blocks/activator_targets.h"
#include "core/object.h"
#include "grid/object_pool.h"

namespace pel {

class ActivatorEffects {
public:
    // Replaces `lineVFX` with one line per current target of `type`, starting at the activator.
    static void EnableLineVFX(GameObject* activator, ActivatorType type, std::vector<Ref<GameObject>>& lineVFX);
    // Switches every line off (lines already gone are skipped) and empties the list.
    static void DisableLineVFX(std::vector<Ref<GameObject>>& lineVFX);
    // One burst per target: from the activator to the target, or from the target back to the activator
    // when `reverse`.
    static void SpawnBurstParticle(GameObject* activator, ActivatorType type, ObjectPool::ObjectType burstParticle,
                                   bool reverse);
};

}  // namespace pel
