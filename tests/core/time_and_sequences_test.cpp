// The host's clocks and timed sequences: how many physics steps a frame gets, which frame each kind of wait
// resumes on, the clock that restarts with a scene load, and how sequences end.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/registry.h"
#include "support/test_world.h"

namespace pel {
namespace {

// Logs what both callbacks see, so a test can compare the number of fixed steps with the moment
// OnUpdate ran. stepsBeforeUpdate grows by one entry per OnUpdate call, so its size also tells how
// many frames reached their per-frame calls.
struct StepCounter : Component {
    int steps = 0;
    std::vector<int> stepsBeforeUpdate;  // per frame: the count the per-frame call saw
    std::vector<float> stepLengths;      // the frame time each step read
    std::vector<float> frameLengths;     // the frame time each per-frame call read
    void OnFixedUpdate() override {
        ++steps;
        // The clock must be read inside the callback: the same Time::deltaTime() is expected to
        // give 0.02 here and the frame's own length in OnUpdate.
        stepLengths.push_back(Time::deltaTime());
    }
    void OnUpdate() override {
        stepsBeforeUpdate.push_back(steps);
        frameLengths.push_back(Time::deltaTime());
    }
};

TEST(FixedStep, RunsFiftyTimesPerSecondOfGameTimeWhateverTheFrameLength) {
    // Frames that are no multiple of the step show that the remainder carries over: at 0.07 s,
    // frame 1 ends at 3.5 steps and runs 3, frame 2 ends at 7 steps and runs the other 4.
    const struct {
        const char* name;
        float dt;
        int frames;
    } rows[] = {
        {"frames of one step", 0.02f, 50},
        {"short frames at 60 a second", 1.f / 60.f, 60},
        {"very short frames", 0.005f, 200},
        {"frames of three and a half steps", 0.07f, 20},
        {"one long frame", 1.0f, 1},
        {"a long stall", 3.5f, 2},
        {"no game time passing", 0.f, 10},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A new world per row starts the clock at zero, so time left over from one row cannot add
        // a step to the next.
        test::TestWorld world;
        Engine& e = world.engine();
        e.CreateEmptyScene("s");
        auto* c = e.CreateObject("c")->AddComponent<StepCounter>();
        e.Step(0);  // a frame of no time, in which the counter has its first-frame call
        for (int f = 0; f < row.frames; ++f) {
            e.Step(row.dt);
            // Every whole 0.02 s of game time so far has had its step, before the frame's per-frame calls.
            const int due = int(std::floor(e.time().time / 0.02 + 1e-4));
            // The 1e-4 in due absorbs rounding: 0.02f is slightly below 0.02, so a frame that
            // should end exactly on a step gives a quotient such as 0.99999998, which floor alone
            // would turn into 0. ASSERT leaves the test at the first wrong frame, since the later
            // counts would be wrong as well.
            ASSERT_EQ(c->steps, due) << "after frame " << f + 1 << " at time " << e.time().time;
            ASSERT_EQ(c->stepsBeforeUpdate.back(), due) << "steps run before the per-frame calls";
        }
        // The total is checked without the running clock: 0.07 s times 20 frames times 50 steps a
        // second is 70, and the two stalls of 3.5 s give 350.
        EXPECT_EQ(c->steps, int(std::lround(double(row.dt) * row.frames * 50)));
        // A step reads its own length as the frame time; the frame's calls read the frame's.
        for (float len : c->stepLengths) ASSERT_FLOAT_EQ(len, 0.02f);
        EXPECT_FLOAT_EQ(c->frameLengths.back(), row.dt);
    }
}

TEST(FrameClock, GameAndUnscaledTimeAdvanceSeparately) {
    test::TestWorld world;
    Engine& e = world.engine();
    // Step takes game time first and unscaled time second. The game clock gets 0.1 + 0 + 0.05 =
    // 0.15, the unscaled one 0.02 + 0.02 + 0.05 = 0.09, and the frame without game time still
    // counts as a frame.
    e.Step(0.1f, 0.02f);
    e.Step(0.f, 0.02f);
    e.Step(0.05f);  // unscaled follows game time when not given
    EXPECT_EQ(Time::frameCount(), 3);
    EXPECT_NEAR(Time::time(), 0.15, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.09, 1e-6);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.05f);
}

// ---- waits ----

enum class Wait { Seconds, UnscaledSeconds, Frames, Next, UntilTrue, TwoZeroWaits };

// Runs one wait of the chosen kind and notes the frame in which it ended. The amount means seconds
// or a number of frames, depending on the kind; Next, UntilTrue and TwoZeroWaits ignore it.
struct Waiter : Component {
    std::vector<int64_t> resumedAt;
    Sequence Run(Wait kind, double amount) {
        switch (kind) {
            case Wait::Seconds: co_await WaitSeconds(amount); break;
            case Wait::UnscaledSeconds: co_await WaitUnscaledSeconds(amount); break;
            case Wait::Frames: co_await WaitFrames{int(amount)}; break;
            case Wait::Next: co_await NextFrame(); break;
            case Wait::UntilTrue: co_await WaitUntil{[] { return true; }}; break;
            case Wait::TwoZeroWaits:
                co_await WaitSeconds(0);
                // Only this kind notes a frame halfway. Its second entry comes from the shared
                // line after the switch, so two zero waits give two frame numbers.
                resumedAt.push_back(Time::frameCount());
                co_await WaitSeconds(0);
                break;
        }
        resumedAt.push_back(Time::frameCount());
    }
};

// Each row starts one sequence between two frames and compares the whole list of resume frames, so
// a wait that ends early, late or twice fails. Frames count from 1: with three frames run
// beforehand, a zero wait resumes on frame 4.
TEST(SequenceWaits, EachWaitResumesOnTheFrameItsClockRequires) {
    const struct {
        const char* name;
        Wait kind;
        double amount;
        float dt, unscaledDt;
        int framesBeforeStart;
        std::vector<int64_t> resumedAt;  // frame numbers; empty: still waiting after 20 frames
    } rows[] = {
        {"zero seconds before the first frame", Wait::Seconds, 0, 0.02f, 0.02f, 0, {1}},
        {"zero seconds started between frames", Wait::Seconds, 0, 0.02f, 0.02f, 3, {4}},
        {"zero seconds with time standing still", Wait::Seconds, 0, 0.f, 0.f, 0, {1}},
        {"each zero wait takes its own frame", Wait::TwoZeroWaits, 0, 0.02f, 0.02f, 0, {1, 2}},
        {"a wait ending on a frame boundary", Wait::Seconds, 0.1, 0.02f, 0.02f, 0, {5}},
        {"a wait shorter than one frame", Wait::Seconds, 0.001, 0.5f, 0.5f, 0, {1}},
        {"game time stopped", Wait::Seconds, 0.1, 0.f, 0.02f, 0, {}},
        {"unscaled time runs while game time is stopped", Wait::UnscaledSeconds, 0.1, 0.f, 0.02f, 0, {5}},
        {"unscaled time ignores fast game time", Wait::UnscaledSeconds, 0.1, 0.1f, 0.02f, 0, {5}},
        {"game time runs fast", Wait::Seconds, 0.1, 0.1f, 0.02f, 0, {1}},
        {"zero unscaled seconds", Wait::UnscaledSeconds, 0, 0.02f, 0.02f, 2, {3}},
        {"three frames", Wait::Frames, 3, 0.02f, 0.02f, 1, {4}},
        {"zero frames still yields one", Wait::Frames, 0, 0.02f, 0.02f, 0, {1}},
        {"next frame", Wait::Next, 0, 1.f, 1.f, 5, {6}},
        {"a condition already true waits for the next frame", Wait::UntilTrue, 0, 0.02f, 0.02f, 0, {1}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TestWorld world;
        Engine& e = world.engine();
        e.CreateEmptyScene("s");
        auto* w = e.CreateObject("w")->AddComponent<Waiter>();
        // These frames use the row's own lengths, so time already on the clock when the sequence
        // starts must not count towards its wait.
        for (int i = 0; i < row.framesBeforeStart; ++i) e.Step(row.dt, row.unscaledDt);
        w->StartSequence(w->Run(row.kind, row.amount));
        EXPECT_TRUE(w->resumedAt.empty()) << "no wait is over at once";
        // Twenty frames leave ample room for the longest wait, five frames. In the stopped row 0.4
        // s of unscaled time passes meanwhile, four times the amount asked for, so an empty list
        // means that only game time counted.
        for (int i = 0; i < 20; ++i) e.Step(row.dt, row.unscaledDt);
        EXPECT_EQ(w->resumedAt, row.resumedAt);
    }
}

// A local of the sequence: its destructor shows that a stopped sequence's frame was unwound.
struct Flag {
    // Shared with the test, which keeps its own reference and can therefore read the result after
    // the sequence and its owner are gone.
    std::shared_ptr<bool> gone;
    ~Flag() {
        if (gone) *gone = true;
    }
};

// Waits far longer than the test lets it run before ending it. The local f lives in the
// coroutine's frame, so gone turns true only when that frame is left or destroyed, while finished
// turns true only when the wait is over.
struct LongWaiter : Component {
    bool finished = false;
    // Taken by value because a coroutine keeps its parameters in its frame; a reference parameter
    // would stay a reference and depend on the caller's variable across the suspension.
    Sequence Run(std::shared_ptr<bool> gone) {
        Flag f{std::move(gone)};
        co_await WaitSeconds(1);
        finished = true;
    }
};

TEST(SequenceWaits, ASequenceEndsWithItsOwnerOrWhenStopped) {
    const struct {
        const char* name;
        // The entries are lambdas without captures, which convert to plain function pointers; all
        // they need comes in through the two parameters.
        void (*end)(LongWaiter* owner, SequenceHandle& h);
    } rows[] = {
        {"owner component destroyed", [](LongWaiter* c, SequenceHandle&) { Engine::Destroy(c); }},
        {"owner's object destroyed", [](LongWaiter* c, SequenceHandle&) { Engine::Destroy(c->gameObject()); }},
        {"parent of the owner destroyed",
         [](LongWaiter* c, SequenceHandle&) { Engine::Destroy(c->gameObject()->parent()); }},
        {"stopped by its handle", [](LongWaiter* c, SequenceHandle& h) { c->StopSequence(h); }},
        {"all of the owner's sequences stopped", [](LongWaiter* c, SequenceHandle&) { c->StopAllSequences(); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TestWorld world;
        Engine& e = world.engine();
        e.CreateEmptyScene("s");
        GameObject* parent = e.CreateObject("parent");
        auto* c = e.CreateObject("w", parent)->AddComponent<LongWaiter>();
        auto gone = std::make_shared<bool>(false);
        SequenceHandle h = c->StartSequence(c->Run(gone));
        EXPECT_TRUE(e.sequences().IsRunning(h));
        // Ten frames make 0.2 s of the 1 s wait, so the sequence is suspended in its middle when
        // the row ends it.
        world.Step(10, 0.02f);
        EXPECT_FALSE(c->finished);
        row.end(c, h);
        // Asked before any further frame, while c can still be used. In the rows that destroy the
        // owner, c is not touched again after the steps below.
        const bool ownerLives = !c->IsDestroyed();
        // Another 1.2 s takes the clock past the point where the wait would have ended, so a
        // sequence that was still alive would have set finished.
        world.Step(60, 0.02f);
        if (ownerLives) {
            EXPECT_FALSE(c->finished) << "a stopped sequence never resumes";
        }
        EXPECT_TRUE(*gone) << "its locals were unwound";
        EXPECT_EQ(e.sequences().count(), 0u);
    }
}

TEST(SequenceWaits, AConditionThatThrowsEndsOnlyItsOwnSequence) {
    struct Mixed : Component {
        int beforeThrow = 0;
        bool bystanderDone = false;
        Sequence Throwing() {
            // The count goes up before the throw, so the first question answers false, the second
            // throws and leaves 2. A third question would leave 3.
            co_await WaitUntil{[this]() -> bool {
                if (++beforeThrow == 2) throw std::runtime_error("no map");
                return false;
            }};
            // Reached only if the exception were swallowed and the wait treated as over.
            ADD_FAILURE() << "resumed past a condition that threw";
        }
        Sequence Bystander() {
            co_await WaitFrames{3};
            bystanderDone = true;
        }
    };
    test::TestWorld world;
    Engine& e = world.engine();
    e.CreateEmptyScene("s");
    auto* m = e.CreateObject("m")->AddComponent<Mixed>();
    auto* counter = e.CreateObject("c")->AddComponent<StepCounter>();
    // The throwing sequence starts first and the other is still waiting beside it, so the
    // bystander finishes only if the exception does not stop the handling of the remaining
    // sequences.
    SequenceHandle throwing = m->StartSequence(m->Throwing());
    m->StartSequence(m->Bystander());
    world.Step(5, 0.02f);
    EXPECT_EQ(m->beforeThrow, 2) << "the condition is not asked again once it threw";
    EXPECT_FALSE(e.sequences().IsRunning(throwing));
    EXPECT_TRUE(m->bystanderDone);
    EXPECT_EQ(counter->stepsBeforeUpdate.size(), 5u) << "every frame ran to its end";
    EXPECT_TRUE(world.LogContains("no map"));
}

// ---- time since the scene was loaded ----

struct SceneClockProbe : Component {
    // Starts at a value no clock gives, so the later check for 0 also proves that OnStart ran.
    double atStart = -1;
    void OnStart() override { atStart = Engine::Get().TimeSinceSceneLoad(gameObject()); }
};
// Registered because the scene files below name this component in text; the other components here
// are added by type and need no name.
PEL_REGISTER_COMPONENT(SceneClockProbe) {}

TEST(SceneClock, CountsFromTheMostRecentLoadOfTheObjectsOwnScene) {
    test::TestWorld world;
    world.WriteProject(R"(["a", "b"])");
    world.WriteAsset("a.scene", "object A\n  component SceneClockProbe\n");
    world.WriteAsset("b.scene", "object B\n  component SceneClockProbe\n");
    Engine& e = world.engine();
    // Looks the scene and its object up on every call. Scene a is unloaded and loaded again during
    // the test, so a pointer kept from the first load would no longer be valid.
    auto since = [&](const char* scene) {
        return e.TimeSinceSceneLoad(e.GetSceneByPath(scene)->objects().front().get());
    };
    e.LoadSceneAsync("a");
    // Steps of 0.25 s are exact in binary, which is why the sums below can be compared as doubles
    // without a tolerance.
    world.Step(1, 0.25f);
    EXPECT_DOUBLE_EQ(since("a"), 0) << "the frame a scene completes loading is its time zero";
    EXPECT_EQ(e.GetSceneByPath("a")->objects().front()->GetComponent<SceneClockProbe>()->atStart, 0);
    world.Step(4, 0.25f);
    e.LoadSceneAsync("b");
    // For a, 4 + 2 frames after its zero frame make 1.5 s. For b, the first of the two frames is
    // its own time zero, so one frame, 0.25 s, counts.
    world.Step(2, 0.25f);
    EXPECT_DOUBLE_EQ(since("a"), 1.5);
    EXPECT_DOUBLE_EQ(since("b"), 0.25) << "each object counts from its own scene";
    // Reloading a restarts its clock and leaves b's alone.
    e.UnloadSceneAsync("a");
    // This frame lies between the unload and the new load, and counts for b only.
    world.Step(1, 0.25f);
    e.LoadSceneAsync("a");
    world.Step(3, 0.25f);
    // Of the three frames since the second load the first is a's new zero, leaving 0.5 s. b goes
    // on from 0.25 by 1 + 3 frames to 1.25.
    EXPECT_DOUBLE_EQ(since("a"), 0.5);
    EXPECT_DOUBLE_EQ(since("b"), 1.25);
    // A scene made in code counts from when it was made; with no object, the active scene is asked.
    world.Step(1, 0.25f);
    Scene* made = e.CreateEmptyScene("made");
    // A scene made in code has no loading frame, so both frames count, giving 0.5 s.
    world.Step(2, 0.25f);
    // Must come before CreateObject, which takes no scene and puts the new object in the active
    // one. It also decides what the null object below reads: 0.5 from this scene, where b would by
    // now give 2.
    e.SetActiveScene(made);
    EXPECT_DOUBLE_EQ(e.TimeSinceSceneLoad(e.CreateObject("in made")), 0.5);
    EXPECT_DOUBLE_EQ(e.TimeSinceSceneLoad(nullptr), 0.5);
}

}  // namespace
}  // namespace pel
