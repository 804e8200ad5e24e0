/*
 * Draws a lock as shut or open from its two state flags. OnStart writes the requirement into the
 * child labels and adds the lock to the world map; after that each frame picks the sprite and
 * switches the labels, so code that changes a flag needs no refresh call.
 */
#include "worldmap/lock_node.h"

#include <string>

#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"
#include "grid/utils.h"
#include "worldmap/level_node.h"
#include "worldmap/level_node_info.h"
#include "worldmap/world_map.h"

namespace pel {

PEL_REGISTER_COMPONENT(LockNode) {
    type.Field("atomRequirement", &LockNode::atomRequirement);
    type.Field("adjacentLevels", &LockNode::adjacentLevels);
    type.Field("spriteLocked", &LockNode::spriteLocked);
    type.Field("spriteOpen", &LockNode::spriteOpen);
    type.State("isOpen", [](const LockNode& l) { return l.isOpen; });
    type.State("showAsLocked", [](const LockNode& l) { return l.showAsLocked; });
    type.State("pos", [](const LockNode& l) { return Json::array({l.pos.x, l.pos.y}); });
}

void LockNode::OnCreate() {
    rend = GetComponent<SpriteRenderer>();
    pos = Utils::SnapToGridInt(position(), 2);
}

void LockNode::OnStart() {
    texts.clear();
    for (TextLabel* t : gameObject()->GetComponentsInChildren<TextLabel>(true)) {
        // The number is written only here, so a requirement changed after the start does not reach
        // the labels.
        t->text = std::to_string(atomRequirement);
        texts.emplace_back(t);
    }
    if (WorldMap::instance)
        WorldMap::instance->Add(this);
    else
        Log::Info("world map not found");
    levelNodeInfo = gameObject()->root()->GetComponent<LevelNodeInfo>();
}

void LockNode::UpdateVisuals() {
    // A lock with isOpen true and showAsLocked also true still looks shut and shows its number
    // until showAsLocked is cleared.
    const bool shut = !isOpen || showAsLocked;
    if (rend) rend->sprite = shut ? spriteLocked : spriteOpen;
    for (auto& t : texts)
        if (t) t->SetEnabled(shut);
}

void LockNode::OnUpdate() { UpdateVisuals(); }

}  // namespace pel
