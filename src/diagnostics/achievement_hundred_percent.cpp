#include "diagnostics/achievement_hundred_percent.h"

#include <cmath>

#include "core/registry.h"
#include "worldmap/level_node_info.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementHundredPercent) {
    type.Inherit<Achievement>();
    type.Field("requiredPercent", &AchievementHundredPercent::requiredPercent);
}

void AchievementHundredPercent::FindCollaborator() { levelNodeInfo = GetComponent<LevelNodeInfo>(); }

int AchievementHundredPercent::Percent() const {
    const LevelNodeInfo* info = levelNodeInfo.get();
    // A map without a level counts as nothing done rather than as everything done.
    if (!info || info->GetLevelNodes().empty()) return 0;
    return int(std::floor(info->GetCompletion() * 100.f + 1e-4f));
}

void AchievementHundredPercent::OnUpdate() {
    if (Percent() >= requiredPercent) SetAchievementComplete();
}

}  // namespace pel
