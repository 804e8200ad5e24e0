#pragma once
// The cursor of the world map: moves one cell at a time between nodes, shows what stands under it in a
// two-line caption and starts the level under it. Shares its object with WorldMap and WorldMapInput.
#include <array>
#include <string>
#include <vector>

#include "core/gradient.h"
#include "core/object.h"
#include "core/tween/tween.h"

namespace pel {

class AnimationController;
class Camera;
class LevelNode;
class LockNode;
class SaveLevels;
class TextLabel;
class WorldMap;

class WorldMapSelector : public Component {
public:
    // ---- set on the scene object
    Ref<SaveLevels> save;
    std::vector<Ref<TextLabel>> texts;  // two labels show the caption; only the first is recoloured
    float moveTime = 0.2f;              // seconds per one-cell move
    float textSpeed = 75;               // caption typing, characters per second
    Color accessibleColor{1, 1, 1, 1}, inaccessibleColor{0.6f, 0.6f, 0.6f, 1};
    Vec2 boundsMin, boundsMax;  // widened to take in every node before the first frame
    float marginLeft = 0;
    Gradient backgroundColors;  // camera background by horizontal position

    // ---- state
    Ref<AnimationController> animator;
    Ref<LevelNode> selectedLevel;
    Ref<LockNode> selectedLock;
    Tween moveTween;
    std::array<Tween, 2> textTweens;
    Ref<WorldMap> worldMap;
    Ref<Camera> cam;
    // A level start is under way; cleared when a new world map's selector starts.
    static bool isStarting;

    static constexpr float kShakeTime = 0.5f;
    static constexpr float kShakeStrength = 0.25f;
    static constexpr float kShrinkTime = 0.5f;
    static constexpr size_t kEmptyCaptionLength = 44;

    void Move(Vec2i dir);
    void MoveTo(Vec3 target);
    void OnMoveComplete();
    void SetTexts(const std::string& str);
    LevelNode* GetSelected() const { return selectedLevel.get(); }
    void StartSelected(bool forceStart);
    void DebugUnlockSelected();

    // The caption for what stands under the selector (also what OnMoveComplete types).
    std::string Caption() const;
    // Where the selector is saved: the cell it is moving to, or the one its shake began on, else where
    // it stands. In the middle of a move or a shake it stands between cells.
    Vec3 RestingPosition() const;
    // Puts the selector back inside its bounds if a loaded position left it outside.
    void KeepWithinBounds();
    // A level start that could not go ahead: the selector comes back and takes requests again.
    static void CancelStart();

    void OnStart() override;
    void OnUpdate() override;

private:
    bool InBounds(Vec3 p) const;
    // The look and caption for the selected node as it is now.
    void ShowSelection();
    bool boundsReady_ = false;
    Vec3 moveTarget_;
    Tween shakeTween_;  // the refusal's shake, and where it began
    Vec3 shakeHome_;
    // What ShowSelection last showed: a node's state can change under a selector standing still (the
    // result of the level just won arrives after the map has started, a reveal lights a node up).
    std::string shownCaption_;
    bool shownAccessible_ = false;
};

}  // namespace pel
