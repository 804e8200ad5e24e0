/*
 * Checks which element the UI raycasts report at a screen point, and when the pointer counts as
 * being over the interface. Hits follow the draw order backwards: canvas sorting order decides
 * first, then the hierarchy, with the last drawn element on top. The tests change order,
 * parentage, enabled state and raycastTarget, then query the same points again, mostly without
 * running a frame, so the answers have to come from the current state.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ui_test_world.h"

namespace pel {
namespace {

// Two overlapping boxes on one canvas: Back (0..100) and, drawn after it, Front (50..150).
class HitTest : public testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas("Canvas");
        back = ui.MakeBox(canvas->gameObject(), "Back", {0, 0}, {100, 100});
        // Creation order matters: Front has to be the later sibling to be drawn over Back where
        // they overlap, from 50 to 100 on both axes.
        front = ui.MakeBox(canvas->gameObject(), "Front", {50, 50}, {100, 100});
    }
    test::UiWorld ui{320, 180};
    Canvas* canvas = nullptr;
    GameObject* back = nullptr;
    GameObject* front = nullptr;
};

TEST_F(HitTest, TheElementDrawnLastIsOnTop) {
    EXPECT_EQ(RaycastUiTopmost({75, 75}), front);
    EXPECT_EQ(RaycastUiTopmost({25, 25}), back);
    EXPECT_EQ(RaycastUiTopmost({200, 160}), nullptr);
    // The full list runs from the topmost hit down, so its first entry agrees with
    // RaycastUiTopmost.
    auto hits = RaycastUi({75, 75});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, front);
    EXPECT_EQ(hits[1].object, back);
    EXPECT_TRUE(IsPointerOverUi({75, 75}));
    EXPECT_FALSE(IsPointerOverUi({200, 160}));
}

TEST_F(HitTest, AChildIsOverItsParentAndALaterSiblingOverAnEarlierOnesChildren) {
    // Placed relative to Back, whose corner is at the origin, so it covers 60 to 90 on both axes
    // and lies wholly under Front.
    GameObject* backChild = ui.MakeBox(back, "BackChild", {60, 60}, {30, 30});
    EXPECT_EQ(RaycastUiTopmost({75, 75}), front) << "Front comes after Back's whole subtree";
    EXPECT_EQ(RaycastUiTopmost({70, 70}), front);
    // y = 45 is below both Front (from 50) and BackChild (from 60), which leaves Back.
    EXPECT_EQ(RaycastUiTopmost({65, 45}), back);
    // The child now spans y 30 to 60, so the same point hits it, clear of Front's lower edge.
    backChild->GetComponent<RectTransform>()->SetAnchoredPosition({60, 30});
    EXPECT_EQ(RaycastUiTopmost({65, 45}), backChild);
    GameObject* frontChild = ui.MakeBox(front, "FrontChild", {0, 0}, {20, 20});
    EXPECT_EQ(RaycastUiTopmost({60, 60}), frontChild);
}

TEST(HitTestCases, ElementsThatDoNotCatchThePointerAreSeenThrough) {
    struct Scene {
        Canvas* canvas;
        GameObject* back;
        GameObject* front;
    };
    // One change to the two-box scene and the name expected on top afterwards. The point (75, 75)
    // lies in both boxes, so taking Front out must reveal Back, and taking the canvas out must
    // leave nothing.
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        const char* expected;  // at (75, 75); null for nothing
    };
    const Case cases[] = {
        {"nothing changed", [](Scene&) {}, "Front"},
        {"front image is no raycast target", [](Scene& s) { s.front->GetComponent<UiImage>()->raycastTarget = false; }, "Back"},
        {"front image disabled", [](Scene& s) { s.front->GetComponent<UiImage>()->SetEnabled(false); }, "Back"},
        {"front object inactive", [](Scene& s) { s.front->SetActive(false); }, "Back"},
        {"front destroyed", [](Scene& s) { Engine::Destroy(s.front); }, "Back"},
        {"a transparent front still catches", [](Scene& s) { s.front->GetComponent<UiImage>()->SetAlpha(0); }, "Front"},
        {"canvas disabled", [](Scene& s) { s.canvas->SetEnabled(false); }, nullptr},
        {"canvas object inactive", [](Scene& s) { s.canvas->gameObject()->SetActive(false); }, nullptr},
        {"canvas destroyed", [](Scene& s) { Engine::Destroy(s.canvas->gameObject()); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh world per case keeps one case's disabled or destroyed objects out of the next.
        test::UiWorld ui{320, 180};
        Scene s;
        s.canvas = ui.MakeCanvas("Canvas");
        s.back = ui.MakeBox(s.canvas->gameObject(), "Back", {0, 0}, {100, 100});
        s.front = ui.MakeBox(s.canvas->gameObject(), "Front", {50, 50}, {100, 100});
        // No frame runs between the change and the raycast, so even a destroyed object has to be
        // out of reach at once.
        c.change(s);
        GameObject* hit = RaycastUiTopmost({75, 75});
        // Names are compared because a case knows no pointers. Null is mapped to "nothing" on both
        // sides, since a std::string cannot be built from a null pointer.
        EXPECT_EQ(hit ? hit->name() : std::string("nothing"), c.expected ? c.expected : "nothing");
        EXPECT_EQ(IsPointerOverUi({75, 75}), c.expected != nullptr);
    }
}

TEST_F(HitTest, CanvasSortingOrderBeatsCreationOrder) {
    Canvas* overlay = ui.MakeCanvas("Overlay", 5);
    GameObject* popup = ui.MakeBox(overlay->gameObject(), "Popup", {70, 70}, {20, 20});
    Canvas* under = ui.MakeCanvas("Under", -1);
    ui.MakeBox(under->gameObject(), "Backdrop", {0, 0}, {320, 180});

    EXPECT_EQ(RaycastUiTopmost({75, 75}), popup);
    // The order is read again at each raycast; at -5 the overlay drops below both other canvases
    // and Front wins.
    overlay->sortingOrder = -5;
    EXPECT_EQ(RaycastUiTopmost({75, 75}), front);
    overlay->SetEnabled(false);
    overlay->sortingOrder = 5;
    EXPECT_EQ(RaycastUiTopmost({75, 75}), front) << "a disabled canvas lets the pointer through";
    // With the overlay off as well, only the backdrop at order -1 is left under the point.
    canvas->SetEnabled(false);
    EXPECT_EQ(RaycastUiTopmost({75, 75})->name(), "Backdrop");
}

TEST_F(HitTest, ADisabledNestedCanvasHidesOnlyItsOwnPart) {
    GameObject* group = ui.world.engine().CreateObject("Group", canvas->gameObject());
    Canvas* nested = group->AddComponent<Canvas>();
    GameObject* inner = ui.MakeBox(group, "Inner", {200, 100}, {40, 40});
    EXPECT_EQ(RaycastUiTopmost({210, 110}), inner);
    // Inner belongs to the nested canvas and vanishes with it, while Front, directly under the
    // outer canvas, can still be hit.
    nested->SetEnabled(false);
    EXPECT_EQ(RaycastUiTopmost({210, 110}), nullptr);
    EXPECT_EQ(RaycastUiTopmost({75, 75}), front);
    EXPECT_EQ(Canvas::RootCanvasesInDrawOrder().size(), 1u) << "a nested canvas is not a layer of its own";
}

TEST_F(HitTest, LabelsLetThePointerThroughUnlessAsked) {
    GameObject* caption = ui.world.engine().CreateObject("Caption", canvas->gameObject());
    auto* label = caption->AddComponent<UiLabel>();
    label->text = "Options";
    EXPECT_EQ(RaycastUiTopmost({200, 160}), nullptr) << "a label over empty screen catches nothing";
    // The label's rect covered the point all along; only this flag, off by default on labels,
    // makes it catch the pointer.
    label->raycastTarget = true;
    EXPECT_EQ(RaycastUiTopmost({200, 160}), caption);
}

TEST_F(HitTest, PointerOverUiReadsTheInputPointer) {
    ui.MoveMouse({75, 75});
    EXPECT_TRUE(IsPointerOverUi());
    ui.MoveMouse({300, 170});
    EXPECT_FALSE(IsPointerOverUi());
    // A finger drives the pointer too.
    ui.devices().OnTouchDown(0, {20, 20});
    // The touch reaches the pointer when the frame runs. (20, 20) lies on Back, whereas the mouse
    // was left over empty screen, so a true result must come from the finger.
    ui.Frame();
    EXPECT_TRUE(IsPointerOverUi());
}

}  // namespace
}  // namespace pel
