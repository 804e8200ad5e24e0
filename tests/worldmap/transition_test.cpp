// The reveal a level node plays after its level is won, its instant variant and the level start.
#include <algorithm>

#include <gtest/gtest.h>

#include "core/scene2d/sprite_renderer.h"
#include "core/storage.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::LockText;
using test::NodeText;

// Each test writes a small map, opens it, fakes a won level through Win and steps frames while the
// reveal runs. Progress is read from outside: sprite names, spawned Spark objects, map sounds with
// their game time, and the number of times save slot 1 is written.
class TransitionTest : public test::WorldMapTest {
protected:
    struct Heard {
        double at;
        std::string sound;
    };
    std::vector<Heard> heard;
    // Counts finished writes of save slot 1, one per rename step. Win sets it back to zero, so
    // after a Win it holds the saves of the reveal alone.
    int saves = 0;
    double start = 0;

    // The base SetUp installs a listener of its own, so the timed one has to be set after it. The
    // lock test runs SetUp again on the same object, which is why heard is emptied here.
    void SetUp() override {
        WorldMapTest::SetUp();
        heard.clear();
        SetMapSoundListener([this](std::string_view s) { heard.push_back({Time::time(), std::string(s)}); });
    }
    // N is the sole entry in initiallyAccessible, so other nodes open up through wins, not by
    // default. The save hook goes in after Open, which keeps anything written while opening out of
    // the count.
    void OpenWith(const std::string& body) {
        WriteMap(body, "@N");
        Open();
        const std::string path1 = SaveLevels::GetSavePath(1);
        Storage::SetFaultHook([this, path1](const std::string& path, const char* step) {
            if (path == path1 && std::string(step) == "rename") ++saves;
            return true;
        });
    }
    // What the level manager does on the way back from a won level.
    void Win(const char* id, bool atom) {
        LevelNode* n = Node(id);
        // The transition flag is raised together with the state flag, and just when the state is
        // new. On a replay of a completed node it stays false, so no completion reveal is due.
        if (!n->isCompleted) n->isCompleted = n->isCompletedTransition = true;
        if (atom && !n->isCollectibleCollected) n->isCollectibleCollected = n->isCollectibleCollectedTransition = true;
        heard.clear();
        // Taken before the save and load, because that pair sets the reveal going without a frame
        // being stepped: isTransitionPlaying can be checked as soon as Win returns.
        start = Time::time();
        Saver()->Save();
        Saver()->Load();
        saves = 0;
    }
    // Takes the object name ("M1"), whereas Node() takes the level id ("m1"). The object must
    // exist, since the lookup is dereferenced directly.
    std::string Sprite(const char* name) { return engine().FindByName(name)->GetComponent<SpriteRenderer>()->sprite.name; }
    bool AtomShown(const char* name) { return engine().FindByName(name)->FindChild("Atom")->activeSelf(); }
    // The reveal effects spawned so far, by position.
    std::vector<Vec3> Sparks() {
        std::vector<Vec3> out;
        // Goes through every loaded scene, so the result doesn't depend on which one an effect was
        // spawned into. The fixture uses one template for both completedFX and collectibleFX, so
        // sparks differ by position, not by kind.
        for (int i = 0; i < engine().sceneCount(); ++i)
            for (auto& o : engine().GetSceneAt(i)->objects())
                if (!o->IsDestroyed() && o->name() == "Spark") out.push_back(o->position());
        return out;
    }
    std::vector<std::string> Sounds() const {
        std::vector<std::string> out;
        for (auto& h : heard) out.push_back(h.sound);
        return out;
    }
    long Count(const char* sound) const {
        const auto s = Sounds();
        return long(std::count(s.begin(), s.end(), sound));
    }
};

TEST_F(TransitionTest, AFirstWinWithItsAtomRevealsStepByStepAndSavesOnce) {
    OpenWith(NodeText("N", "n", {0, 0}) + NodeText("M1", "m1", {2, 0}) + NodeText("M2", "m2", {0, 2}) +
             NodeText("Far", "far", {10, 0}));
    // Four reveals are due in order: completion, Atom, M1, M2. M1 and M2 lie two units from N and
    // become reachable; Far, ten units away, does not.
    Win("n", true);
    EXPECT_TRUE(LevelNode::isTransitionPlaying);
    EXPECT_EQ(Sprite("N"), "n/open") << "first the accessible look";
    EXPECT_TRUE(AtomShown("N"));
    EXPECT_EQ(Sprite("M1"), "n/closed");
    EXPECT_TRUE(Node("m1")->isAccessible) << "reachable already, revealed later";

    // A 0.9 s wait needs 15 frames of 1/16 s, as 14 give just 0.875 s. Each block of 15 therefore
    // brings one more reveal, at about 0.9375, 1.875, 2.8125 and 3.75 s.
    Frame(15);  // 0.9375 s
    EXPECT_EQ(Sprite("N"), "n/done");
    EXPECT_EQ(Sparks(), (std::vector<Vec3>{{0, 0, 0}})) << "the completion effect";
    EXPECT_FALSE(Node("n")->isCompletedTransition);
    EXPECT_TRUE(AtomShown("N")) << "the Atom waits for its own reveal";
    Frame(15);
    EXPECT_EQ(Sprite("N"), "n/perfect");
    EXPECT_FALSE(AtomShown("N"));
    EXPECT_EQ(Sprite("M1"), "n/closed");
    Frame(15);
    EXPECT_EQ(Sprite("M1"), "n/open");
    EXPECT_EQ(Sprite("M2"), "n/closed");
    Frame(15);
    EXPECT_EQ(Sprite("M2"), "n/open");
    Frame(2);
    EXPECT_FALSE(LevelNode::isTransitionPlaying);
    EXPECT_EQ(saves, 1) << "saved once, at the very end";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"blockLift", "collectibleTake", "blockPush", "blockPush"}));
    // Each wait is 0.9 s from the frame the previous one ended on, so frame rounding adds up.
    for (size_t i = 0; i < heard.size(); ++i)
        EXPECT_NEAR(heard[i].at - start, 0.9 * double(i + 1), kDt * double(i + 1)) << heard[i].sound;
    EXPECT_TRUE(Node("m1")->accessibilityTransitionPlayed && Node("m2")->accessibilityTransitionPlayed);
    EXPECT_FALSE(Node("far")->isAccessible);
    // One spark for each reveal: two on N, for completion and Atom, and one for each neighbour.
    EXPECT_EQ(Sparks().size(), 4u);
    // The file says so on the next visit.
    SaveLevels::ForgetLatestSave();
    // Cleared in memory after the cached save is dropped, so a true value after Load must have
    // come from the file.
    Node("m2")->accessibilityTransitionPlayed = false;
    Saver()->Load();
    EXPECT_TRUE(Node("m2")->accessibilityTransitionPlayed);
}

// The reveal ends with its node when the map is left in the middle of it (a level started, the game
// quit to the map's scene going), and the flag that holds every node still goes with it: the next visit
// refreshes at once instead of waiting for the time-out and finishing a reveal on some other node.
TEST_F(TransitionTest, LeavingTheMapDuringARevealLetsTheNextVisitRefreshAtOnce) {
    OpenWith(NodeText("N", "n", {0, 0}) + NodeText("M1", "m1", {2, 0}) + NodeText("M2", "m2", {0, 2}));
    Win("n", true);
    // 20 frames are 1.25 s: the completion reveal is over and the Atom's, due near 1.875 s, is
    // still pending.
    Frame(20);
    ASSERT_TRUE(LevelNode::isTransitionPlaying);
    engine().UnloadSceneAsync("scenes/world-map");
    Frame(2);
    ASSERT_EQ(engine().GetSceneByPath("scenes/world-map"), nullptr);
    EXPECT_FALSE(LevelNode::isTransitionPlaying);

    Open();
    heard.clear();
    // Set without isCompletedTransition, so the new look is due on a plain refresh and no reveal
    // is asked for.
    Node("m1")->isCompleted = true;  // a change the nodes show on their next refresh
    Frame();
    EXPECT_EQ(Sprite("M1"), "n/done");
    // Eight seconds, longer than the 6.1 s time-out, so a reveal left over from the first visit
    // would have shown itself in the log or the sounds.
    Frame(8 * 16);
    EXPECT_FALSE(world->LogContains("did not finish playing"));
    EXPECT_TRUE(heard.empty()) << "no reveal finished late";
}

TEST_F(TransitionTest, ReplayingALevelForItsAtomRevealsOnlyTheAtomAndNewNeighbours) {
    OpenWith(NodeText("N", "n", {0, 0}, "      isCompleted = true\n") +
             NodeText("M1", "m1", {2, 0}, "      accessibilityTransitionPlayed = true\n") + NodeText("M2", "m2", {0, 2}));
    // N is already completed and M1 already revealed, which leaves two steps: the Atom after one
    // wait and M2 after the second.
    Win("n", true);
    EXPECT_FALSE(Node("n")->isCompletedTransition);
    EXPECT_EQ(Sprite("N"), "n/done");
    // 400 frames of 1/16 s allow up to 25 s, so a reveal that never ends fails the test instead of
    // hanging it.
    ASSERT_TRUE(world->StepUntil([] { return !LevelNode::isTransitionPlaying; }, 400, kDt));
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"collectibleTake", "blockPush"}));
    EXPECT_NEAR(heard[0].at - start, 0.9, kDt);
    EXPECT_NEAR(heard[1].at - start, 1.8, 2 * kDt);
    EXPECT_EQ(Sprite("M2"), "n/open");
    EXPECT_EQ(saves, 1);
}

TEST_F(TransitionTest, WinningAgainWithNothingNewRevealsNothingAndDoesNotSave) {
    OpenWith(NodeText("N", "n", {0, 0}, "      isCompleted = true\n      isCollectibleCollected = true\n") +
             NodeText("M1", "m1", {2, 0}, "      accessibilityTransitionPlayed = true\n"));
    // Both of N's states are already set, so Win raises no transition flag, and M1 has had its
    // reveal.
    Win("n", true);
    EXPECT_FALSE(LevelNode::isTransitionPlaying);
    world->Step(120);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(saves, 0);
}

TEST_F(TransitionTest, OnlyTheLockNeedingExactlyTheNewCountPlaysItsOpening) {
    // Four Atoms elsewhere; winning N's makes five.
    std::string body = NodeText("N", "n", {0, 0});
    for (int i = 0; i < 4; ++i)
        body += NodeText("Done" + std::to_string(i), "done" + std::to_string(i), {-10 - 2 * i, 10},
                         "      isCompleted = true\n      isCollectibleCollected = true\n"
                         "      accessibilityTransitionPlayed = true\n");
    // With five Atoms, L3 was already met at four, L5 is met by this very win and L7 stays short
    // by two.
    body += LockText("L3", {20, 0}, 3, "") + LockText("L5", {30, 0}, 5, "") + LockText("L7", {40, 0}, 7, "");
    OpenWith(body);
    Win("n", true);
    EXPECT_TRUE(Lock("L5")->isOpen && Lock("L5")->showAsLocked) << "shut-looking until its moment";
    EXPECT_TRUE(Lock("L3")->isOpen && !Lock("L3")->showAsLocked) << "opened long ago";
    EXPECT_FALSE(Lock("L7")->isOpen);
    ASSERT_TRUE(world->StepUntil([] { return !LevelNode::isTransitionPlaying; }, 400, kDt));
    EXPECT_FALSE(Lock("L5")->showAsLocked);
    const auto sparks = Sparks();
    // The opening effect appears at L5's position once, and not at L3's.
    EXPECT_EQ(std::count(sparks.begin(), sparks.end(), Vec3{30, 0, 0}), 1);
    EXPECT_EQ(std::count(sparks.begin(), sparks.end(), Vec3{20, 0, 0}), 0);
}

TEST_F(TransitionTest, AnOpenedLockPassesItsFarSideOnlyWhenItsNearSideIsWon) {
    for (bool nearSideWon : {true, false}) {
        SCOPED_TRACE(nearSideWon ? "near side won" : "near side not won");
        // Rebuilds the world by hand so the second pass starts from a fresh map and save state.
        // The framework's own SetUp and TearDown still wrap the whole loop.
        TearDown();
        SetUp();
        // N does not list the lock itself: only the opening can hand its levels over.
        OpenWith(NodeText("N", "n", {0, 0}) +
                 NodeText("Near", "near", {20, 0}, nearSideWon ? "      isCompleted = true\n" : "") +
                 NodeText("Farther", "farther", {24, 0}) + LockText("L1", {22, 0}, 1, "@Near, @Farther"));
        // N's Atom meets the requirement of 1, so the lock opens in both passes; what differs is
        // whether Near, on one side of it, is completed.
        Win("n", true);
        ASSERT_TRUE(world->StepUntil([] { return !LevelNode::isTransitionPlaying; }, 400, kDt));
        EXPECT_EQ(Node("farther")->accessibilityTransitionPlayed, nearSideWon);
        EXPECT_EQ(Sprite("Farther"), nearSideWon ? "n/open" : "n/closed");
    }
}

TEST_F(TransitionTest, ARevealThatRunsTooLongIsFinishedAtOnce) {
    // Five one-way neighbours after both of its own reveals: 6.3 s, past the 6.1 s limit.
    std::string body = NodeText("N", "n", {0, 0}, "      additionalAdjacentLevels = [@Q0, @Q1, @Q2, @Q3, @Q4]\n");
    for (int i = 0; i < 5; ++i) body += NodeText("Q" + std::to_string(i), "q" + std::to_string(i), {10 + 4 * i, 10});
    OpenWith(body);
    // Counting frame rounding, the seven reveals fall 0.9375 s apart: the sixth at 5.625 s is in
    // time, the seventh near 6.56 s is not. Q4 is the one left for the time-out to finish.
    Win("n", true);
    ASSERT_TRUE(world->StepUntil([] { return !LevelNode::isTransitionPlaying; }, 400, kDt));
    const double ended = Time::time() - start;
    EXPECT_TRUE(world->LogContains("Level node transitions effects did not finish playing!"));
    EXPECT_GT(ended, LevelNode::kTransitionTimeOut);
    // The time-out may be noticed a frame late, so the end is accepted up to 0.125 s past the
    // limit.
    EXPECT_LT(ended, LevelNode::kTransitionTimeOut + 2 * kDt);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Node("q" + std::to_string(i))->accessibilityTransitionPlayed) << i;
    EXPECT_GE(saves, 1) << "the instant reveal saves what it revealed";
    // The overrunning sequence goes on to its end quietly: its last neighbour is already revealed.
    const long pushes = Count("blockPush");
    // 3.75 s more, well beyond the moment the sequence would reach Q4, so a second push for it
    // would be counted.
    world->Step(60, kDt);
    EXPECT_EQ(Count("blockPush"), pushes);
}

TEST_F(TransitionTest, StartingALevelMarksUnfinishedRevealsAsShownAndSaves) {
    OpenWith(NodeText("N", "n", {0, 0}, "      isCompleted = true\n") + NodeText("M1", "m1", {2, 0}));
    // Makes M1 reachable without a win, leaving it accessible but not yet revealed, the state
    // StartLevel has to settle.
    Info()->UpdateAccessibilityAndVisuals();
    ASSERT_TRUE(Node("m1")->isAccessible);
    ASSERT_FALSE(Node("m1")->accessibilityTransitionPlayed);
    Node("n")->StartLevel();
    EXPECT_TRUE(Node("m1")->accessibilityTransitionPlayed);
    EXPECT_TRUE(world->LogContains("saving due to unfinished transitions"));
    EXPECT_EQ(saves, 1);

    // The history still holds the message from the first start; without clearing it the next check
    // would find that one.
    Log::ClearHistory();
    Node("n")->StartLevel();
    EXPECT_FALSE(world->LogContains("saving due to unfinished transitions"));
    EXPECT_EQ(saves, 1) << "nothing unfinished: no save";
}

TEST_F(TransitionTest, ALevelThatCannotLoadLeavesThePlayerOnTheMap) {
    OpenWith(NodeText("N", "n", {0, 0}));
    // Has to follow OpenWith, because WriteMap writes an empty scene for each level named in the
    // map and would replace this one. The unknown component makes the load fail.
    world->WriteAsset("levels/n.scene", "object Broken\n  component NoSuchComponent\n");
    Selector()->StartSelected(false);
    ASSERT_TRUE(WorldMapSelector::isStarting);
    world->Step(60);
    EXPECT_TRUE(world->LogContains("Level 'n' cannot be started: scene 'levels/n' did not load"));
    EXPECT_NE(engine().GetSceneByPath("scenes/world-map"), nullptr);
    EXPECT_EQ(engine().GetSceneByPath("scenes/level-common"), nullptr);
    EXPECT_EQ(engine().GetSceneByPath("levels/n"), nullptr);
    EXPECT_FALSE(WorldMapSelector::isStarting) << "the selector takes requests again";
    // A failed start must also leave the selector at its normal size, not just clear isStarting.
    EXPECT_EQ(Selector()->transform().localScale(), (Vec3{1, 1, 1}));
}

}  // namespace
}  // namespace pel
