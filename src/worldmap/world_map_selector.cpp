/*
 * Moves a cursor over the world map and keeps the selected node, caption, animation and camera
 * colour in step with the cell it rests on. MoveTo clears the selection and starts a tween; when
 * that ends, OnMoveComplete looks up the nodes of the new cell and ShowSelection displays them.
 * OnUpdate repeats the display if the node under a resting cursor changes. StartSelected either
 * hands over to the level or shakes the cursor, and the shared isStarting flag drops further start
 * requests until OnStart or CancelStart clears it.
 */
#include "worldmap/world_map_selector.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/text_label.h"
#include "core/tween/scene_tweens.h"
#include "grid/map.h"
#include "grid/utils.h"
#include "progress/save_levels.h"
#include "worldmap/level_node.h"
#include "worldmap/lock_node.h"
#include "worldmap/map_sounds.h"
#include "worldmap/world_map.h"
#include "worldmap/world_map_camera.h"

namespace pel {

bool WorldMapSelector::isStarting = false;

PEL_REGISTER_COMPONENT(WorldMapSelector) {
    type.Field("save", &WorldMapSelector::save);
    type.Field("texts", &WorldMapSelector::texts);
    type.Field("moveTime", &WorldMapSelector::moveTime);
    type.Field("textSpeed", &WorldMapSelector::textSpeed);
    type.Field("accessibleColor", &WorldMapSelector::accessibleColor);
    type.Field("inaccessibleColor", &WorldMapSelector::inaccessibleColor);
    type.Field("boundsMin", &WorldMapSelector::boundsMin);
    type.Field("boundsMax", &WorldMapSelector::boundsMax);
    type.Field("marginLeft", &WorldMapSelector::marginLeft);
    type.Field("backgroundColors", &WorldMapSelector::backgroundColors);
    // Both selections read as null during a move, because MoveTo resets them and they are looked
    // up again only when it ends.
    type.State("selectedLevel", [](const WorldMapSelector& s) {
        return s.selectedLevel ? Json(s.selectedLevel->id) : Json(nullptr);
    });
    type.State("selectedLock", [](const WorldMapSelector& s) {
        return s.selectedLock ? Json(s.selectedLock->gameObject()->name()) : Json(nullptr);
    });
    type.State("isStarting", [](const WorldMapSelector&) { return WorldMapSelector::isStarting; });
}

void WorldMapSelector::OnStart() {
    animator = gameObject()->GetComponentInChildren<AnimationController>(true);
    worldMap = GetComponent<WorldMap>();
    // Needs worldMap and animator from the lines above: without worldMap both node lookups give
    // null.
    OnMoveComplete();
    if (worldMap)
        for (const auto& n : worldMap->GetLevelNodes()) {
            if (!n) continue;
            // The bounds only grow from the values set on the scene: 0..8 with nodes at x -4 and
            // 10 becomes -4..10.
            boundsMin.x = std::min(boundsMin.x, float(n->pos.x));
            boundsMin.y = std::min(boundsMin.y, float(n->pos.y));
            boundsMax.x = std::max(boundsMax.x, float(n->pos.x));
            boundsMax.y = std::max(boundsMax.y, float(n->pos.y));
        }
    // The 0.01 of slack keeps a cursor on an outermost node inside despite float rounding. With
    // marginLeft 2, a left edge of -4 becomes -6.01.
    boundsMin.x -= marginLeft + 0.01f;
    boundsMin.y -= 0.01f;
    boundsMax.x += 0.01f;
    boundsMax.y += 0.01f;
    // Must be set before the call below, which otherwise returns at once, as it does for calls
    // made before the bounds are final.
    boundsReady_ = true;
    KeepWithinBounds();
    isStarting = false;
}

bool WorldMapSelector::InBounds(Vec3 p) const {
    return p.x >= boundsMin.x && p.y >= boundsMin.y && p.x <= boundsMax.x && p.y <= boundsMax.y;
}

void WorldMapSelector::KeepWithinBounds() {
    if (!boundsReady_) return;
    const Vec3 p = position();
    if (InBounds(p)) return;
    // Nearest grid point inside the bounds on each axis.
    auto axis = [](float v, float lo, float hi) {
        // std::clamp is undefined when the upper limit is below the lower one, so inverted bounds
        // collapse to lo.
        v = std::clamp(v, lo, std::max(lo, hi));
        // Snapping can round to a point outside, so it is brought back by one block: with blocks
        // of 2 and lo at -5.01, a snap to -6 becomes -4. If no grid point fits, the clamped value
        // is kept.
        float s = Utils::SnapToGrid(Vec3{v, 0, 0}, 2).x;
        if (s < lo) s += float(Map::blockSize);
        if (s > hi) s -= float(Map::blockSize);
        return (s >= lo && s <= hi) ? s : v;
    };
    const Vec3 fixed{axis(p.x, boundsMin.x, boundsMax.x), axis(p.y, boundsMin.y, boundsMax.y), 0};
    Log::Warning("The world-map selector stood outside the map at (" + std::to_string(p.x) + ", " +
                 std::to_string(p.y) + "); moved it back in");
    transform().SetPosition(fixed);
    OnMoveComplete();
}

void WorldMapSelector::Move(Vec2i dir) {
    const Vec3 p = position();
    MoveTo({p.x + float(dir.x * Map::blockSize), p.y + float(dir.y * Map::blockSize), p.z});
}

void WorldMapSelector::MoveTo(Vec3 target) {
    // A request during a move is dropped, not queued; Move relies on this, since its step starts
    // from the current position.
    if (moveTween.IsPlaying()) return;
    const Vec3 snapped = Utils::SnapToGrid(target, 2);
    if (!InBounds(snapped)) return;
    // Ends a refusal's shake first, so that two tweens do not write the position at once.
    CompleteTweens(gameObject());
    moveTarget_ = Vec3{snapped.x, snapped.y, position().z};
    moveTween = TweenPosition(gameObject(), snapped, moveTime).SetEase(Ease::OutCubic).OnComplete([this] {
        OnMoveComplete();
    });
    selectedLevel.reset();
    selectedLock.reset();
    SetTexts("");
    PlayMapSound("climb");
}

std::string WorldMapSelector::Caption() const {
    if (LevelNode* level = selectedLevel.get()) {
        // The order matters: a missing scene hides the locked state, and a level hides a lock on
        // the same cell. An open lock has no caption.
        if (level->isSceneMissing) return level->levelName + "\n(unavailable)";
        if (!level->isAccessible) return level->levelName + "\n(locked)";
        std::string s = level->levelName;
        if (level->isCompleted) s += level->hintsUsed > 0 ? "\n(completed with hints)" : "\n(completed)";
        if (level->HasCollectible() && !level->isCollectibleCollected) s += "\nLevel contains Atom!";
        return s;
    }
    if (LockNode* lock = selectedLock.get(); lock && !lock->isOpen)
        return "Removed when you\nhave " + std::to_string(lock->atomRequirement) + " Atoms.";
    return "";
}

Vec3 WorldMapSelector::RestingPosition() const {
    if (moveTween.IsPlaying()) return moveTarget_;
    if (shakeTween_.IsPlaying()) return shakeHome_;  // a shake ends where it began
    return position();
}

void WorldMapSelector::ShowSelection() {
    const bool accessible = selectedLevel && selectedLevel->isAccessible;
    if (animator) animator->Play(accessible ? "Selector" : "Selector Red");

    const std::string caption = Caption();
    // An empty caption leaves the colour alone, so the old text is not recoloured while it is
    // being replaced.
    if (!caption.empty() && !texts.empty() && texts[0])
        texts[0]->color = accessible ? accessibleColor : inaccessibleColor;
    SetTexts(caption);
    shownCaption_ = caption;
    shownAccessible_ = accessible;
}

void WorldMapSelector::OnUpdate() {
    if (moveTween.IsPlaying()) return;  // a move shows its cell when it ends
    const bool accessible = selectedLevel && selectedLevel->isAccessible;
    // Both are compared because access can change while the text does not: a level without a scene
    // reads "(unavailable)" either way.
    if (accessible != shownAccessible_ || Caption() != shownCaption_) ShowSelection();
}

void WorldMapSelector::OnMoveComplete() {
    // Works from the current position, so it must run only once the selector has come to rest.
    const Vec2i cell = Utils::SnapToGridInt(position(), 2);
    selectedLevel = worldMap ? worldMap->GetLevelNodeAt(cell) : nullptr;
    selectedLock = worldMap ? worldMap->GetLockNodeAt(cell) : nullptr;
    ShowSelection();

    if (!cam) cam = WorldMapCamera(gameObject());
    if (cam) {
        const float width = boundsMax.x - boundsMin.x;
        // Gives 0 at the left bound and 1 at the right: x 5 in bounds 0..20 gives 0.25. A zero
        // width would divide by zero.
        const float t = width > 0 ? (position().x - boundsMin.x) / width : 0;
        cam->backgroundColor = backgroundColors.Evaluate(t);
    }
}

void WorldMapSelector::SetTexts(const std::string& str) {
    // Finishes earlier typing so that two tweens never write one label. At the default speed 44
    // blanks take about 0.59 s, longer than a 0.2 s move.
    for (auto& t : textTweens) t.Complete();
    const std::string target = str.empty() ? std::string(kEmptyCaptionLength, ' ') : str;
    for (size_t i = 0; i < texts.size() && i < textTweens.size(); ++i)
        if (TextLabel* label = texts[i].get()) textTweens[i] = TweenText(label, target, textSpeed).SetSpeedBased();
}

void WorldMapSelector::StartSelected(bool forceStart) {
    if (isStarting) return;
    LevelNode* level = selectedLevel.get();
    // Not even forced: a level whose scene is missing has nothing to load.
    if (level && !level->isSceneMissing && (level->isAccessible || forceStart)) {
        isStarting = true;
        PlayMapSound("blockLift");
        TweenLocalScale(gameObject(), Vec3{0, 0, 0}, kShrinkTime);
        // Comes before StartLevel, so progress is saved before the level takes over.
        if (save) save->Save();
        level->StartLevel();
        return;
    }
    // A refusal cut into a move would leave the new cell unselected: finish that move properly.
    const bool wasMoving = moveTween.IsPlaying();
    CompleteTweens(gameObject());
    if (wasMoving) OnMoveComplete();
    // Read after the tweens are completed and before the shake starts; RestingPosition returns it
    // while the shake plays.
    shakeHome_ = position();
    shakeTween_ = ShakeLocalPosition(gameObject(), kShakeTime, Vec3{kShakeStrength, kShakeStrength, 0}, 10, 90, false, true);
    PlayMapSound("failed");
}

void WorldMapSelector::DebugUnlockSelected() {
    LevelNode* level = selectedLevel.get();
    if (!level) return;
    Log::Info("Debug: unlock level.");
    level->isAccessible = true;
    level->isCompleted = true;
    level->isCompletedTransition = true;
    if (level->HasCollectible()) {
        level->isCollectibleCollected = true;
        level->isCollectibleCollectedTransition = true;
    }
    // Runs after all the flags are set. The selector's own caption and colour follow in its next
    // OnUpdate.
    level->UpdateVisuals();
}

void WorldMapSelector::CancelStart() {
    isStarting = false;
    if (WorldMap::instance)
        if (auto* s = WorldMap::instance->GetComponent<WorldMapSelector>()) {
            // The shrink from StartSelected must be stopped first, or it would go on writing the
            // scale reset below.
            KillTweens(s->gameObject());
            s->transform().SetLocalScale({1, 1, 1});
        }
}

}  // namespace pel
