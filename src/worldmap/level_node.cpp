#include "worldmap/level_node.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene_builder.h"
#include "grid/utils.h"
#include "levels/level_manager.h"
#include "levels/level_robot_check.h"
#include "progress/save_levels.h"
#include "worldmap/level_accessibility.h"
#include "worldmap/level_node_info.h"
#include "worldmap/level_node_transition_fx_data.h"
#include "worldmap/lock_node.h"
#include "worldmap/map_sounds.h"
#include "worldmap/world_map.h"
#include "worldmap/world_map_selector.h"

namespace pel {

// Shared by all nodes because a reveal shows looks that do not match the flags yet: a node already
// marked completed is first painted as merely accessible, and a normal refresh would skip straight
// to the end.
bool LevelNode::isTransitionPlaying = false;
double LevelNode::transitionStartTime = 0;

PEL_REGISTER_COMPONENT(LevelNode) {
    type.Field("id", &LevelNode::id);
    type.Field("version", &LevelNode::version);
    // Read without the usual check that the scene exists: one missing level must not take the whole map
    // down with it. The node shows itself as unavailable instead (OnCreate).
    {
        FieldInfo f;
        f.name = "scene";
        f.parse = [](void* obj, const DataValue& v, LoadContext& ctx) {
            return ParseSceneReference(static_cast<LevelNode*>(obj)->scene, v, ctx, false);
        };
        f.dump = [](const void* obj) { return FieldCodec<SceneReference>::Dump(static_cast<const LevelNode*>(obj)->scene); };
        f.copy = [](void* dst, const void* src, const CloneMap&) {
            static_cast<LevelNode*>(dst)->scene = static_cast<const LevelNode*>(src)->scene;
        };
        type.info().fields.push_back(std::move(f));
    }
    type.Field("additionalAdjacentLevels", &LevelNode::additionalAdjacentLevels);
    type.Field("adjacentLocks", &LevelNode::adjacentLocks);
    type.Field("spriteInaccessible", &LevelNode::spriteInaccessible);
    type.Field("spriteAccessible", &LevelNode::spriteAccessible);
    type.Field("spriteCompleted", &LevelNode::spriteCompleted);
    type.Field("spritePerfected", &LevelNode::spritePerfected);
    type.Field("spriteInaccessibleNoCollectible", &LevelNode::spriteInaccessibleNoCollectible);
    type.Field("spriteAccessibleNoCollectible", &LevelNode::spriteAccessibleNoCollectible);
    type.Field("spriteCompletedNoCollectible", &LevelNode::spriteCompletedNoCollectible);
    type.Field("collectible", &LevelNode::collectible);
    type.Field("containsNoCollectible", &LevelNode::containsNoCollectible);
    type.Field("worldMapScene", &LevelNode::worldMapScene);
    type.Field("levelCommonScene", &LevelNode::levelCommonScene);
    // Progress is authored too, so that a map can be laid out in a given state for tests and tools.
    type.Field("accessibilityTransitionPlayed", &LevelNode::accessibilityTransitionPlayed);
    type.Field("isCompleted", &LevelNode::isCompleted);
    type.Field("hintsUsed", &LevelNode::hintsUsed);
    type.Field("isCollectibleCollected", &LevelNode::isCollectibleCollected);
    type.Field("isCompletedTransition", &LevelNode::isCompletedTransition);
    type.Field("isCollectibleCollectedTransition", &LevelNode::isCollectibleCollectedTransition);
    type.State("isAccessible", [](const LevelNode& n) { return n.isAccessible; });
    type.State("levelName", [](const LevelNode& n) { return n.levelName; });
    type.State("pos", [](const LevelNode& n) { return Json::array({n.pos.x, n.pos.y}); });
    type.State("sprite", [](const LevelNode& n) { return n.shownSprite().name; });
    type.State("isTransitionPlaying", [](const LevelNode&) { return LevelNode::isTransitionPlaying; });
    type.State("isSceneMissing", [](const LevelNode& n) { return n.isSceneMissing; });
}

const LevelNode* LevelNode::revealOwner_ = nullptr;

void LevelNode::OnCreate() {
    levelName = gameObject()->name();
    pos = Utils::SnapToGridInt(position(), 2);
    rend = GetComponent<SpriteRenderer>();
    transitionFXData = gameObject()->GetComponentInParent<LevelNodeTransitionFXData>();
    levelNodeInfo = gameObject()->root()->GetComponent<LevelNodeInfo>();
    isSceneMissing = !SceneExists(scene);
    if (isSceneMissing) {
        const Scene* map = gameObject()->scene();
        Log::Warning((map ? map->path() + ": " : std::string()) + "level '" + levelName + "' (id '" + id + "') " +
                     (scene.scenePath.empty() ? std::string("names no scene")
                                              : "names the scene '" + scene.scenePath + "', which does not exist") +
                     "; it is shown as unavailable and the rest of the map plays on");
    }
    // From here on the three plain looks are always the right ones for this node.
    if (containsNoCollectible) {
        spriteInaccessible = spriteInaccessibleNoCollectible;
        spriteAccessible = spriteAccessibleNoCollectible;
        spriteCompleted = spriteCompletedNoCollectible;
    }
}

void LevelNode::OnStart() {
    UpdateVisuals();
    if (WorldMap::instance) WorldMap::instance->Add(this);
    // The shared clock starts again with every node that starts and with every reveal.
    transitionStartTime = Time::time();
}

void LevelNode::OnUpdate() {
    if (!isTransitionPlaying) {
        UpdateVisuals();
        return;
    }
    if (Time::time() > transitionStartTime + kTransitionTimeOut) {
        Log::Warning("Level node transitions effects did not finish playing!");
        isTransitionPlaying = false;
        revealOwner_ = nullptr;
        LevelTransitionFXImmediate();
    }
}

// The flag that holds every node's refresh belongs to the node whose reveal raised it. Leaving the map
// in the middle of a reveal ends the reveal with its node, and the flag goes with them: left standing,
// it would hold the next visit's map still until the time-out.
void LevelNode::OnDestroy() {
    if (revealOwner_ != this) return;
    revealOwner_ = nullptr;
    isTransitionPlaying = false;
}

SpriteRef LevelNode::shownSprite() const { return rend ? rend->sprite : SpriteRef{}; }

void LevelNode::ShowSprite(const SpriteRef& s) {
    if (rend) rend->sprite = s;
}

void LevelNode::ShowCollectible(bool on) {
    if (collectible) collectible->SetActive(on);
}

// Picks the look by the highest progress reached: collected, then completed, then accessible. An
// accessible node whose reveal has not played still looks inaccessible, so the reveal has
// something to change.
void LevelNode::UpdateVisuals() {
    if (isCollectibleCollected)
        ShowSprite(spritePerfected);
    else if (isCompleted)
        ShowSprite(spriteCompleted);
    else if (isAccessible && accessibilityTransitionPlayed)
        ShowSprite(spriteAccessible);
    else
        ShowSprite(spriteInaccessible);

    if (isCompletedTransition || isCollectibleCollectedTransition) {
        // A second refresh while this node's reveal runs (a load during it) must not start it twice.
        if (revealRunning_) return;
        // The time limit is measured from the start of this reveal.
        transitionStartTime = Time::time();
        StartSequence(LevelTransitionFX());
        return;
    }
    // Reached only with no reveal pending, since Reveal switches the collectible on and off
    // itself.
    ShowCollectible(isAccessible && HasCollectible() && !isCollectibleCollected);
}

void LevelNode::SpawnCompletedFX(Vec3 at) const {
    // Without effect data on a parent, or with an empty template, the reveal goes on without this
    // effect.
    if (transitionFXData && !transitionFXData->completedFX.empty()) Instantiate(transitionFXData->completedFX, at);
}

void LevelNode::SpawnCollectibleFX(Vec3 at) const {
    if (transitionFXData && !transitionFXData->collectibleFX.empty()) Instantiate(transitionFXData->collectibleFX, at);
}

// Compares with equality and not with >=, so only a lock whose threshold is met by the present
// count is treated as newly opened. A lock needing 5 Atoms matches at 5 and no longer at 6.
// Returns null when no lock matches.
LockNode* LevelNode::OpenLocksReachedExactly() {
    if (!levelNodeInfo) {
        Log::Info("nullia pukkaa!");
        return nullptr;
    }
    const int atoms = levelNodeInfo->GetCollectedAtoms();
    LockNode* opened = nullptr;
    for (const auto& lock : levelNodeInfo->GetLockNodes())
        if (lock && lock->atomRequirement == atoms) {
            lock->isOpen = true;
            // The lock already counts as open but keeps its closed look until Reveal has shown the
            // Atom being taken.
            lock->showAsLocked = true;
            opened = lock.get();
        }
    return opened;
}

std::vector<Ref<LevelNode>> LevelNode::Adjacent() const {
    // The accessibility component is looked up on the object that holds the node registry. Without
    // it the list is empty and a reveal affects no neighbours.
    LevelAccessibility* acc = levelNodeInfo ? levelNodeInfo->GetComponent<LevelAccessibility>() : nullptr;
    return acc ? acc->GetAdjacentLevelNodes(*this) : std::vector<Ref<LevelNode>>{};
}

void LevelNode::AppendLevelsBehindOpenedLock(LockNode* lock, std::vector<Ref<LevelNode>>& adjacent) const {
    // The far side is revealed only when the near side (one of the lock's levels) is already won.
    bool anyCompleted = false;
    for (const auto& l : lock->adjacentLevels) anyCompleted = anyCompleted || (l && l->isCompleted);
    if (!anyCompleted) return;
    // If a lock lists A, B and C and only A is completed, B and C are added to the reveal.
    for (const auto& l : lock->adjacentLevels)
        if (l && !l->isCompleted) adjacent.push_back(l);
}

void LevelNode::SaveProgress() const {
    GameObject* root = gameObject()->root();
    // Saving relies on a SaveLevels component on the root object; without one the call does
    // nothing.
    if (SaveLevels* save = root->GetComponent<SaveLevels>()) save->Save();
}

Sequence LevelNode::LevelTransitionFX() { return Reveal(true); }

// A reveal that timed out is finished at once: the same steps without the waits and the neighbours'
// sounds. It runs to its end inside this call.
void LevelNode::LevelTransitionFXImmediate() { StartSequence(Reveal(false)); }

Sequence LevelNode::Reveal(bool timed) {
    if (timed) {
        revealRunning_ = true;
        isTransitionPlaying = true;
        revealOwner_ = this;
    }
    bool isSaveNeeded = false;
    Ref<LockNode> openedLock;
    if (isCollectibleCollectedTransition) openedLock = OpenLocksReachedExactly();

    std::vector<Ref<LevelNode>> adjacent = Adjacent();
    for (const auto& n : adjacent)
        if (n && !n->isCompleted && !n->accessibilityTransitionPlayed) n->ShowSprite(n->spriteInaccessible);

    if (isCompletedTransition) {
        ShowSprite(spriteAccessible);
        if (HasCollectible()) ShowCollectible(true);
        if (timed) co_await WaitSeconds(kRevealStepSeconds);
        SpawnCompletedFX(position());
        PlayMapSound("blockLift");
        ShowSprite(spriteCompleted);
        isCompletedTransition = false;
    }
    if (isCollectibleCollectedTransition) {
        if (HasCollectible()) ShowCollectible(true);
        ShowSprite(spriteCompleted);
        if (timed) co_await WaitSeconds(kRevealStepSeconds);
        SpawnCollectibleFX(position());
        PlayMapSound("collectibleTake");
        ShowSprite(spritePerfected);
        ShowCollectible(false);
        isCollectibleCollectedTransition = false;
        if (openedLock) {
            openedLock->showAsLocked = false;
            SpawnCompletedFX(openedLock->position());
            AppendLevelsBehindOpenedLock(openedLock.get(), adjacent);
        }
    }
    for (const auto& n : adjacent) {
        // A level whose scene is missing cannot be played, so it is not lit up as playable either.
        if (!n || n->isCompleted || n->accessibilityTransitionPlayed || n->isSceneMissing) continue;
        if (timed) {
            co_await WaitSeconds(kRevealStepSeconds);
            // A reveal that overran has been finished at once meanwhile: this one stays quiet.
            if (!n || n->accessibilityTransitionPlayed) continue;
        }
        SpawnCompletedFX(n->position());
        if (timed) PlayMapSound("blockPush");
        n->ShowSprite(n->spriteAccessible);
        n->accessibilityTransitionPlayed = true;
        n->isAccessible = true;
        isSaveNeeded = true;
    }
    if (isSaveNeeded) SaveProgress();
    if (!timed) {
        isTransitionPlaying = false;
        co_return;
    }
    // A reveal that overran has lost the flag to the time-out; a later reveal may hold it by now.
    if (revealOwner_ == this) {
        isTransitionPlaying = false;
        revealOwner_ = nullptr;
    }
    revealRunning_ = false;
    co_await NextFrame();
}

// Leaving the map cuts off reveals that have not played. Accessible nodes are therefore marked as
// revealed and saved first, so they look open on the next visit.
void LevelNode::StartLevel() {
    bool changed = false;
    if (WorldMap::instance)
        for (const auto& n : WorldMap::instance->GetLevelNodes())
            if (n && n->isAccessible && !n->accessibilityTransitionPlayed) {
                n->accessibilityTransitionPlayed = true;
                changed = true;
            }
    if (changed) {
        Log::Info("saving due to unfinished transitions");
        SaveProgress();
    }
    StartSequence(LoadScenes());
}

Sequence LevelNode::LoadScenes() {
    co_await WaitSeconds(0.5);
    Engine& e = Engine::Get();
    auto common = e.LoadSceneAsync(levelCommonScene);
    co_await common;
    GameObject* managerObject = e.FindWithTag("LevelManager");
    LevelManager* manager = managerObject ? managerObject->GetComponent<LevelManager>() : nullptr;
    if (manager) {
        manager->SetCurrentLevel(scene, id);
        manager->currentLevelName = gameObject()->name();
    } else {
        Log::Error("Level '" + id + "': the level-common scene (build index " + std::to_string(levelCommonScene) +
                   ") has no object tagged \"LevelManager\"");
    }
    auto level = e.LoadSceneAsync(scene.scenePath);
    co_await level;
    std::optional<std::string> robots;
    if (!level->failed && !common->failed) robots = LevelRobotProblem(scene.scenePath);
    if (level->failed || common->failed || robots) {
        // Stay on the map rather than strand the player in an empty scene.
        Log::Error("Level '" + id + "' cannot be started: " +
                   (robots ? *robots : "scene '" + scene.scenePath + "' did not load"));
        // A scene that failed still joined the loaded scenes, empty.
        e.UnloadSceneAsync(scene.scenePath);
        e.UnloadSceneAsync(levelCommonScene);
        WorldMapSelector::CancelStart();
        co_return;
    }
    e.SetActiveScene(e.GetSceneByPath(scene.scenePath));
    co_await e.UnloadSceneAsync(worldMapScene);
}

}  // namespace pel
