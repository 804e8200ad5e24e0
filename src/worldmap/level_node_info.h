#pragma once
// The world map's registry of level nodes, on the root object tagged "LevelNodes".
//
// Placeholder until the world map is built: a LevelNode here carries only its id and the progress
// flags that a finished level raises; LevelNodeInfo only gathers the nodes and finds one by id. The
// world map replaces both with the full classes (LevelNode then moves to its own file).
#include <string>
#include <vector>

#include "core/object.h"

namespace pel {

class LevelNode : public Component {
public:
    std::string id;
    float version = 0;
    bool accessibilityTransitionPlayed = false;
    bool isCompleted = false;
    bool isCollectibleCollected = false;
    // A reveal is pending: set together with the first completion / collection of this node.
    bool isCompletedTransition = false;
    bool isCollectibleCollectedTransition = false;
};

class LevelNodeInfo : public Component {
public:
    // Every level node among the root's descendants, in hierarchy order, gathered at creation.
    std::vector<Ref<LevelNode>> levelNodes;

    const std::vector<Ref<LevelNode>>& GetLevelNodes() const { return levelNodes; }
    // The first node whose id is exactly `id`, or null.
    LevelNode* GetLevelNodeById(const std::string& id) const;

    void OnCreate() override;
};

}  // namespace pel
