// The engine visits, in each phase, only the components whose type has that call. These cases mix types
// that have different sets of calls (some only through a base class) and check that every call still
// arrives, in creation order, and that destroyed or disabled components are left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/test_world.h"

namespace pel {
namespace {

std::vector<std::string> g_calls;

class Labelled : public Component {
public:
    std::string label;
    void Note(const char* what) { g_calls.push_back(label + ":" + what); }
};

class Walker : public Labelled {
public:
    void OnUpdate() override { Note("update"); }
};

class Tidier : public Labelled {
public:
    void OnLateUpdate() override { Note("late"); }
};

class Ticker : public Labelled {
public:
    void OnFixedUpdate() override { Note("fixed"); }
};

// Has the per-frame call only through its base, and adds its own after-updates call.
class TidyWalker : public Walker {
public:
    void OnLateUpdate() override { Note("late"); }
};

class Idle : public Labelled {};

// Destroys another component in its per-frame call; the victim must not be called afterwards.
class Destroyer : public Labelled {
public:
    Component* victim = nullptr;
    void OnUpdate() override {
        Note("update");
        if (victim) Engine::Destroy(victim);
        victim = nullptr;
    }
};

// Makes a new object in its first-frame call: the new component starts in the same pass.
class Spawner : public Labelled {
public:
    void OnStart() override {
        Note("start");
        GameObject* o = Engine::Get().CreateObject("spawned");
        o->AddComponent<Walker>()->label = label + "'";
    }
};

template <class T>
T* Make(Engine& e, const std::string& label) {
    T* c = e.CreateObject(label)->AddComponent<T>();
    c->label = label;
    return c;
}

class PhaseDispatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        world.engine().CreateEmptyScene("s");
    }
    test::TestWorld world;
};

TEST_F(PhaseDispatchTest, EachCallReachesItsComponentsInCreationOrder) {
    Engine& e = world.engine();
    Make<Tidier>(e, "a");
    Make<Walker>(e, "b");
    Make<Idle>(e, "c");
    Make<TidyWalker>(e, "d");
    Make<Ticker>(e, "f");
    Make<Walker>(e, "g");
    struct Case {
        bool reverse;
        std::vector<std::string> expected;
    };
    // A frame of 0.02 s runs exactly one fixed step.
    const Case cases[] = {
        {false, {"f:fixed", "b:update", "d:update", "g:update", "a:late", "d:late"}},
        {true, {"f:fixed", "g:update", "d:update", "b:update", "d:late", "a:late"}},
    };
    world.Step(1, 0.02f);  // first-frame calls
    for (const Case& c : cases) {
        e.SetReverseUpdateOrder(c.reverse);
        g_calls.clear();
        world.Step(1, 0.02f);
        EXPECT_EQ(g_calls, c.expected) << (c.reverse ? "reversed" : "in order");
    }
}

TEST_F(PhaseDispatchTest, DestroyedAndDisabledComponentsAreSkipped) {
    Engine& e = world.engine();
    auto* killer = Make<Destroyer>(e, "k");
    auto* victim = Make<TidyWalker>(e, "v");
    auto* sleeper = Make<Walker>(e, "s");
    sleeper->SetEnabled(false);
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k:update", "v:update", "v:late"}));

    killer->victim = victim;
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k:update"})) << "destroyed before its turn in the same phase";
    g_calls.clear();
    world.Step(3);
    EXPECT_EQ(g_calls, (std::vector<std::string>(3, "k:update")));

    sleeper->SetEnabled(true);
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"k:update", "s:update"})) << "started once enabled";
}

TEST_F(PhaseDispatchTest, ComponentsMadeDuringAFrameJoinAtTheRightTime) {
    Engine& e = world.engine();
    Make<Spawner>(e, "p");
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p:start", "p':update"})) << "made in a first-frame call";

    // Made from outside the frame between steps: runs on the next frame.
    Make<TidyWalker>(e, "n");
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"p':update", "n:update", "n:late"}));
}

}  // namespace
}  // namespace pel
