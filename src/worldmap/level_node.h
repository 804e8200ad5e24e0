#pragma once
// One level on the world map: where it stands, which level scene it opens, its progress flags and its
// looks. The scene object's name is the level's display name.
//
// The saved flags (completed, Atom collected, reveal shown) come back from the save file on every visit;
// `isAccessible` is recomputed from them (LevelAccessibility). When a level has just been won the node
// plays a reveal: it turns completed, its Atom flies in, a lock may open and each newly reachable
// neighbour lights up in turn. Only one reveal runs at a time across the map.
#include <string>
#include <vector>

#include "core/object.h"
#include "core/scene2d/sprite_ref.h"
#include "core/sequence.h"
#include "levels/scene_reference.h"

namespace pel {

class LevelNodeInfo;
class LevelNodeTransitionFXData;
class LockNode;
class SpriteRenderer;

class LevelNode : public Component {
public:
    // ---- set on the scene object
    std::string id;  // unique on the map; the key in the save file and the thumbnail's name
    float version = 0;
    SceneReference scene;
    std::vector<Ref<LevelNode>> additionalAdjacentLevels;  // one-way extra neighbours
    std::vector<Ref<LockNode>> adjacentLocks;              // locks this level reaches further levels through
    SpriteRef spriteInaccessible, spriteAccessible, spriteCompleted, spritePerfected;
    SpriteRef spriteInaccessibleNoCollectible, spriteAccessibleNoCollectible, spriteCompletedNoCollectible;
    Ref<GameObject> collectible;  // the Atom marker drawn on the node
    bool containsNoCollectible = false;
    int worldMapScene = 1;     // build index of the world map
    int levelCommonScene = 2;  // build index of the scene shared by all levels

    // ---- progress
    bool accessibilityTransitionPlayed = false;  // saved: the reveal has been shown
    bool isAccessible = false;                   // computed by LevelAccessibility
    bool isCompleted = false;                    // saved
    bool isCollectibleCollected = false;         // saved
    int hintsUsed = 0;                           // saved: hints asked for in the level
    bool isCompletedTransition = false;          // a completion reveal is pending
    bool isCollectibleCollectedTransition = false;  // an Atom reveal is pending
    // The level's scene is not in the content: the node cannot be played and is shown as unavailable.
    bool isSceneMissing = false;

    // ---- taken at creation
    Ref<SpriteRenderer> rend;
    std::string levelName;
    Vec2i pos;
    Ref<LevelNodeTransitionFXData> transitionFXData;
    Ref<LevelNodeInfo> levelNodeInfo;

    // Some node's reveal is running; no node refreshes its look meanwhile.
    static bool isTransitionPlaying;
    // Game time at which the latest reveal started, or the latest node started.
    static double transitionStartTime;
    // A reveal still running this long after it started is finished at once.
    static constexpr double kTransitionTimeOut = 6.1;
    static constexpr double kRevealStepSeconds = 0.9;

    // Shows the sprite and Atom marker for the present state, or starts the pending reveal.
    void UpdateVisuals();
    // The timed reveal, and the same changes applied at once.
    Sequence LevelTransitionFX();
    void LevelTransitionFXImmediate();
    // Leaves the map for this node's level.
    void StartLevel();
    Sequence LoadScenes();

    bool HasCollectible() const { return !containsNoCollectible; }
    // The sprite now shown by the node's renderer (empty without one).
    SpriteRef shownSprite() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // The node whose timed reveal raised isTransitionPlaying, while it is raised by a reveal.
    static const LevelNode* revealOwner_;
    void ShowSprite(const SpriteRef& s);
    void ShowCollectible(bool on);
    void SpawnCompletedFX(Vec3 at) const;
    void SpawnCollectibleFX(Vec3 at) const;
    // Locks whose requirement the Atom count has just reached exactly; the last one is the one shown opening.
    LockNode* OpenLocksReachedExactly();
    std::vector<Ref<LevelNode>> Adjacent() const;
    void AppendLevelsBehindOpenedLock(LockNode* lock, std::vector<Ref<LevelNode>>& adjacent) const;
    void SaveProgress() const;

    // The reveal's steps, waiting between them when timed.
    Sequence Reveal(bool timed);
    bool revealRunning_ = false;  // this node's own timed reveal
};

}  // namespace pel
