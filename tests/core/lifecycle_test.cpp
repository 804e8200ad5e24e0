// Host call order of components: creation, enable, first frame, per frame, after updates, disable, destroy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/registry.h"
#include "core/scene_builder.h"
#include "support/test_world.h"

namespace pel {
namespace {

// Components append "label:call" strings to this shared list, and most tests compare it with the
// order the engine should have produced. Creation, activation and destruction add their calls at
// once, inside the function that causes them, while start, update and late update wait for
// world.Step(). Tests clear the list part-way to look at one stage alone.
std::vector<std::string> g_calls;

class Recorder : public Component {
public:
    // AddComponent runs the creation calls before it returns, so on an active object they are
    // recorded under this default, whatever label is set afterwards.
    std::string label = "r";
    int seenAtStart = -1;
    int value = 0;
    void OnCreate() override { g_calls.push_back(label + ":create"); }
    void OnEnable() override { g_calls.push_back(label + ":enable"); }
    void OnStart() override {
        // Keeps what value held at the first frame, so a test can tell whether a write made after
        // creation arrived in time.
        seenAtStart = value;
        g_calls.push_back(label + ":start");
    }
    void OnUpdate() override { g_calls.push_back(label + ":update"); }
    void OnLateUpdate() override { g_calls.push_back(label + ":late"); }
    void OnDisable() override { g_calls.push_back(label + ":disable"); }
    void OnDestroy() override { g_calls.push_back(label + ":destroy"); }
};

// Makes the type and these two fields known by name, which lets the template text below say
// "component Recorder" and set label and value.
PEL_REGISTER_COMPONENT(Recorder) {
    type.Field("label", &Recorder::label);
    type.Field("value", &Recorder::value);
}

class LifecycleTest : public ::testing::Test {
protected:
    // The list is global and outlives each fixture, so calls left from an earlier test would spoil
    // the comparison.
    void SetUp() override { g_calls.clear(); }
    test::TestWorld world;
};

TEST_F(LifecycleTest, CallsRunInHostOrder) {
    world.engine().CreateEmptyScene("s");
    GameObject* o = world.engine().CreateObject("a");
    auto* r = o->AddComponent<Recorder>();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:create", "r:enable"}));
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:create", "r:enable", "r:start", "r:update", "r:late"}));
    g_calls.clear();
    o->SetActive(false);
    world.Step();
    o->SetActive(true);
    // The frame stepped while inactive adds nothing, and switching on again brings only enable,
    // not a second create.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:disable", "r:enable"}));
    g_calls.clear();
    Ref<Recorder> ref(r);
    // Destroy does its work before returning: the calls are made, the reference reads empty and
    // the name lookup fails, all without a frame in between.
    Engine::Destroy(o);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:disable", "r:destroy"}));
    EXPECT_FALSE(ref) << "a reference reads as none at once";
    EXPECT_EQ(world.engine().FindByName("a"), nullptr);
    // Nothing is compared after this; it checks that a frame still runs once the object is gone.
    world.Step();
}

TEST_F(LifecycleTest, FieldsWrittenAfterInstantiateAreSeenAtFirstFrame) {
    world.WriteAsset("templates/rec.template", "object Rec\n  component Recorder\n    label = \"t\"\n    value = 1\n");
    world.engine().CreateEmptyScene("s");
    GameObject* o = SceneBuilder::Instantiate("templates/rec", {3, 4, 0});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->position(), Vec3(3, 4, 0));
    auto* r = o->GetComponent<Recorder>();
    // The label is already "t" in OnCreate, so template fields are filled in before the creation
    // calls, unlike a label set after AddComponent.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"t:create", "t:enable"})) << "creation runs inside instantiate";
    // Replaces the template's 1 after creation but before the first frame, so OnStart has to see
    // 7.
    r->value = 7;
    world.Step();
    EXPECT_EQ(r->seenAtStart, 7);
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationAndChildrenFollowParent) {
    world.engine().CreateEmptyScene("s");
    GameObject* parent = world.engine().CreateObject("p");
    // Only the parent is switched off. The child's own flag is never touched, yet it counts as
    // inactive through its parent.
    parent->SetActive(false);
    GameObject* child = world.engine().CreateObject("c", parent);
    // Nothing runs at AddComponent here, so the label is in place before the delayed creation
    // calls and they read "c", not "r".
    child->AddComponent<Recorder>()->label = "c";
    EXPECT_TRUE(g_calls.empty());
    world.Step();
    EXPECT_TRUE(g_calls.empty()) << "inactive objects get no calls";
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:create", "c:enable"}));
}

TEST_F(LifecycleTest, ComponentMadeDuringUpdateStartsNextFrame) {
    struct Spawner : Component {
        // Without this flag a further Recorder would be added in each frame.
        bool done = false;
        void OnUpdate() override {
            if (done) return;
            done = true;
            gameObject()->AddComponent<Recorder>()->label = "late";
        }
    };
    world.engine().CreateEmptyScene("s");
    world.engine().CreateObject("a")->AddComponent<Spawner>();
    world.Step();
    // The label is set after AddComponent returns, so the creation calls still see the default.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:create", "r:enable"})) << "no start or update in the frame it was made";
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r:create", "r:enable", "late:start", "late:update", "late:late"}));
}

TEST_F(LifecycleTest, DestroyTakesChildrenAndLeavesQueriesAtOnce) {
    world.engine().CreateEmptyScene("s");
    GameObject* p = world.engine().CreateObject("p");
    GameObject* c = world.engine().CreateObject("c", p);
    c->SetTag("Player");
    c->AddComponent<Recorder>()->label = "c";
    p->AddComponent<Recorder>()->label = "p";
    ASSERT_EQ(world.engine().FindWithTag("Player"), c);
    g_calls.clear();
    Engine::Destroy(p);
    // Children go before their parent, and each object finishes both its calls before the next one
    // begins.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"c:disable", "c:destroy", "p:disable", "p:destroy"}));
    EXPECT_EQ(world.engine().FindWithTag("Player"), nullptr);
    EXPECT_TRUE(world.engine().activeScene()->objects().empty());
}

TEST_F(LifecycleTest, FindByTagSeesActiveObjectsOnly) {
    world.engine().CreateEmptyScene("s");
    GameObject* a = world.engine().CreateObject("a");
    a->SetTag("GridPanels");
    a->SetActive(false);
    GameObject* b = world.engine().CreateObject("b");
    b->SetTag("GridPanels");
    EXPECT_EQ(world.engine().FindWithTag("GridPanels"), b);
    // The inactive object carries the same tag, so a count of 1 shows the list query leaves it out
    // too.
    EXPECT_EQ(world.engine().FindAllWithTag("GridPanels").size(), 1u);
}

TEST_F(LifecycleTest, ExceptionInAComponentIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Component {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    world.engine().CreateEmptyScene("s");
    // Created first, so in the default order it throws before the Recorder's turn. The Recorder's
    // update then proves that the rest of the phase still ran.
    world.engine().CreateObject("a")->AddComponent<Thrower>();
    world.engine().CreateObject("b")->AddComponent<Recorder>();
    world.Step();
    EXPECT_TRUE(world.LogContains("boom"));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "r:update"), g_calls.end());
}

TEST_F(LifecycleTest, ReverseOrderRunsComponentsBackwards) {
    world.engine().CreateEmptyScene("s");
    world.engine().CreateObject("a")->AddComponent<Recorder>()->label = "a";
    world.engine().CreateObject("b")->AddComponent<Recorder>()->label = "b";
    // Switched before the first frame, so start is reversed as well. The phases themselves keep
    // their order: both starts come before any update, and both updates before any late update.
    world.engine().SetReverseUpdateOrder(true);
    g_calls.clear();
    world.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"b:start", "a:start", "b:update", "a:update", "b:late", "a:late"}));
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    world.engine().CreateEmptyScene("s");
    GameObject* p = world.engine().CreateObject("p");
    p->transform().SetLocalPosition({10, 0, 1});
    p->transform().SetLocalRotationZ(90);
    GameObject* c = world.engine().CreateObject("c", p);
    c->transform().SetLocalPosition({1, 0, 0});
    Vec3 w = c->position();
    // The parent's quarter turn takes the child's (1, 0) to (0, 1), and adding the parent's (10,
    // 0) gives (10, 1).
    EXPECT_NEAR(w.x, 10, 1e-5);
    EXPECT_NEAR(w.y, 1, 1e-5);
    // Sets a world position, so the local one must be worked back through the parent's turn and
    // offset: in x and y it becomes (0, 10).
    c->SetPosition({0, 0, 0});
    EXPECT_NEAR(c->position().x, 0, 1e-5);
    EXPECT_NEAR(c->position().y, 0, 1e-5);
    p->transform().SetLocalScale({-1, 1, 1});
    p->transform().SetLocalRotationZ(0);
    c->transform().SetLocalPosition({2, 0, 0});
    // The local 2 is scaled by -1 and then moved by the parent's 10: 10 - 2 = 8.
    EXPECT_NEAR(c->position().x, 8, 1e-5) << "negative scale mirrors";
}

}  // namespace
}  // namespace pel
