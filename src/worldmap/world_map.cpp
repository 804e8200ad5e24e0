/*
 * Collects the level and lock nodes that register through Add and finds them by grid cell with a
 * linear search. The first component to be created becomes the shared instance; while it exists,
 * another one destroys its own game object in OnCreate.
 */
#include "worldmap/world_map.h"

#include "core/engine.h"
#include "core/registry.h"
#include "worldmap/level_node.h"
#include "worldmap/lock_node.h"

namespace pel {

Ref<WorldMap> WorldMap::instance;

PEL_REGISTER_COMPONENT(WorldMap) {
    type.State("levelNodes", [](const WorldMap& m) { return int(m.levelNodes.size()); });
    type.State("lockNodes", [](const WorldMap& m) { return int(m.lockNodes.size()); });
}

void WorldMap::OnCreate() {
    if (instance && instance.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

// Effects spawned by the node reveals then belong to the map and go with it.
void WorldMap::OnStart() { Engine::Get().SetActiveScene(gameObject()->scene()); }

void WorldMap::Add(LevelNode* node) { levelNodes.emplace_back(node); }
void WorldMap::Add(LockNode* node) { lockNodes.emplace_back(node); }

LevelNode* WorldMap::GetLevelNodeAt(Vec2i pos) const {
    // Empty references are skipped, and a cell without a node gives null.
    for (auto& n : levelNodes)
        if (n && n->pos == pos) return n.get();
    return nullptr;
}

LockNode* WorldMap::GetLockNodeAt(Vec2i pos) const {
    for (auto& n : lockNodes)
        if (n && n->pos == pos) return n.get();
    return nullptr;
}

}  // namespace pel
