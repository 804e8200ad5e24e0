/*
 * Checks how the selection moves between controls by direction: which neighbour a button finds,
 * which controls are passed over, and how key presses and held keys drive the event system. The
 * fixture tests ask a button for its neighbour directly or press keys and read the selected
 * object's name. The repeat test builds its own long row and steps time by hand, because its
 * result depends on the exact frame times.
 */
#include <gtest/gtest.h>

#include "ui_test_world.h"

namespace pel {
namespace {

// Buttons laid out like a small menu page, 40x20 each (positions are lower-left corners):
//
//   Up       (100, 140)
//   Origin   (100, 100)    Right    (200, 100)
//   Diagonal (170, 60)
class Navigation : public testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas("Canvas");
        events = ui.MakeEventSystem();
        origin = Make("Origin", {100, 100});
        right = Make("Right", {200, 100});
        up = Make("Up", {100, 140});
        diagonal = Make("Diagonal", {170, 60});
    }
    Button* Make(const char* name, Vec2 at) { return ui.MakeControl<Button>(canvas->gameObject(), name, at, {40, 20}); }
    // Gives "nothing" for an empty selection, so the tests can compare names without a null check.
    std::string Selected() const {
        GameObject* o = events->currentSelectedGameObject();
        return o ? o->name() : "nothing";
    }

    test::UiWorld ui{320, 180};
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    Button *origin = nullptr, *right = nullptr, *up = nullptr, *diagonal = nullptr;
};

TEST_F(Navigation, AutomaticPicksTheNeighbourMostInLine) {
    // Between centres, Right is 100 pixels away and Diagonal about 81 (70 across, 40 down), so
    // distance alone would pick the wrong one.
    EXPECT_EQ(origin->FindSelectableOnRight(), right) << "straight ahead beats the nearer diagonal";
    EXPECT_EQ(origin->FindSelectableOnUp(), up);
    EXPECT_EQ(origin->FindSelectableOnLeft(), nullptr);
    EXPECT_EQ(origin->FindSelectableOnDown(), diagonal);
    EXPECT_EQ(right->FindSelectableOnLeft(), origin);
    EXPECT_EQ(up->FindSelectableOnDown(), origin);
    // From Diagonal's centre, Right is 50 pixels away, Origin about 81 and Up about 106.
    EXPECT_EQ(diagonal->FindSelectableOnUp(), right) << "the nearest wins when none is straight ahead";
}

TEST_F(Navigation, OnlyInteractableControlsThatTakePartAreChosen) {
    right->interactable = false;
    EXPECT_EQ(origin->FindSelectableOnRight(), diagonal);
    // Each way of taking Right out is undone before the next, so every check tests a single
    // reason.
    right->interactable = true;
    right->navigation = NavigationMode::None;
    EXPECT_EQ(origin->FindSelectableOnRight(), diagonal);
    right->navigation = NavigationMode::Automatic;
    right->gameObject()->SetActive(false);
    EXPECT_EQ(origin->FindSelectableOnRight(), diagonal);
    right->gameObject()->SetActive(true);

    Canvas* hidden = ui.MakeCanvas("Hidden");
    // Ghost sits between Origin and Right on the same line, so it would be picked if its canvas
    // were not hidden.
    ui.MakeControl<Button>(hidden->gameObject(), "Ghost", {150, 100}, {40, 20});
    hidden->SetEnabled(false);
    EXPECT_EQ(origin->FindSelectableOnRight(), right) << "controls of a hidden canvas are out of reach";
}

TEST_F(Navigation, ModesLimitTheAxesAndExplicitNeighboursOverrideGeometry) {
    origin->navigation = NavigationMode::Vertical;
    EXPECT_EQ(origin->FindSelectableOnRight(), nullptr);
    EXPECT_EQ(origin->FindSelectableOnUp(), up);
    origin->navigation = NavigationMode::Horizontal;
    EXPECT_EQ(origin->FindSelectableOnUp(), nullptr);
    origin->navigation = NavigationMode::Explicit;
    origin->selectOnRight = diagonal;
    EXPECT_EQ(origin->FindSelectableOnRight(), diagonal);
    // An explicit link that is not set gives no neighbour; there is no fallback to geometry,
    // although Up lies straight above.
    EXPECT_EQ(origin->FindSelectableOnUp(), nullptr);
}

TEST_F(Navigation, ArrowKeysMoveTheSelection) {
    origin->Select();
    ui.PressKey(Key::Right);
    EXPECT_EQ(Selected(), "Right");
    ui.PressKey(Key::Left);
    ui.PressKey(Key::Up);
    EXPECT_EQ(Selected(), "Up");
    ui.PressKey(Key::Up);
    EXPECT_EQ(Selected(), "Up") << "no neighbour: the selection stays";
    // S counts as down, just like the arrow key, and leads from Up back to Origin.
    ui.PressKey(Key::S);
    EXPECT_EQ(Selected(), "Origin");
}

TEST_F(Navigation, NothingSelectedMeansNothingMoves) {
    ui.PressKey(Key::Right);
    EXPECT_EQ(Selected(), "nothing");
}

TEST(NavigationRepeat, AHeldPushRepeatsAfterTheDelayThenAtTheRate) {
    // Wide enough for the whole row: the last button starts at 950 and ends at 990.
    test::UiWorld ui{2000, 100};
    Canvas* canvas = ui.MakeCanvas("Canvas");
    EventSystem* events = ui.MakeEventSystem();
    events->repeatDelay = 0.3f;
    // Ten moves per second is one per 0.1 s, but moves happen only on frames. With 0.04 s frames
    // the first one at or past 0.1 s comes after three, so the steps are 0.12 s apart.
    events->inputActionsPerSecond = 10;
    std::vector<Button*> row;
    for (int i = 0; i < 20; ++i)
        row.push_back(ui.MakeControl<Button>(canvas->gameObject(), "B" + std::to_string(i), {i * 50.f, 0}, {40, 20}));
    row[0]->Select();
    auto index = [&] {
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i]->IsSelected()) return int(i);
        return -1;
    };

    ui.devices().OnKey(Key::Right, true);
    ui.Frame(0.04f);
    EXPECT_EQ(index(), 1) << "the push moves at once";
    ui.Frames(7, 0.04f);  // 0.32 s
    EXPECT_EQ(index(), 1) << "then waits for the repeat delay";
    ui.Frame(0.04f);  // 0.36 s: past 0.04 + 0.3
    EXPECT_EQ(index(), 2);
    ui.Frames(12, 0.04f);  // to 0.84 s: moves at 0.48, 0.60, 0.72 and 0.84
    EXPECT_EQ(index(), 6);
    // Letting go ends the repeat, and the next push must not wait for what was left of the old
    // delay or interval.
    ui.devices().OnKey(Key::Right, false);
    ui.Frames(3, 0.04f);
    EXPECT_EQ(index(), 6);
    ui.devices().OnKey(Key::Right, true);
    ui.Frame(0.04f);
    EXPECT_EQ(index(), 7) << "a new push moves at once again";
}

}  // namespace
}  // namespace pel
