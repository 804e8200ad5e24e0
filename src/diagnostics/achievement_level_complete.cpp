/*
 * Reads the completed flag of the level node on the same object at each update and records the
 * achievement when it is set.
 */
#include "diagnostics/achievement_level_complete.h"

#include "core/registry.h"
#include "worldmap/level_node.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementLevelComplete) { type.Inherit<Achievement>(); }

void AchievementLevelComplete::FindCollaborator() { levelNode = GetComponent<LevelNode>(); }

void AchievementLevelComplete::OnUpdate() {
    if (LevelNode* n = levelNode.get(); n && n->isCompleted) SetAchievementComplete();
}

}  // namespace pel
