#pragma once
// Which levels can be started and which locks are open, recomputed from the saved facts alone: a level
// is accessible when it is completed, is a starting level, or neighbours a completed level; a lock is
// open when the Atoms collected on the whole map reach its requirement. Through an open lock, its levels
// neighbour every level that lists the lock.
//
// Neighbours are the four grid cells around a node (mutual), then its extra links and the levels behind
// its open locks (both one-way).
#include <vector>

#include "core/object.h"

namespace pel {

class LevelNode;
class LevelNodeInfo;

class LevelAccessibility : public Component {
public:
    // The levels open from the start (set on the scene object).
    std::vector<Ref<LevelNode>> initiallyAccessible;
    Ref<LevelNodeInfo> nodeInfo;
    // The registry's own list (not a copy).
    const std::vector<Ref<LevelNode>>* nodes = nullptr;

    void UpdateAccessibility();
    // The neighbours of `center`, in order: grid neighbours in list order, then its extra links, then the
    // levels behind each of its locks that is open now. May repeat a node.
    std::vector<Ref<LevelNode>> GetAdjacentLevelNodes(const LevelNode& center) const;

    void OnStart() override;

private:
    void Refresh();
};

}  // namespace pel
