/*
 * Sends level events to lists of objects and reads back from the recorders' shared journal who
 * heard them and in what order. The fixture gives a test its own world with one empty scene. It
 * also empties the journal, which is static and would otherwise carry entries over from an earlier
 * test.
 */
#include "levels/level_events.h"

#include <gtest/gtest.h>

#include "levels/level_event_recorder.h"
#include "support/test_world.h"

namespace pel {
namespace {

using test::LevelEventRecorder;

class LevelEventsTest : public ::testing::Test {
protected:
    test::TestWorld world;
    void SetUp() override {
        world.engine().CreateEmptyScene("levels/events");
        LevelEventRecorder::Journal().clear();
    }
    LevelEventRecorder* Recorder(GameObject* o, const std::string& label, bool throws = false) {
        auto* r = o->AddComponent<LevelEventRecorder>();
        r->label = label;
        r->throws = throws;
        return r;
    }
    std::vector<std::string>& journal() { return LevelEventRecorder::Journal(); }
};

TEST_F(LevelEventsTest, ReachesEveryTargetComponentInListOrder) {
    GameObject* a = world.engine().CreateObject("A");
    GameObject* b = world.engine().CreateObject("B");
    Recorder(a, "a1");
    Recorder(a, "a2");
    Recorder(b, "b");
    // The list names b first although a was created first, so the expected order follows the list,
    // not creation. Within a, the components answer in the order they were added.
    BroadcastLevelEvent({b, a}, LevelEvent::End);
    BroadcastLevelEvent({b, a}, LevelEvent::Begin);
    EXPECT_EQ(journal(), (std::vector<std::string>{"b:End", "a1:End", "a2:End", "b:Begin", "a1:Begin", "a2:Begin"}));
}

TEST_F(LevelEventsTest, SkipsWhatCannotReceive) {
    GameObject* inactive = world.engine().CreateObject("Inactive");
    Recorder(inactive, "inactive");
    inactive->SetActive(false);
    GameObject* parentOff = world.engine().CreateObject("ParentOff");
    GameObject* child = world.engine().CreateObject("Child", parentOff);
    Recorder(child, "child of inactive");
    parentOff->SetActive(false);
    GameObject* mixed = world.engine().CreateObject("Mixed");
    // One object holds a disabled and an enabled recorder, which shows that the check is made per
    // component and not just per object.
    Recorder(mixed, "disabled")->SetEnabled(false);
    Recorder(mixed, "enabled");
    GameObject* withChild = world.engine().CreateObject("WithChild");
    Recorder(world.engine().CreateObject("OnlyChild", withChild), "grandchild");
    GameObject* gone = world.engine().CreateObject("Gone");
    Recorder(gone, "gone");
    // The reference is taken while the object is alive, so the list below carries one to an object
    // that Destroy has since been called on.
    Ref<GameObject> goneRef(gone);
    Engine::Destroy(gone);

    BroadcastLevelEvent({inactive, child, nullptr, mixed, withChild, goneRef}, LevelEvent::End);
    // Only the enabled component of an active object; not children of a listed object.
    EXPECT_EQ(journal(), (std::vector<std::string>{"enabled:End"}));
}

TEST_F(LevelEventsTest, AThrowingReceiverIsLoggedAndTheRestStillHear) {
    GameObject* a = world.engine().CreateObject("A");
    GameObject* b = world.engine().CreateObject("B");
    Recorder(a, "bad", true);
    Recorder(a, "after bad");
    Recorder(b, "b");
    BroadcastLevelEvent({a, b}, LevelEvent::End);
    EXPECT_EQ(journal(), (std::vector<std::string>{"bad:End", "after bad:End", "b:End"}));
    bool logged = false;
    // The recorder throws its label plus " cannot end", so finding that text in an Exception entry
    // ties the log line to this receiver.
    for (auto& m : Log::History())
        logged = logged || (m.type == LogType::Exception && m.text.find("bad cannot end") != std::string::npos);
    EXPECT_TRUE(logged);
}

TEST_F(LevelEventsTest, AReceiverThatDestroysItsNeighbourIsSafe) {
    struct Destroyer : Component, ILevelEventTarget {
        Component* victim = nullptr;
        void Begin() override {}
        void End() override { Engine::Destroy(victim); }
    };
    GameObject* a = world.engine().CreateObject("A");
    // The Destroyer is added before its victim, so its End runs first and the victim is destroyed
    // before its own turn. The journal stays empty because the victim is the one recorder here.
    auto* d = a->AddComponent<Destroyer>();
    d->victim = Recorder(a, "victim");
    BroadcastLevelEvent({a}, LevelEvent::End);
    EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace pel
