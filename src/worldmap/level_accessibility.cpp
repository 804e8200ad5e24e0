/*
 * Recomputes access in ordered passes: completed levels, starting levels, locks, neighbours of
 * completed levels, and last the levels without a scene. LevelNode picks its look from the
 * resulting flags. Its reveal also calls GetAdjacentLevelNodes directly, which finds grid
 * neighbours only once a refresh has set the list pointer.
 */
#include "worldmap/level_accessibility.h"

#include <algorithm>

#include "core/registry.h"
#include "grid/map.h"
#include "worldmap/level_node.h"
#include "worldmap/level_node_info.h"
#include "worldmap/lock_node.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelAccessibility) {
    type.Field("initiallyAccessible", &LevelAccessibility::initiallyAccessible);
}

void LevelAccessibility::Refresh() {
    nodeInfo = GetComponent<LevelNodeInfo>();
    nodes = nodeInfo ? &nodeInfo->levelNodes : nullptr;
}

void LevelAccessibility::OnStart() { Refresh(); }

std::vector<Ref<LevelNode>> LevelAccessibility::GetAdjacentLevelNodes(const LevelNode& center) const {
    std::vector<Ref<LevelNode>> out;
    const int step = Map::blockSize;
    const Vec2i around[4] = {{0, step}, {step, 0}, {0, -step}, {-step, 0}};
    if (nodes)
        for (const auto& n : *nodes) {
            if (!n) continue;
            const bool neighbour = std::any_of(std::begin(around), std::end(around), [&](Vec2i d) {
                return n->pos == center.pos + d;
            });
            if (neighbour) out.push_back(n);
        }
    for (const auto& n : center.additionalAdjacentLevels) out.push_back(n);
    for (const auto& lock : center.adjacentLocks)
        if (lock && lock->isOpen)
            for (const auto& n : lock->adjacentLevels) out.push_back(n);
    return out;
}

void LevelAccessibility::UpdateAccessibility() {
    Refresh();
    if (!nodes) return;
    std::vector<LevelNode*> completed;
    int atoms = 0;
    for (const auto& n : *nodes) {
        if (!n) continue;
        // Withdraws whatever an earlier call opened, unless the level is completed.
        n->isAccessible = n->isCompleted;
        if (n->isCompleted) completed.push_back(n.get());
        if (n->isCollectibleCollected) ++atoms;
    }
    for (const auto& n : initiallyAccessible)
        if (n) {
            // UpdateVisuals needs this flag to show the accessible sprite, and Reveal skips nodes
            // that have it.
            n->accessibilityTransitionPlayed = true;
            n->isAccessible = true;
        }
    // Locks are settled before the neighbour pass, which reads isOpen. With 5 Atoms, a requirement
    // of 5 opens and 6 stays shut.
    for (const auto& lock : nodeInfo->GetLockNodes())
        if (lock) lock->isOpen = atoms >= lock->atomRequirement;
    // Access spreads one step: a won level opens its neighbour, which opens nothing further until
    // it is completed itself.
    for (LevelNode* c : completed)
        for (const auto& n : GetAdjacentLevelNodes(*c))
            if (n) n->isAccessible = true;
    // A level whose scene is missing cannot be started. Its saved progress still counts above, so a
    // level won before its file went missing keeps its neighbours open.
    for (const auto& n : *nodes)
        if (n && n->isSceneMissing) n->isAccessible = false;
}

}  // namespace pel
