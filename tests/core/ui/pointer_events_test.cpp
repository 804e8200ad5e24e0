/*
 * Checks which pointer, drag and selection events the EventSystem sends, to which object and in
 * what order. Recorder components on two nested boxes write into one shared log; a test moves the
 * mouse or fingers, runs frames, and compares the log with the expected sequence. Input takes
 * effect only when a frame runs, which the mouse helpers do themselves, while tests that feed the
 * devices directly must call Frame. Taking the log also empties it, so each comparison covers just
 * the events since the last one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ui_test_world.h"

namespace pel {

// Writes every interface event it receives into a shared log as "Name:event".
class UiEventRecorder : public Component,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public ISelectHandler,
                        public IDeselectHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    // Not owned; the fixture points it at its own log. While it is null, Note does nothing.
    std::vector<std::string>* log = nullptr;
    std::vector<std::pair<int, Vec2>> drags;  // pointer id and delta of each drag event
    // Runs after "select" is logged, while the selection change is still being delivered. May be
    // empty.
    std::function<void()> onSelect;

    // Puts the object's name in front, so that one log can show the order of events across several
    // objects.
    void Note(const char* what) {
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnSelect(BaseEventData&) override {
        Note("select");
        if (onSelect) onSelect();
    }
    void OnDeselect(BaseEventData&) override { Note("deselect"); }
    void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
    void OnDrag(PointerEventData& e) override {
        Note("drag");
        drags.emplace_back(e.pointerId, e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Note("end-drag"); }
};

namespace {

// Outer (0..200 x 0..100) holds Inner (0..50 x 0..50); both record.
class PointerEvents : public testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas("Canvas");
        events = ui.MakeEventSystem();
        outer = Record(ui.MakeBox(canvas->gameObject(), "Outer", {0, 0}, {200, 100}));
        inner = Record(ui.MakeBox(outer->gameObject(), "Inner", {0, 0}, {50, 50}));
        // Parks the mouse outside Outer, whose right edge is at 200 and top at 100, so that a
        // test's first move onto a box counts as entering it.
        ui.MoveMouse({300, 150});
    }
    UiEventRecorder* Record(GameObject* o) {
        auto* r = o->AddComponent<UiEventRecorder>();
        r->log = &log;
        return r;
    }
    // Hands over the events so far and leaves the log empty for the next step.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    test::UiWorld ui{320, 180};
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    UiEventRecorder* outer = nullptr;
    UiEventRecorder* inner = nullptr;
    std::vector<std::string> log;
};

// The point (20, 20) lies in both boxes, (150, 20) in Outer only and (300, 150) in neither. Both
// enter and exit are sent to the inner element first, and Outer gets no exit while the pointer is
// still inside it.
TEST_F(PointerEvents, EnterAndExitFollowTheHoveredChain) {
    ui.MoveMouse({20, 20});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:enter", "Outer:enter"}));
    ui.MoveMouse({25, 20});
    EXPECT_TRUE(Take().empty()) << "moving within an element sends nothing";
    ui.MoveMouse({150, 20});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:exit"})) << "still inside Outer";
    ui.MoveMouse({20, 20});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:enter"}));
    ui.MoveMouse({300, 150});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:exit", "Outer:exit"}));
    EXPECT_FALSE(events->IsPointerOverGameObject());
}

TEST_F(PointerEvents, DownUpAndClickGoToTheNearestHandler) {
    ui.MoveMouse({20, 20});
    Take();
    ui.Tap({20, 20});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:down", "Inner:up", "Inner:click"}));
    // Only the recorder is disabled. Inner's image still catches the pointer, so the event starts
    // at Inner and climbs to Outer.
    inner->SetEnabled(false);
    ui.Tap({20, 20});
    EXPECT_EQ(Take(), (std::vector<std::string>{"Outer:down", "Outer:up", "Outer:click"}))
        << "a disabled handler passes the event to its parent";
}

// The second call selects what is already selected and sends nothing. Clearing at the end sends a
// deselect without a select.
TEST_F(PointerEvents, SelectionChangesSendDeselectThenSelect) {
    events->SetSelectedGameObject(inner->gameObject());
    events->SetSelectedGameObject(inner->gameObject());
    events->SetSelectedGameObject(outer->gameObject());
    events->ClearSelection();
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:select", "Inner:deselect", "Outer:select", "Outer:deselect"}));
}

// The handler asks for Outer while Inner's selection is still being delivered. That request is
// logged and dropped, so Inner stays selected.
TEST_F(PointerEvents, SelectingFromASelectHandlerIsRefused) {
    inner->onSelect = [&] { events->SetSelectedGameObject(outer->gameObject()); };
    events->SetSelectedGameObject(inner->gameObject());
    EXPECT_EQ(events->currentSelectedGameObject(), inner->gameObject());
    EXPECT_TRUE(ui.world.LogContains("while a selection change is being delivered"));
}

TEST_F(PointerEvents, DragsStartPastTheThresholdAndCarryTheirDelta) {
    events->dragThreshold = 10;
    // The press at (100, 50) is right of Inner, which ends at x = 50, so Outer alone receives the
    // events.
    ui.MouseDown({100, 50});
    ui.devices().OnMouseMove({106, 50});
    ui.Frame();
    EXPECT_TRUE(outer->drags.empty()) << "6 pixels is not yet a drag";
    // Now about 12.4 pixels from the press, past the threshold of 10.
    ui.devices().OnMouseMove({112, 53});
    ui.Frame();
    ui.devices().OnMouseMove({112, 53});
    ui.Frame();  // no movement: no drag event
    ui.MouseUp({112, 53});
    std::vector<std::string> got = Take();
    // A drag does not cancel the click: the release is still over Outer, so it gets up and click,
    // and end-drag comes last.
    std::vector<std::string> want = {"Outer:enter", "Outer:down", "Outer:begin-drag", "Outer:drag", "Outer:up",
                                     "Outer:click", "Outer:end-drag"};
    EXPECT_EQ(got, want);
    ASSERT_EQ(outer->drags.size(), 1u);
    // The delta counts from the previous frame, not from the press: (112, 53) minus (106, 50) is
    // (6, 3), where the press would give (12, 3).
    EXPECT_EQ(outer->drags[0].second, Vec2(6, 3));
}

TEST_F(PointerEvents, EachFingerDragsWithItsOwnDelta) {
    ui.devices().OnTouchDown(0, {100, 50});
    ui.devices().OnTouchDown(1, {150, 50});
    ui.Frame();
    ui.devices().OnTouchMove(0, {112, 50});
    ui.devices().OnTouchMove(1, {135, 53});
    ui.Frame();
    ASSERT_EQ(outer->drags.size(), 2u);
    EXPECT_EQ(outer->drags[0], (std::pair<int, Vec2>{0, {12, 0}}));
    EXPECT_EQ(outer->drags[1], (std::pair<int, Vec2>{1, {-15, 3}}));
    // Finger 1 stays still in this frame and so adds no drag event; the new entry belongs to
    // finger 0.
    ui.devices().OnTouchMove(0, {113, 50});
    ui.Frame();
    ASSERT_EQ(outer->drags.size(), 3u) << "a started drag reports even small moves";
    EXPECT_EQ(outer->drags[2], (std::pair<int, Vec2>{0, {1, 0}}));
    ui.devices().OnTouchUp(0);
    ui.devices().OnTouchUp(1);
    ui.Frame();
    std::vector<std::string> got = Take();
    EXPECT_EQ(std::count(got.begin(), got.end(), "Outer:begin-drag"), 2);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Outer:end-drag"), 2);
}

// Disabling acts at once, without a frame. The held press ends with an up but no click, and then
// both hovered boxes get their exit. With no other event system around, current becomes null.
TEST_F(PointerEvents, DisablingTheEventSystemLetsGoOfEverything) {
    ui.MouseDown({20, 20});
    Take();
    events->SetEnabled(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Inner:up", "Inner:exit", "Outer:exit"}));
    EXPECT_EQ(EventSystem::current.get(), nullptr);
}

// The log is not emptied between the taps, so the click count goes from 1 to 2. The frame after
// Destroy gives the spare system the chance to become current.
TEST_F(PointerEvents, ASecondEventSystemTakesOverWhenTheFirstGoes) {
    EventSystem* spare = ui.MakeEventSystem();
    EXPECT_EQ(EventSystem::current.get(), events);
    ui.Tap({20, 20});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Inner:click"), 1) << "only one system delivers";
    Engine::Destroy(events->gameObject());
    ui.Frame();
    EXPECT_EQ(EventSystem::current.get(), spare);
    ui.Tap({20, 20});
    EXPECT_EQ(std::count(log.begin(), log.end(), "Inner:click"), 2);
}

TEST(PointerEnterSelects, OnlyWhenAskedAndOnlyControlsThatTakePart) {
    test::UiWorld ui{320, 180};
    Canvas* canvas = ui.MakeCanvas("Canvas");
    EventSystem* events = ui.MakeEventSystem();
    auto* a = ui.MakeControl<Button>(canvas->gameObject(), "A", {0, 0}, {50, 50});
    auto* b = ui.MakeControl<Button>(canvas->gameObject(), "B", {100, 0}, {50, 50});
    b->navigation = NavigationMode::None;
    ui.MoveMouse({20, 20});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
    events->selectOnPointerEnter = true;
    // The pointer was already over A when the option was switched on, and only a new enter
    // selects. It therefore moves to a spot outside both buttons and comes back.
    ui.MoveMouse({200, 150});
    ui.MoveMouse({20, 20});
    EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject());
    ui.MoveMouse({120, 20});
    EXPECT_EQ(events->currentSelectedGameObject(), a->gameObject()) << "B takes no part in selection";
}

}  // namespace
}  // namespace pel
