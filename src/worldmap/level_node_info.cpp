#include "worldmap/level_node_info.h"

#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelNode) {
    type.Field("id", &LevelNode::id);
    type.Field("version", &LevelNode::version);
    type.Field("accessibilityTransitionPlayed", &LevelNode::accessibilityTransitionPlayed);
    type.Field("isCompleted", &LevelNode::isCompleted);
    type.Field("isCollectibleCollected", &LevelNode::isCollectibleCollected);
    type.Field("isCompletedTransition", &LevelNode::isCompletedTransition);
    type.Field("isCollectibleCollectedTransition", &LevelNode::isCollectibleCollectedTransition);
}

PEL_REGISTER_COMPONENT(LevelNodeInfo) {
    type.State("levelNodes", [](const LevelNodeInfo& i) { return int(i.levelNodes.size()); });
}

void LevelNodeInfo::OnCreate() {
    levelNodes.clear();
    for (LevelNode* n : gameObject()->GetComponentsInChildren<LevelNode>(true)) levelNodes.emplace_back(n);
}

LevelNode* LevelNodeInfo::GetLevelNodeById(const std::string& nodeId) const {
    for (auto& n : levelNodes)
        if (n && n->id == nodeId) return n.get();
    return nullptr;
}

}  // namespace pel
