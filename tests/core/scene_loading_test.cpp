// Additive asynchronous scene loading, sequences that wait on it, and objects dying with their scene.
#include <gtest/gtest.h>

#include "core/registry.h"
#include "support/test_world.h"

namespace pel {
namespace {

// Records its life-cycle calls in one static list, so the order of calls across objects can be
// compared. The list outlives a test and has to be cleared before each one.
struct Probe : Component {
    static inline std::vector<std::string> events;
    std::string label;
    void OnCreate() override { events.push_back(label + ":create"); }
    void OnStart() override { events.push_back(label + ":start"); }
    void OnDestroy() override { events.push_back(label + ":destroy"); }
};
// Registration lets scene files name the component and set its label. The label is filled in
// before OnCreate, or the first event could not read "b:create".
PEL_REGISTER_COMPONENT(Probe) { type.Field("label", &Probe::label); }

struct Loader : Component {
    std::vector<std::string> log;
    // Runs at once up to the first co_await and then goes on in later frames. It keeps its own
    // log, and also writes to Probe's list to show where its resumption falls among the Probe
    // calls.
    Sequence LoadTwo() {
        log.push_back("begin");
        auto op = Engine::Get().LoadSceneAsync("b");
        co_await op;
        Probe::events.push_back("loader:resumed");
        log.push_back("loaded at " + std::to_string(Time::frameCount()));
        // Even a wait of zero seconds gives up the rest of the frame: the log goes from frame 1 to
        // frame 2.
        co_await WaitSeconds(0);
        log.push_back("after zero wait at " + std::to_string(Time::frameCount()));
        co_await Engine::Get().UnloadSceneAsync("b");
        log.push_back("unloaded");
    }
};

class SceneLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        Probe::events.clear();
        // The position in this list is the build index: "a" is 0 and "b" is 1.
        world.WriteProject(R"(["a", "b"])");
        world.WriteAsset("a.scene", "object A\n  component Probe\n    label = a\n");
        world.WriteAsset("b.scene", "object B\n  tag Player\n  component Probe\n    label = b\n");
    }
    test::TestWorld world;
};

TEST_F(SceneLoadingTest, LoadCompletesOnALaterFrameAndWaiterResumesBeforeFirstFrameCalls) {
    Engine& e = world.engine();
    e.CreateEmptyScene("host");
    auto* loader = e.CreateObject("loader")->AddComponent<Loader>();
    loader->StartSequence(loader->LoadTwo());
    EXPECT_EQ(loader->log, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    EXPECT_EQ(e.sceneCount(), 1);
    world.Step();
    ASSERT_EQ(e.sceneCount(), 2);
    EXPECT_EQ(e.GetSceneAt(1)->path(), "b");
    EXPECT_EQ(e.GetSceneAt(1)->buildIndex(), 1);
    // The sequence resumes between OnCreate and OnStart, so code waiting on a load can still
    // prepare the new objects before they start.
    EXPECT_EQ(Probe::events, (std::vector<std::string>{"b:create", "loader:resumed", "b:start"}));
    // The second step ends the zero wait and asks for the unload; by the end of the third the
    // scene is gone and the sequence has finished.
    world.Step();
    world.Step();
    EXPECT_EQ(e.FindWithTag("Player"), nullptr) << "the unload destroyed the scene's objects";
    EXPECT_EQ(e.sceneCount(), 1);
    EXPECT_EQ(loader->log, (std::vector<std::string>{"begin", "loaded at 1", "after zero wait at 2", "unloaded"}));
    EXPECT_EQ(Probe::events.back(), "b:destroy");
}

TEST_F(SceneLoadingTest, ASequenceStopsWithItsOwnerEvenWhileWaitingOnItsOwnUnload) {
    struct SelfUnloader : Component {
        bool after = false;
        Sequence Run() {
            co_await Engine::Get().UnloadSceneAsync("a");
            after = true;  // must never run: the owner died with the scene
        }
    };
    Engine& e = world.engine();
    Scene* a = e.LoadSceneNow("a");
    ASSERT_NE(a, nullptr);
    auto* s = e.CreateObject("self")->AddComponent<SelfUnloader>();
    // New root objects go into the active scene, so this puts inA, and the sequence it owns,
    // inside the scene that is about to be unloaded.
    e.SetActiveScene(a);
    GameObject* inA = e.CreateObject("inA");
    auto* su = inA->AddComponent<SelfUnloader>();
    su->StartSequence(su->Run());
    (void)s;
    world.Step(3);
    EXPECT_EQ(e.GetSceneByPath("a"), nullptr);
    // The sequence was removed along with its owner, not left in the list waiting for an unload
    // that has already happened.
    EXPECT_EQ(e.sequences().count(), 0u);
}

TEST_F(SceneLoadingTest, BuildIndicesAndActiveScene) {
    Engine& e = world.engine();
    e.LoadSceneAsync(0);
    e.LoadSceneAsync(1);
    world.Step();
    ASSERT_EQ(e.sceneCount(), 2);
    EXPECT_EQ(e.activeScene()->path(), "a") << "the first loaded scene becomes active";
    EXPECT_TRUE(e.SetActiveScene(e.GetSceneByPath("b")));
    GameObject* o = e.CreateObject("new");
    EXPECT_EQ(o->scene()->path(), "b") << "new roots go into the active scene";
    // This unloads "b" while it is the active scene, so the engine has to hand that role to the
    // scene that remains.
    e.UnloadSceneAsync(1);
    world.Step();
    EXPECT_EQ(e.activeScene()->path(), "a");
}

TEST_F(SceneLoadingTest, BrokenSceneLoadsEmptyAndNamesFileAndLine) {
    world.WriteAsset("c.scene", "object C\n  component Probe\n    lable = x\n");
    Engine& e = world.engine();
    auto op = e.LoadSceneAsync("c");
    world.Step();
    // A failed load still completes, so a sequence waiting on it is not left hanging. The flag
    // tells the two outcomes apart, and the scene exists but is empty.
    EXPECT_TRUE(op->isDone);
    EXPECT_TRUE(op->failed);
    ASSERT_NE(e.GetSceneByPath("c"), nullptr);
    EXPECT_TRUE(e.GetSceneByPath("c")->objects().empty());
    EXPECT_TRUE(world.LogContains("c.scene:3: unknown field 'lable' on Probe"));
    EXPECT_TRUE(Probe::events.empty()) << "nothing of a broken scene comes alive";
    world.Step();
}

TEST_F(SceneLoadingTest, TimedWaitsCountGameTime) {
    struct Waiter : Component {
        std::vector<int64_t> frames;
        Sequence Run() {
            co_await WaitSeconds(0.05);
            frames.push_back(Time::frameCount());
            co_await WaitFrames{2};
            frames.push_back(Time::frameCount());
            int n = 0;
            // The condition is polled once a frame, starting the frame after the wait began:
            // frames 6, 7 and 8 make n 1, 2 and 3. n lives in the coroutine's frame, so the
            // reference stays valid between polls.
            co_await WaitUntil{[&n] { return ++n == 3; }};
            frames.push_back(Time::frameCount());
        }
    };
    Engine& e = world.engine();
    e.CreateEmptyScene("s");
    auto* w = e.CreateObject("w")->AddComponent<Waiter>();
    w->StartSequence(w->Run());
    // At 0.02 s a frame, 0.05 s is first reached on frame 3 (0.06), and two frames more make 5.
    // Twenty steps leave room to spare.
    world.Step(20, 0.02f);
    EXPECT_EQ(w->frames, (std::vector<int64_t>{3, 5, 8}));
}

}  // namespace
}  // namespace pel
