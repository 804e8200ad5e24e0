#include "diagnostics/achievement_trapped.h"

#include "core/registry.h"
#include "grid/map.h"
#include "player/carry.h"
#include "player/movement.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementTrapped) {
    type.Inherit<Achievement>();
    type.Field("carry", &AchievementTrapped::carry);
}

void AchievementTrapped::FindCollaborator() { movement = GetComponent<Movement>(); }

bool AchievementTrapped::IsTrapped() {
    Movement* m = movement.get();
    Carry* c = carry.get();
    if (!m || !c || !m->canMove || !m->isGrounded || !c->carriedBlock) return false;
    // The level's map is made again with each visit to a level.
    if (!map) map = Map::instance;
    Map* grid = map.get();
    if (!grid) return false;
    const int s = Map::blockSize;
    const Vec2i here = m->centerGridPos;
    for (Vec2i side : {Vec2i(0, s), Vec2i(s, 0), Vec2i(-s, 0), Vec2i(0, -s)})
        if (!grid->IsMapSolidAt(here + side)) return false;  // the first free side ends the test
    return true;
}

void AchievementTrapped::OnUpdate() {
    if (IsTrapped()) SetAchievementComplete();
}

}  // namespace pel
