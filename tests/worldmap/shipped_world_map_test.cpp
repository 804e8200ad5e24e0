// The game's own world map: every level on it and reachable, previews up to date, and a whole road from
// a first boot through the first level to the map, the save file and the next boot.
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/input/input_system.h"
#include "core/render/pixel_art_sheet.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/animation_controller.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene_builder.h"
#include "core/scene2d/text_label.h"
#include "core/storage.h"
#include "core/ui/rect_transform.h"
#include "grid/utils.h"
#include "levels/game_manager.h"
#include "levels/level_manager.h"
#include "levels/level_start_position.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_page.h"
#include "progress/save_levels.h"
#include "support/test_world.h"
#include "worldmap/level_thumbnail_aligner.h"
#include "worldmap/level_accessibility.h"
#include "worldmap/level_node_transition_fx_data.h"
#include "worldmap/level_thumbnail_setter.h"
#include "worldmap/level_node_info.h"
#include "worldmap/lock_node.h"
#include "worldmap/thumbnail_painter.h"
#include "worldmap/world_map.h"
#include "worldmap/world_map_selector.h"

namespace pel {
namespace {

// These values are static and outlive the scenes and the engine of a single test, so what one test
// leaves behind would reach the next. The boot test also uses this in the middle of its run to
// imitate a newly started program.
void ResetStatics() {
    SaveLevels::ForgetLatestSave();
    LevelNode::isTransitionPlaying = false;
    WorldMapSelector::isStarting = false;
    LevelManager::isLevelChanging = false;
}

bool Loaded(Engine& e, const char* path) { return e.GetSceneByPath(path) != nullptr; }

// A first boot goes straight into the start level; a few frames later it is playing.
::testing::AssertionResult BootIntoTheFirstLevel(test::TestWorld& world) {
    Engine& e = world.engine();
    if (!e.LoadSceneNow("scenes/boot")) return ::testing::AssertionFailure() << "the boot scene does not load";
    if (!world.StepUntil([&] { return Loaded(e, "levels/01-walk"); }, 30))
        return ::testing::AssertionFailure() << "the first boot does not go into 01-walk";
    world.Step(3);
    return ::testing::AssertionSuccess();
}

// The level is won (with its Atom when asked) and left; the world map is back once the level-common
// scene has gone, and settled once its node transition has played (`settle`).
::testing::AssertionResult WinBackToTheMap(test::TestWorld& world, bool atom, bool settle) {
    Engine& e = world.engine();
    e.FindWithTag("LevelManager")->GetComponent<LevelManager>()->ReturnToWorldMap(true, atom);
    if (!world.StepUntil([&] { return !Loaded(e, "scenes/level-common"); }, 300))
        return ::testing::AssertionFailure() << "the level-common scene is not unloaded";
    if (settle && !world.StepUntil([] { return !LevelNode::isTransitionPlaying; }, 400))
        return ::testing::AssertionFailure() << "the map's node transition does not end";
    return ::testing::AssertionSuccess();
}

class ShippedWorldMap : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the input system exists before
    // the world and outlives it.
    InputSystem input;
    test::TestWorld world{true};
    LevelNodeInfo* info = nullptr;

    void SetUp() override {
        ResetStatics();
        const auto& order = Assets::Get().buildOrder();
        // The tests rely on the build order: the boot scene first, the world map second, the
        // common level scene third, and the levels after them. The check keeps order[1] here and
        // the begin() + 3 below within range. A failed ASSERT in SetUp() also keeps the test body
        // from running.
        ASSERT_GE(order.size(), 3u);
        ASSERT_NE(world.engine().LoadSceneNow(order[1]), nullptr);
        world.Step();
        GameObject* root = world.engine().FindWithTag("LevelNodes");
        ASSERT_NE(root, nullptr);
        // Points into the loaded map scene, so it is good only as long as that scene stays loaded.
        info = root->GetComponent<LevelNodeInfo>();
        ASSERT_NE(info, nullptr);
    }
    void TearDown() override { ResetStatics(); }
};

TEST_F(ShippedWorldMap, EveryLevelHasOneNodeAndTheStartLevelIsOpen) {
    const auto& order = Assets::Get().buildOrder();
    // The first three entries are not levels, so the set starts behind them.
    std::set<std::string> levels(order.begin() + 3, order.end());
    std::set<std::string> ids, scenes;
    for (auto& n : info->GetLevelNodes()) {
        SCOPED_TRACE(n->gameObject()->name());
        EXPECT_FALSE(n->id.empty());
        // insert() reports false in second when the value was already there, so a duplicate is
        // named at the node that repeats it.
        EXPECT_TRUE(ids.insert(n->id).second) << "the id " << n->id << " is used twice";
        EXPECT_TRUE(levels.count(n->scene.scenePath)) << n->scene.scenePath << " is not in project.json";
        EXPECT_TRUE(scenes.insert(n->scene.scenePath).second) << "two nodes open " << n->scene.scenePath;
        EXPECT_TRUE(Assets::Get().FileExists(n->scene.scenePath + ".scene"));
        // These are positions in the build order, the same 1 and 2 that SetUp() counts on;
        // reordering the scenes means changing the nodes too.
        EXPECT_EQ(n->worldMapScene, 1);
        EXPECT_EQ(n->levelCommonScene, 2);
    }
    // The checks in the loop catch nodes that lead to no listed level; this comparison catches the
    // opposite, a listed level that no node opens.
    EXPECT_EQ(scenes, levels) << "every level has a node";

    // The boot's first level is a starting node of the map.
    ASSERT_NE(world.engine().LoadSceneNow(order[0]), nullptr);
    auto* gm = world.engine().FindObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    // The game manager holds the start level twice, as an id and as a scene, and a first boot uses
    // it without asking the map. Both have to name the same node, or the boot would play one level
    // while the map marks another.
    LevelNode* start = info->GetLevelNodeById(gm->startLevelId);
    ASSERT_NE(start, nullptr) << "startLevelId names no node";
    EXPECT_EQ(start->scene, gm->startLevel);
    auto* acc = info->GetComponent<LevelAccessibility>();
    ASSERT_NE(acc, nullptr);
    EXPECT_NE(std::find(acc->initiallyAccessible.begin(), acc->initiallyAccessible.end(), Ref<LevelNode>(start)),
              acc->initiallyAccessible.end());
    // The selector starts on it on a first visit.
    auto* selector = WorldMap::instance->gameObject();
    // The selector's position is brought to the two-unit grid before the comparison, as the node's
    // pos is a whole grid position.
    EXPECT_EQ(Utils::SnapToGridInt(selector->position(), 2), start->pos);
}

TEST_F(ShippedWorldMap, PlayingEverythingReachableReachesEveryLevelAndLock) {
    // Win every level that can be played, with its Atom, until nothing new opens.
    for (int round = 0; round < 100; ++round) {
        bool changed = false;
        for (auto& n : info->GetLevelNodes())
            if (n->isAccessible && !n->isCompleted) {
                n->isCompleted = true;
                // A level without an Atom must not count as collected, or a lock could seem to
                // open with more Atoms than the map holds.
                n->isCollectibleCollected = n->HasCollectible();
                changed = true;
            }
        info->UpdateAccessibilityAndVisuals();
        if (!changed) break;
    }
    for (auto& n : info->GetLevelNodes()) EXPECT_TRUE(n->isCompleted) << n->id << " can never be reached";
    // A lock that is still shut now asks for more Atoms than all the reachable levels together can
    // give.
    for (auto& l : info->GetLockNodes()) EXPECT_TRUE(l->isOpen) << l->gameObject()->name() << " never opens";
    EXPECT_FLOAT_EQ(info->GetCompletion(), 1.f);
}

TEST_F(ShippedWorldMap, NodesStandApartAndRevealFewEnoughNeighboursToFinishInTime) {
    // Levels and locks go into the same map, so a lock placed on a level is found as well as two
    // levels on one cell. emplace() leaves the first entry in place and reports false for the
    // second.
    std::map<std::pair<int, int>, std::string> cells;
    for (auto& n : info->GetLevelNodes())
        EXPECT_TRUE(cells.emplace(std::pair{n->pos.x, n->pos.y}, n->id).second) << n->id << " shares a cell";
    for (auto& l : info->GetLockNodes())
        EXPECT_TRUE(cells.emplace(std::pair{l->pos.x, l->pos.y}, l->gameObject()->name()).second)
            << l->gameObject()->name() << " shares a cell";
    // The worst case for the reveal: with every lock open, a level has as many neighbours as it
    // can ever get.
    for (auto& l : info->GetLockNodes()) l->isOpen = true;
    auto* acc = info->GetComponent<LevelAccessibility>();
    for (auto& n : info->GetLevelNodes()) {
        // A set, because one neighbour can turn up both on the grid and through a lock. The centre
        // is left out below, since an open lock lists it among its own levels.
        std::set<LevelNode*> around;
        for (auto& a : acc->GetAdjacentLevelNodes(*n))
            if (a.get() != n.get()) around.insert(a.get());
        // Two own reveals and four neighbours take 5.4 s, within the 6.1 s the reveal may run.
        EXPECT_LE(around.size(), 4u) << n->id;
    }
}

TEST_F(ShippedWorldMap, EveryLevelHasAnUpToDatePreview) {
    std::vector<WorldMapLevel> levels;
    std::string error;
    ASSERT_TRUE(ReadWorldMapLevels(levels, error)) << error;
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(levels.empty());
    // Without this, Load() could hand back a picture kept from earlier instead of the one in the
    // shipped file.
    LevelThumbnails::ClearCache();
    for (const WorldMapLevel& level : levels) {
        SCOPED_TRACE(level.id);
        auto shipped = LevelThumbnails::Load(level.id);
        ASSERT_NE(shipped, nullptr) << "no LevelThumbnails/" << level.id << ".png: run pellimor --paint-thumbnails";
        // The preview is painted anew from the level as it is now and compared as a whole picture,
        // so a change to a level or to the painter both make the shipped file stale. The
        // comparison is an EXPECT, so one run lists every stale preview.
        const ThumbnailImage fresh = PaintLevelThumbnail(level, error);
        ASSERT_FALSE(fresh.empty()) << error;
        EXPECT_EQ(*shipped, fresh) << "the preview is stale: run pellimor --paint-thumbnails";
    }
}

TEST_F(ShippedWorldMap, EverySpriteAndAnimationItNamesExists) {
    SpriteLibrary sprites;
    ASSERT_EQ(sprites.LoadFolder(Assets::Get().FullPath("sprites")), 0);
    // Previews are pictures of their own (checked below), not frames of a sheet.
    auto check = [&](const SpriteRef& s, const std::string& where) {
        // rfind() with position 0 matches only at the very start, so this is a prefix test: names
        // inside the thumbnail folder are skipped. An empty reference is allowed and means that no
        // sprite is set.
        if (!s.empty() && s.name.rfind(std::string(LevelThumbnails::kFolder) + "/", 0) != 0) {
            EXPECT_NE(sprites.Find(s.name), nullptr) << where << ": no sprite " << s.name;
        }
    };
    auto checkObject = [&](GameObject* o) {
        for (auto* r : o->GetComponentsInChildren<SpriteRenderer>(true)) check(r->sprite, r->gameObject()->name());
        for (auto* a : o->GetComponentsInChildren<AnimationController>(true)) {
            // Inside a lambda a failed ASSERT leaves only the lambda; the remaining objects are
            // still checked.
            ASSERT_NE(a->animations, nullptr) << a->gameObject()->name();
            EXPECT_NE(a->animations->Find(a->defaultState), nullptr) << a->gameObject()->name();
            for (auto& state : a->animations->states)
                for (auto& f : state.frames) check(f, a->gameObject()->name() + " / " + state.name);
        }
    };
    for (auto& o : world.engine().GetSceneAt(0)->objects()) checkObject(o.get());
    // The renderers above show only the look a node has at the moment. The sprites for its other
    // states sit in fields, which are listed here by hand, so a new sprite field has to be added
    // to this list to be checked.
    for (auto& n : info->GetLevelNodes())
        for (const SpriteRef* s : {&n->spriteInaccessible, &n->spriteAccessible, &n->spriteCompleted, &n->spritePerfected,
                                   &n->spriteInaccessibleNoCollectible, &n->spriteAccessibleNoCollectible,
                                   &n->spriteCompletedNoCollectible})
            check(*s, n->id);
    for (auto& l : info->GetLockNodes()) {
        check(l->spriteLocked, l->gameObject()->name());
        check(l->spriteOpen, l->gameObject()->name());
    }
    if (auto* setter = world.engine().FindObjectOfType<LevelThumbnailSetter>()) check(setter->defaultSprite, "preview");
    // The selector's looks.
    auto* selector = WorldMap::instance->gameObject()->GetComponentInChildren<AnimationController>(true);
    ASSERT_NE(selector, nullptr);
    EXPECT_NE(selector->animations->Find("Selector"), nullptr);
    EXPECT_NE(selector->animations->Find("Selector Red"), nullptr);
    // The reveal effects, which also have to go away by themselves.
    auto* fx = info->GetComponent<LevelNodeTransitionFXData>();
    ASSERT_NE(fx, nullptr);
    for (const TemplateRef* t : {&fx->completedFX, &fx->collectibleFX}) {
        SCOPED_TRACE(t->path);
        // The Ref turns false once its object is destroyed, so the same variable first proves that
        // the effect appeared and, after 60 steps, that it removed itself.
        Ref<GameObject> spawned = Instantiate(*t, {0, 0, 0});
        ASSERT_TRUE(spawned);
        checkObject(spawned.get());
        world.Step(60);
        EXPECT_FALSE(spawned) << "an effect stays behind";
    }
}

// The main road through the four areas, in the order it is played: a fresh map opens only the first, and
// each win opens the next one (through its lock where a lock stands between them, given the Atoms). Side
// paths branch off it.
const char* const kRoad[] = {"01-walk",  "02-climb", "03-lift",  "12-floating-stair", "14-three-steps",
                             "04-beams", "05-panels", "06-gates", "07-locks",          "08-pistons",
                             "09-teleporters", "10-duplicator", "26-clone-stair", "27-clone-door", "40-observatory"};

TEST_F(ShippedWorldMap, EachWinOnTheRoadOpensTheNextLevel) {
    for (auto& n : info->GetLevelNodes())
        EXPECT_EQ(n->isAccessible, n->id == kRoad[0]) << n->id << " on a fresh map";
    for (size_t i = 0; i < std::size(kRoad); ++i) {
        SCOPED_TRACE(kRoad[i]);
        LevelNode* node = info->GetLevelNodeById(kRoad[i]);
        ASSERT_NE(node, nullptr) << "the level has no node";
        EXPECT_TRUE(Assets::Get().FileExists(node->scene.scenePath + ".scene"));
        EXPECT_TRUE(node->HasCollectible()) << "every level on the road holds an Atom";
        EXPECT_TRUE(node->isAccessible) << "not opened by the level before it";
        LevelNode* next = i + 1 < std::size(kRoad) ? info->GetLevelNodeById(kRoad[i + 1]) : nullptr;
        if (next) {
            EXPECT_FALSE(next->isAccessible) << kRoad[i + 1] << " is open before its way is won";
        }
        node->isCompleted = true;
        node->isCollectibleCollected = true;
        info->UpdateAccessibilityAndVisuals();
        if (next) {
            EXPECT_TRUE(next->isAccessible) << kRoad[i + 1] << " stays shut after the win";
        }
    }
}

// Each lock on the road stays shut until enough Atoms are collected, wherever they came from, and then
// passes the road on to the level behind it.
TEST_F(ShippedWorldMap, EachLockOpensTheRoadOnceEnoughAtomsAreCollected) {
    struct Case {
        const char* lock;
        int atoms;
        const char* before;  // the last level short of the lock
        const char* behind;  // the first level past it
    };
    const Case cases[] = {{"Meadow Gate", 3, "14-three-steps", "04-beams"},
                          {"Quarry Gate", 9, "07-locks", "08-pistons"},
                          {"Harbour Gate", 11, "09-teleporters", "10-duplicator"},
                          {"Star Gate", 14, "27-clone-door", "40-observatory"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lock);
        info->ResetNodeStates();
        LockNode* lock = nullptr;
        for (auto& l : info->GetLockNodes())
            if (l->gameObject()->name() == c.lock) lock = l.get();
        ASSERT_NE(lock, nullptr) << "no such lock on the map";
        EXPECT_EQ(lock->atomRequirement, c.atoms);
        // Every level up to the lock won, but none of their Atoms taken.
        for (const char* id : kRoad) {
            info->GetLevelNodeById(id)->isCompleted = true;
            if (std::string(id) == c.before) break;
        }
        LevelNode* behind = info->GetLevelNodeById(c.behind);
        ASSERT_NE(behind, nullptr);
        for (int atoms = 0; atoms <= c.atoms; ++atoms) {
            SCOPED_TRACE(std::to_string(atoms) + " Atoms");
            int taken = 0;
            for (const char* id : kRoad) {
                LevelNode* n = info->GetLevelNodeById(id);
                n->isCollectibleCollected = n->isCompleted && taken < atoms;
                taken += n->isCollectibleCollected;
            }
            ASSERT_EQ(taken, atoms) << "not enough Atoms before the lock to open it";
            info->UpdateAccessibilityAndVisuals();
            EXPECT_EQ(info->GetCollectedAtoms(), atoms);
            EXPECT_EQ(lock->isOpen, atoms >= c.atoms);
            EXPECT_EQ(behind->isAccessible, atoms >= c.atoms);
        }
    }
}

// Returns the keys in the order the object stores them. The expected lists are not alphabetical,
// so the comparisons below also fix the order in which the save file is written.
std::vector<std::string> Keys(const Json& o) {
    std::vector<std::string> k;
    for (auto& [key, v] : o.items()) k.push_back(key);
    return k;
}

TEST(ShippedGame, FromAFirstBootThroughTheFirstLevelToTheMapAndBack) {
    ResetStatics();
    InputSystem input;
    test::TestWorld world(true);
    Engine& e = world.engine();

    // A first boot goes straight into the start level.
    ASSERT_TRUE(BootIntoTheFirstLevel(world));
    auto* lm = e.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    EXPECT_EQ(lm->GetId(), std::optional<std::string>("01-walk"));
    EXPECT_FALSE(SaveLevels::SaveFileExists());

    // Winning it returns to the map, which marks and saves the node.
    ASSERT_TRUE(WinBackToTheMap(world, false, false));
    std::string text, error;
    ASSERT_TRUE(Storage::ReadAllText(SaveLevels::GetSavePath(1), text));
    Json save;
    ASSERT_TRUE(ParseJson(text, save, error)) << error;
    EXPECT_EQ(Keys(save), (std::vector<std::string>{"saveTime", "worldMapSelectorPosition", "levels"}));
    EXPECT_TRUE(save["saveTime"].is_string());
    EXPECT_EQ(save["worldMapSelectorPosition"], Json::parse(R"({"x": 0.0, "y": 0.0, "z": 0.0})"));
    // The won level, and the neighbours its completion revealed (not completed).
    const Json* won = nullptr;
    for (const Json& l : save["levels"]) {
        if (l["id"] == "01-walk") won = &l;
        else EXPECT_EQ(l["isCompleted"], false) << l.dump();
    }
    ASSERT_NE(won, nullptr) << save.dump();
    const Json& level = *won;
    EXPECT_EQ(Keys(level), (std::vector<std::string>{"id", "version", "accessibilityTransitionPlayed", "isCompleted",
                                                     "isCollectibleCollected", "hintsUsed"}));
    EXPECT_EQ(level["id"], "01-walk");
    EXPECT_EQ(level["version"], 1.0);
    EXPECT_EQ(level["accessibilityTransitionPlayed"], true);
    EXPECT_EQ(level["isCompleted"], true);
    EXPECT_EQ(level["isCollectibleCollected"], false);
    EXPECT_FALSE(Storage::Exists(SaveLevels::GetSavePath(2))) << "one save on the way back";

    // The node plays its completion and settles.
    LevelNode* node = e.FindWithTag("LevelNodes")->GetComponent<LevelNodeInfo>()->GetLevelNodeById("01-walk");
    ASSERT_NE(node, nullptr);
    ASSERT_TRUE(world.StepUntil([] { return !LevelNode::isTransitionPlaying; }, 300));
    world.Step(2);
    EXPECT_EQ(node->shownSprite().name, "worldmap/node/completed");
    EXPECT_FALSE(node->isCompletedTransition);

    // The next run: the boot opens the map, with the node as it was left.
    e.UnloadSceneAsync("scenes/world-map");
    e.UnloadSceneAsync("scenes/boot");
    world.Step(2);
    ASSERT_EQ(e.sceneCount(), 0);
    ResetStatics();
    ASSERT_NE(e.LoadSceneNow("scenes/boot"), nullptr);
    world.Step(30);
    ASSERT_TRUE(Loaded(e, "scenes/world-map"));
    EXPECT_FALSE(Loaded(e, "scenes/level-common"));
    node = e.FindWithTag("LevelNodes")->GetComponent<LevelNodeInfo>()->GetLevelNodeById("01-walk");
    EXPECT_TRUE(node->isCompleted);
    EXPECT_FALSE(node->isCompletedTransition) << "no reveal again";
    EXPECT_EQ(e.FindByName("Caption")->GetComponent<TextLabel>()->text.substr(0, 11), "First Steps");

    // And the map starts the level again.
    WorldMap::instance->GetComponent<WorldMapSelector>()->StartSelected(false);
    ASSERT_TRUE(world.StepUntil([&] { return !Loaded(e, "scenes/world-map"); }, 120));
    EXPECT_EQ(e.activeScene()->path(), "levels/01-walk");
    lm = e.FindWithTag("LevelManager")->GetComponent<LevelManager>();
    EXPECT_EQ(lm->GetId(), std::optional<std::string>("01-walk"));
    EXPECT_EQ(lm->GetLevelName(), std::optional<std::string>("First Steps"));
    for (auto& m : Log::History()) EXPECT_NE(m.type, LogType::Error) << m.text;
    ResetStatics();
}

// Winning the level marked as the end of the game brings the world map back with the credits rolling in
// the pause menu; winning any other level leaves the menu shut.
TEST(ShippedGame, WinningTheEndLevelRollsTheCreditsOnTheMap) {
    for (bool endLevel : {false, true}) {
        SCOPED_TRACE(endLevel ? "the end level" : "another level");
        ResetStatics();
        LevelManager::isEndLevelWon = false;
        InputSystem input;
        test::TestWorld world(true);
        Engine& e = world.engine();
        ASSERT_TRUE(BootIntoTheFirstLevel(world));
        auto* start = e.FindObjectOfType<LevelStartPosition>();
        ASSERT_NE(start, nullptr);
        start->isEndLevel = endLevel;
        ASSERT_TRUE(WinBackToTheMap(world, false, true));
        world.Step(30);
        EXPECT_EQ(PauseMenu::GetIsActive(), endLevel);
        GameObject* credits = nullptr;
        for (auto* p : PauseMenu::instance->gameObject()->GetComponentsInChildren<PauseMenuPage>(true))
            if (p->gameObject()->name() == "Credits") credits = p->gameObject();
        ASSERT_NE(credits, nullptr);
        EXPECT_EQ(credits->activeInHierarchy(), endLevel);
        EXPECT_FALSE(LevelManager::isEndLevelWon) << "the credits roll once";
        ResetStatics();
    }
}

// Back from a level won with its Atom: the caption tells the new state of the level under the selector,
// and the preview stays in the map's view, though the level's camera was still loaded for the map's
// first frames.
TEST(ShippedGame, BackFromAWonLevelTheCaptionAndThePreviewShowTheMapAsItIsNow) {
    ResetStatics();
    InputSystem input;
    test::TestWorld world(true);
    Engine& e = world.engine();
    ASSERT_TRUE(BootIntoTheFirstLevel(world));
    ASSERT_TRUE(WinBackToTheMap(world, true, true));
    world.Step(120);

    EXPECT_EQ(e.FindByName("Caption")->GetComponent<TextLabel>()->text, "First Steps\n(completed)");
    Camera* cam = e.FindByName("World Map Camera")->GetComponent<Camera>();
    GameObject* previewObject = e.FindByName("Level Preview");
    const Vec3 preview = previewObject->position();
    const auto* aligner = previewObject->GetComponent<LevelThumbnailAligner>();
    ASSERT_NE(aligner, nullptr);
    ASSERT_TRUE(aligner->followRect);
    const Vec2 anchor = aligner->followRect->screenPosition();
    EXPECT_NEAR(preview.x, cam->ViewportToWorldPoint({1, 0, 0}).x + aligner->offset.x, 0.01)
        << "anchored at the map view's right";
    EXPECT_NEAR(preview.y, cam->ScreenToWorldPoint({anchor.x, anchor.y, 0}).y + aligner->offset.y, 0.01)
        << "and on the map's interface anchor";
    EXPECT_GT(preview.y, cam->ViewportToWorldPoint({0, 0, 0}).y) << "inside the view";
    ResetStatics();
}

}  // namespace
}  // namespace pel
