#pragma once
// Finds the node under a grid cell, on the selector's object. Nodes register as they start, so the lists
// are in start order; lookups return the first registered node at a cell.
#include <vector>

#include "core/object.h"

namespace pel {

class LevelNode;
class LockNode;

class WorldMap : public Component {
public:
    static Ref<WorldMap> instance;
    std::vector<Ref<LevelNode>> levelNodes;
    std::vector<Ref<LockNode>> lockNodes;

    void Add(LevelNode* node);
    void Add(LockNode* node);
    LevelNode* GetLevelNodeAt(Vec2i pos) const;
    LockNode* GetLockNodeAt(Vec2i pos) const;
    const std::vector<Ref<LevelNode>>& GetLevelNodes() const { return levelNodes; }
    const std::vector<Ref<LockNode>>& GetLockNodes() const { return lockNodes; }

    void OnCreate() override;
    void OnStart() override;
};

}  // namespace pel
