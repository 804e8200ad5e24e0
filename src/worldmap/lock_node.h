#pragma once
// A barrier on the world map that opens once enough Atoms have been collected anywhere on the map. Its
// child text labels show the requirement while it is shut.
#include <vector>

#include "core/object.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class LevelNode;
class LevelNodeInfo;
class SpriteRenderer;
class TextLabel;

class LockNode : public Component {
public:
    // ---- set on the scene object
    int atomRequirement = 0;
    std::vector<Ref<LevelNode>> adjacentLevels;  // reached through this lock once it is open
    SpriteRef spriteLocked, spriteOpen;

    // ---- state
    bool isOpen = false;        // computed by LevelAccessibility; also set by the reveal that opens it
    bool showAsLocked = false;  // keeps the shut look until the opening reveal has played

    Ref<SpriteRenderer> rend;
    Ref<LevelNodeInfo> levelNodeInfo;
    std::vector<Ref<TextLabel>> texts;
    Vec2i pos;

    // Shows the shut or the open look.
    void UpdateVisuals();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace pel
