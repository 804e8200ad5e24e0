// The whole game played once from a fresh save, as a player would go through it: the first boot goes
// into the start level, and from then on the world map is walked node by node, each level played by its
// solution (the plan its shipped scripts are written from, played step by step in this one session), in
// map order: the first level on the map, in the map's own order, that is open and not yet won. A level
// with an Atom is played by its Atom plan while the next lock still wants more Atoms than have been
// collected, so the locks open only with Atoms really taken on the way. The walk ends with the end level
// won and the credits rolling on the map.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/input/input_script.h"
#include "core/log.h"
#include "levels/level_manager.h"
#include "player/movement.h"
#include "player/teleport.h"
#include "progress/save_levels.h"
#include "ui/pause_menu.h"
#include "ui/pause_menu_page.h"
#include "worldmap/level_node.h"
#include "worldmap/level_node_info.h"
#include "worldmap/lock_node.h"
#include "worldmap/world_map.h"
#include "worldmap/world_map_selector.h"
#include "support/game_globals.h"
#include "plan_driver.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

void ResetMapFlags() {
    SaveLevels::ForgetLatestSave();
    LevelNode::isTransitionPlaying = false;
    WorldMapSelector::isStarting = false;
    LevelManager::isEndLevelWon = false;
    ScopedGameGlobals::ResetPlayFlags();
}

fs::path Plans() { return fs::path(PELLIMOR_SOURCE_ASSETS).parent_path() / "tests/content/plans"; }

// The robot is standing still, free to move, and no block is on the move.
bool AtRest(Engine& e) {
    GameObject* p = e.FindWithTag("Player");
    if (!p || !p->activeInHierarchy()) return false;
    Movement* m = p->GetComponent<Movement>();
    Teleport* t = p->GetComponent<Teleport>();
    if (!m || !m->canMove || m->isClimbing || !m->isGrounded || (t && t->isTeleporting)) return false;
    for (int i = 0; i < e.sceneCount(); ++i)
        for (auto& o : e.GetSceneAt(i)->objects())
            if (!o->IsDestroyed() && o->activeInHierarchy())
                if (auto* b = o->GetComponent<MovableBlock>(); b && !b->isCarried && b->isMoving) return false;
    return !LevelManager::isLevelChanging;
}

// Steps until the level has been at rest for three frames in a row; the frame that ends on, or -1.
int64_t StepUntilSettled(GameSession& s, int most) {
    int still = 0;
    for (int i = 0; i < most; ++i) {
        s.StepFrame(1.f / 60.f);
        still = AtRest(s.engine()) ? still + 1 : 0;
        if (still >= 3) return s.framesRun();
    }
    return -1;
}

// The first levels have hand-written scripts and no plan. They are played by their script from the frame
// the level settles, as in a session of the level alone, with the random numbers as they stood then.
struct LevelStart {
    int64_t settled = -1;
    Random random;
};

LevelStart SettleAlone(const std::string& id, const fs::path& data) {
    AppOptions o;
    o.headless = true;
    o.level = "levels/" + id;
    o.assetsDir = PELLIMOR_SOURCE_ASSETS;
    o.dataDir = data.string();
    GameSession alone(o);
    std::string error;
    LevelStart start;
    if (!alone.Start(error)) {
        ADD_FAILURE() << id << ": " << error;
        return start;
    }
    start.settled = StepUntilSettled(alone, 600);
    start.random = alone.engine().random();
    return start;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The ids of the levels the world map names, read from the scene's text.
std::vector<std::string> MapLevelIds() {
    std::ifstream in(fs::path(PELLIMOR_SOURCE_ASSETS) / "scenes/world-map.scene");
    const std::regex idLine(R"re(^\s*id\s*=\s*"([A-Za-z0-9_-]+)")re");
    std::vector<std::string> out;
    std::string line;
    std::smatch m;
    while (std::getline(in, line))
        if (std::regex_search(line, m, idLine)) out.push_back(m[1].str());
    return out;
}

LevelNodeInfo* Nodes(Engine& e) {
    GameObject* root = e.FindWithTag("LevelNodes");
    return root ? root->GetComponent<LevelNodeInfo>() : nullptr;
}

// The lowest Atom count a lock still shut asks for (none when all are open).
std::optional<int> NextLockRequirement(const LevelNodeInfo& nodes) {
    std::optional<int> least;
    for (const Ref<LockNode>& l : nodes.GetLockNodes())
        if (LockNode* lock = l.get(); lock && !lock->isOpen && (!least || lock->atomRequirement < *least))
            least = lock->atomRequirement;
    return least;
}

class WholeMapPlaythrough : public ::testing::Test {
protected:
    ScopedGameGlobals globals;
    TempDir dir{"pellimor-playthrough"};
    std::unique_ptr<GameSession> game;
    std::map<std::string, LevelStart> starts;  // the levels without a plan, when played alone
    int collected = 0;  // Atoms taken so far, as the walk counts them
    std::optional<int> wantedAtoms;  // what the next shut lock asks for, as the map last showed it

    void SetUp() override { ResetMapFlags(); }
    void TearDown() override {
        game.reset();
        ResetMapFlags();
    }
    Engine& E() { return game->engine(); }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) game->StepFrame(1.f / 60.f);
    }
    bool StepUntil(const std::function<bool()>& done, int most) {
        for (int i = 0; i < most; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    bool OnTheMap() {
        return E().GetSceneByPath("scenes/world-map") && !E().GetSceneByPath("scenes/level-common") &&
               !LevelNode::isTransitionPlaying && Nodes(E());
    }

    // Plays the level now loading by its plan (a first level without one by its script) and comes back to
    // the map, which must show it won, with its Atom when it was taken. `id` is a copy: the map's nodes
    // go with the map while the level is played.
    void PlayLevel(std::string id, bool hasAtom) {
        const bool withAtom = hasAtom && wantedAtoms && collected < *wantedAtoms;
        const std::string planName = id + (withAtom ? "-atom" : "-exit") + ".plan";
        SCOPED_TRACE(planName);
        bool won = false, tookAtom = false;
        if (std::ifstream in(Plans() / planName); in) {
            std::string header;
            const std::vector<plan::Step> steps = plan::ReadPlan(in, header);
            plan::Driver driver(*game, false);
            ASSERT_TRUE(driver.Run(steps)) << id << ": " << driver.error();
            won = driver.ended() >= 0;
            tookAtom = driver.collected();
        } else {
            const std::string script = id + (withAtom ? "-atom" : "-exit") + ".input";
            ASSERT_TRUE(starts.count(id) && starts.at(id).settled >= 0) << "no plan and no start for " << id;
            const int64_t settled = StepUntilSettled(*game, 900);
            ASSERT_GE(settled, 0) << id << " never settles after the map started it";
            E().random() = starts.at(id).random;
            auto shifted = std::make_shared<InputScript>();
            std::vector<InputScriptError> errors;
            ASSERT_TRUE(InputScript::Parse(
                ShiftScriptFrames(ReadText(ShippedScripts() / script), settled - starts.at(id).settled), script,
                *shifted, errors))
                << (errors.empty() ? "" : errors.front().ToString());
            game->input().SetScript(shifted);
            StepUntil(
                [&] {
                    if (LevelManager* lm = E().FindObjectOfType<LevelManager>(); lm && lm->isCurrentLevelComplete) {
                        won = true;
                        tookAtom = tookAtom || lm->isCurrentCollictibleCollected;
                    }
                    return won && !E().FindObjectOfType<LevelManager>();
                },
                12000);
        }
        ASSERT_TRUE(won) << id << " was never won by its solution";
        ASSERT_TRUE(StepUntil([&] { return OnTheMap(); }, 1200)) << id << " was won but the map never came back";
        game->input().SetScript(nullptr);
        LevelNode* node = Nodes(E())->GetLevelNodeById(id);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isCompleted) << "the map does not show " << id << " won";
        // The first levels have their Atom on the way, so an exit plan may take it too.
        if (withAtom) {
            EXPECT_TRUE(tookAtom) << id << ": the Atom solution took no Atom";
        }
        EXPECT_EQ(node->isCollectibleCollected, tookAtom) << id << ": the map shows its Atom otherwise";
        if (tookAtom) ++collected;
        EXPECT_EQ(Nodes(E())->GetCollectedAtoms(), collected) << "the map counts other Atoms than were taken";
        wantedAtoms = NextLockRequirement(*Nodes(E()));
    }

    // Moves the map's selector on to the node and starts its level; false when the map refuses it.
    bool StartFromTheMap(LevelNode* node) {
        WorldMapSelector* selector = WorldMap::instance->GetComponent<WorldMapSelector>();
        if (!selector) return false;
        // A move already under way (the map may glide the selector on to a level it has just opened)
        // ends first.
        if (!StepUntil([&] { return !selector->moveTween.IsPlaying(); }, 240)) return false;
        selector->MoveTo(node->position());
        if (!StepUntil([&] { return selector->GetSelected() == node; }, 240)) {
            ADD_FAILURE() << "the selector did not come to " << node->id;
            return false;
        }
        selector->StartSelected(false);
        return WorldMapSelector::isStarting;
    }
};

TEST_F(WholeMapPlaythrough, AFreshSaveReachesTheEndAndTheCreditsBySolvingEveryLevelInMapOrder) {
    // The sessions of the levels alone come first: one game session at a time in the process.
    for (const std::string& id : MapLevelIds())
        if (!fs::exists(Plans() / (id + "-exit.plan"))) {
            starts[id] = SettleAlone(id, dir.path() / ("alone-" + id));
            ResetMapFlags();
        }

    AppOptions o;
    o.headless = true;
    o.assetsDir = PELLIMOR_SOURCE_ASSETS;
    o.dataDir = (dir.path() / "player").string();
    game = std::make_unique<GameSession>(o);
    std::string error;
    ASSERT_TRUE(game->Start(error)) << error;
    Log::ClearHistory();

    // A first boot goes straight into the start level.
    ASSERT_TRUE(StepUntil([&] { return E().GetSceneByPath("scenes/level-common") != nullptr; }, 60));
    LevelManager* lm = E().FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    ASSERT_TRUE(lm->GetId());
    const std::string first = *lm->GetId();
    wantedAtoms = 1;  // the map is not loaded yet: the first level is played for its Atom
    PlayLevel(first, true);
    if (HasFatalFailure()) return;

    std::vector<std::string> order{first};
    std::string last = first;
    for (;;) {
        LevelNodeInfo* nodes = Nodes(E());
        ASSERT_NE(nodes, nullptr);
        LevelNode* next = nullptr;
        for (const Ref<LevelNode>& n : nodes->GetLevelNodes())
            if (LevelNode* node = n.get(); node && node->isAccessible && !node->isCompleted) {
                next = node;
                break;
            }
        if (!next) break;
        ASSERT_TRUE(StartFromTheMap(next)) << "the map does not start " << next->id;
        ASSERT_TRUE(StepUntil([&] { return E().GetSceneByPath("scenes/level-common") != nullptr; }, 600));
        const std::string id = next->id;
        PlayLevel(id, next->HasCollectible());
        if (HasFatalFailure()) return;
        order.push_back(id);
        last = id;
    }

    LevelNodeInfo* nodes = Nodes(E());
    for (const Ref<LevelNode>& n : nodes->GetLevelNodes())
        EXPECT_TRUE(n->isCompleted) << n->id << " was never reached";
    for (const Ref<LockNode>& l : nodes->GetLockNodes())
        EXPECT_TRUE(l->isOpen) << l->gameObject()->name() << " never opened";
    EXPECT_EQ(order.size(), nodes->GetLevelNodes().size());

    // The last level won is the end level, and the map shows the credits.
    EXPECT_EQ(last, "40-observatory");
    ASSERT_TRUE(StepUntil([] { return PauseMenu::GetIsActive(); }, 120)) << "no credits after the end level";
    GameObject* credits = nullptr;
    for (auto* p : PauseMenu::instance->gameObject()->GetComponentsInChildren<PauseMenuPage>(true))
        if (p->gameObject()->name() == "Credits") credits = p->gameObject();
    ASSERT_NE(credits, nullptr);
    EXPECT_TRUE(credits->activeInHierarchy());
    for (auto& m : Log::History()) EXPECT_NE(m.type, LogType::Error) << m.text;
}

}  // namespace
}  // namespace pel::test
