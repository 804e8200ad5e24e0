#pragma once
// The registry of the world map's nodes, on the root object tagged "LevelNodes": every level node and
// lock node below it, in hierarchy order (the order of the save file's entries).
#include <string>
#include <vector>

#include "core/object.h"
#include "worldmap/level_node.h"
#include "worldmap/lock_node.h"

namespace pel {

struct LevelSave;

class LevelNodeInfo : public Component {
public:
    std::vector<Ref<LevelNode>> levelNodes;
    std::vector<Ref<LockNode>> lockNodes;

    const std::vector<Ref<LevelNode>>& GetLevelNodes() const { return levelNodes; }
    const std::vector<Ref<LockNode>>& GetLockNodes() const { return lockNodes; }
    // The first node whose id is exactly `id`, or null.
    LevelNode* GetLevelNodeById(const std::string& id) const;

    // Applies loaded progress. Each entry goes to the last node with its id that no earlier entry took;
    // an entry that finds none is reported. Nodes no entry names keep their state.
    void SetLevelNodeStates(const std::vector<LevelSave>& levelSaves);
    // Recomputes accessibility (LevelAccessibility on this object) and then every node's look.
    void UpdateAccessibilityAndVisuals();

    int GetCollectedAtoms() const;
    // 0..1: a completed level without an Atom counts 1, one with an Atom 0.5, and 1 once the Atom is taken.
    float GetCompletion() const;

    // Debugging aids for tools; neither saves.
    void ResetNodeStates();
    void DebugUnlockLevels();

    void OnCreate() override;
};

}  // namespace pel
