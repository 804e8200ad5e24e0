/*
 * Plays pointer, touch and key input into a small simulated screen and checks how buttons,
 * toggles, sliders and on-screen buttons react. A UiWorld owns the devices and the frame loop: raw
 * device events take effect once Frame runs, while helpers such as MouseDown and Tap show their
 * result as soon as they return. Controls report through listeners that append to counters and
 * lists, so the tests can check order and repetition as well as the final state. Selection lives
 * in the event system and decides which control receives keys.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ui_test_world.h"

namespace pel {
namespace {

// A button at (100..200, 100..140) on a pixel canvas, with an event system, counting its events.
class ButtonInput : public testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas("Canvas");
        events = ui.MakeEventSystem();
        button = ui.MakeControl<Button>(canvas->gameObject(), "Play", {100, 100}, {100, 40});
        button->onClick.AddListener([this] { ++clicks; });
        button->onPress.AddListener([this] { log.push_back("press"); });
        button->onRelease.AddListener([this] { log.push_back("release"); });
        // Parks the pointer outside the button, so tests begin without a hover.
        ui.MoveMouse({10, 10});
    }
    test::UiWorld ui{320, 180};
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    Button* button = nullptr;
    int clicks = 0;
    std::vector<std::string> log;
};

TEST_F(ButtonInput, ClickNeedsDownAndUpInsideTheButton) {
    struct Case {
        const char* what;
        Vec2 down, up;
        int clicks;
    };
    // A click needs both halves of the gesture on the button: neither sliding off before release
    // nor sliding on after a press elsewhere counts.
    const Case cases[] = {
        {"down and up inside", {150, 120}, {110, 105}, 1},
        {"down inside, up outside", {150, 120}, {250, 120}, 0},
        {"down outside, up inside", {250, 120}, {150, 120}, 0},
        {"both outside", {10, 10}, {20, 20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        ui.MouseDown(c.down);
        EXPECT_EQ(clicks, 0) << "nothing clicks on the way down";
        ui.MouseUp(c.up);
        EXPECT_EQ(clicks, c.clicks);
        ui.MoveMouse({10, 10});
    }
}

TEST_F(ButtonInput, PressAndReleaseFollowThePointerWhereverItIsReleased) {
    ui.MouseDown({150, 120});
    EXPECT_EQ(log, (std::vector<std::string>{"press"}));
    EXPECT_TRUE(button->isPointerDown());
    EXPECT_EQ(button->currentState(), SelectionState::Pressed);
    // The release is reported to the button that took the press, even though the pointer is
    // outside it by now. A listener that starts something on press can rely on being told to stop.
    ui.MouseUp({300, 170});
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
    EXPECT_FALSE(button->isPointerDown());
}

TEST_F(ButtonInput, AButtonSwitchedOffWhileHeldStillReleases) {
    ui.MouseDown({150, 120});
    // Disabling ends the press at once, without waiting for the pointer. The later mouse up finds
    // nothing held, so it raises neither a click nor another release.
    button->SetEnabled(false);
    EXPECT_EQ(log, (std::vector<std::string>{"press", "release"}));
    ui.MouseUp({150, 120});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(log.size(), 2u) << "no second release";
}

TEST_F(ButtonInput, NothingHappensWhileTheButtonCannotAct) {
    struct Case {
        const char* what;
        std::function<void()> off, on;
    };
    // Each row pairs a way of switching the button off with its undo, since the rows share one
    // button.
    const Case cases[] = {
        {"not interactable", [&] { button->interactable = false; }, [&] { button->interactable = true; }},
        {"component disabled", [&] { button->SetEnabled(false); }, [&] { button->SetEnabled(true); }},
        {"canvas hidden", [&] { canvas->SetEnabled(false); }, [&] { canvas->SetEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        log.clear();
        c.off();
        ui.Tap({150, 120});
        // Calling Click from code is held to the same conditions as a real tap.
        button->Click();
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(log.empty());
        // The tap after switching back on shows that the silence came from the off state and not
        // from a missed position.
        c.on();
        ui.Tap({150, 120});
        EXPECT_EQ(clicks, 1);
    }
}

TEST_F(ButtonInput, AClickOnACaptionReachesTheButtonBelowIt) {
    GameObject* caption = ui.world.engine().CreateObject("Caption", button->gameObject());
    auto* label = caption->AddComponent<UiLabel>();
    label->text = "Play";
    label->raycastTarget = true;
    // Without the caption on top, the tap would hit the button directly and prove nothing, so the
    // test stops here if it is not.
    ASSERT_EQ(RaycastUiTopmost({150, 120}), caption);
    ui.Tap({150, 120});
    EXPECT_EQ(clicks, 1);
    // Selection goes to the button that handled the press, not to the caption that was hit.
    EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject());
}

TEST_F(ButtonInput, UseClicksTheSelectedButtonOnly) {
    ui.PressKey(Key::Space);
    EXPECT_EQ(clicks, 0) << "nothing is selected yet";
    // Keys go to the selected control, and the pointer position plays no part: it is still outside
    // the button.
    button->Select();
    ui.PressKey(Key::Space);
    EXPECT_EQ(clicks, 1);
    events->ClearSelection();
    ui.PressKey(Key::Return);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonInput, PressingSelectsAndPressingEmptyScreenClearsTheSelection) {
    ui.Tap({150, 120});
    EXPECT_EQ(events->currentSelectedGameObject(), button->gameObject());
    EXPECT_TRUE(button->IsSelected());
    ui.Tap({300, 20});
    EXPECT_EQ(events->currentSelectedGameObject(), nullptr);
}

TEST_F(ButtonInput, ATouchClicksLikeTheMouse) {
    // The 3 identifies the finger and has to be the same for down, move and up. A Frame between
    // the events lets the button see them one at a time.
    ui.devices().OnTouchDown(3, {150, 120});
    ui.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"press"}));
    ui.devices().OnTouchMove(3, {155, 118});
    ui.Frame();
    ui.devices().OnTouchUp(3);
    ui.Frame();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPointerInside()) << "a lifted finger hovers nothing";
    ui.Frame();
    EXPECT_FALSE(button->isPointerInside()) << "nor does the pointer it leaves behind";
}

TEST_F(ButtonInput, StateTintsTheButtonsImageAfterTheFrame) {
    button->highlightedColor = {0.5f, 0.5f, 0.5f, 1};
    button->disabledColor = {1, 1, 1, 0.25f};
    UiImage* img = button->GetComponent<UiImage>();
    img->color = {1, 0, 0, 1};
    ui.MoveMouse({150, 120});
    EXPECT_EQ(button->currentState(), SelectionState::Highlighted);
    // The state colour is multiplied into the image's own: red at 1 times 0.5 gives 0.5, and the
    // zero channels stay zero.
    EXPECT_EQ(img->drawColor(), Color(0.5f, 0, 0, 1));
    // The pointer is still over the button, so this also shows that being disabled takes
    // precedence over being highlighted.
    button->interactable = false;
    ui.Frame();
    EXPECT_EQ(img->drawColor(), Color(1, 0, 0, 0.25f));
    EXPECT_EQ(img->color, Color(1, 0, 0, 1)) << "the authored colour is left alone";
}

TEST(ToggleControl, ClicksFlipItAndRaiseTheNewState) {
    test::UiWorld ui{320, 180};
    Canvas* canvas = ui.MakeCanvas("Canvas");
    ui.MakeEventSystem();
    auto* toggle = ui.MakeControl<Toggle>(canvas->gameObject(), "Fullscreen", {0, 0}, {40, 40});
    toggle->graphic = ui.MakeBox(toggle->gameObject(), "Check", {5, 5}, {30, 30})->GetComponent<UiImage>();
    std::vector<bool> changes;
    toggle->onValueChanged.AddListener([&](bool on) { changes.push_back(on); });
    ui.Frame();
    EXPECT_FALSE(toggle->graphic->enabled()) << "the check mark hides while off";

    ui.Tap({20, 20});
    EXPECT_TRUE(toggle->GetIsOn());
    EXPECT_TRUE(toggle->graphic->enabled());
    ui.Tap({20, 20});
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));

    // The toggle is already off, so this raises nothing. The next call does change the state and
    // the check mark, but silently.
    toggle->SetIsOn(false);
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(changes.size(), 2u) << "no event for no change, nor when told not to";
    EXPECT_TRUE(toggle->graphic->enabled());

    toggle->Select();
    ui.PressKey(Key::E);
    // Two false entries in a row are right: the silent change to on is not in the list, yet the
    // key press had to start from it.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, false}));
}

// A slider from 0 to 8 on a track 80 pixels wide from x = 100, so 10 pixels make one unit. The
// listener is attached last, and changes holds just what a test causes.
class SliderControl : public testing::Test {
protected:
    void SetUp() override {
        canvas = ui.MakeCanvas("Canvas");
        ui.MakeEventSystem();
        slider = ui.MakeControl<Slider>(canvas->gameObject(), "Walk Speed", {100, 100}, {80, 10});
        slider->maxValue = 8;
        slider->wholeNumbers = true;
        GameObject* fill = ui.world.engine().CreateObject("Fill", slider->gameObject());
        slider->fillRect = fill->AddComponent<RectTransform>();
        // With no size of its own the fill takes its extent from its anchors, which the slider
        // moves.
        slider->fillRect->sizeDelta = {0, 0};
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    test::UiWorld ui{320, 180};
    Canvas* canvas = nullptr;
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderControl, WholeNumbersSnapHalvesToEvenAndStayInRange) {
    struct Case {
        float set, expected;
    };
    const Case cases[] = {{2.5f, 2}, {3.5f, 4}, {2.4f, 2}, {2.6f, 3}, {-1, 0}, {9.2f, 8}, {7.5f, 8}, {0.5f, 0}};
    for (const Case& c : cases) {
        // Starts from 5, which no row expects, so a SetValue that was ignored cannot pass by luck.
        slider->SetValueWithoutNotify(5);
        slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(slider->GetValue(), c.expected) << "set " << c.set;
    }
    slider->wholeNumbers = false;
    slider->SetValue(2.5f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 2.5f);
}

TEST_F(SliderControl, ChangesRaiseTheValueOnceAndSameValuesNothing) {
    slider->SetValue(3);
    slider->SetValue(3.2f);  // snaps to 3: no change
    // A silent change still updates the stored value, which is why setting 6 again afterwards
    // counts as no change.
    slider->SetValueWithoutNotify(6);
    slider->SetValue(6);
    slider->SetValue(1);
    EXPECT_EQ(changes, (std::vector<float>{3, 1}));
}

TEST_F(SliderControl, TheFillStretchesToTheValue) {
    slider->SetValue(2);
    // The anchor is the value's share of the range: 2 / 8 = 0.25, or 20 of the 80 pixels.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0);
    Rect r = slider->fillRect->screenRect();
    EXPECT_FLOAT_EQ(r.width, 20);
    slider->direction = SliderDirection::RightToLeft;
    slider->SetValue(6);
    // From right to left the fill is tied to the far edge, so 6 / 8 leaves the first quarter empty
    // and the lower anchor moves instead.
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(slider->fillRect->anchorMax.x, 1);
}

TEST_F(SliderControl, PressingAndDraggingAlongTheTrackSetTheValue) {
    // The press itself sets the value, (120 - 100) / 80 * 8 = 2, before there is any drag.
    ui.MouseDown({120, 105});  // a quarter along
    EXPECT_FLOAT_EQ(slider->GetValue(), 2);
    ui.devices().OnMouseMove({163, 105});  // 0.7875 along: 6.3
    ui.Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 6) << "a slider drags without a threshold";
    ui.devices().OnMouseMove({400, 105});
    ui.Frame();
    EXPECT_FLOAT_EQ(slider->GetValue(), 8) << "beyond the end is the end";
    // Letting go at the same spot adds no entry to changes.
    ui.MouseUp({400, 105});
    EXPECT_EQ(changes, (std::vector<float>{2, 6, 8}));
}

TEST_F(SliderControl, LeftAndRightStepTheSelectedSlider) {
    slider->SetValue(4);
    // Drops the entry made by setting 4, leaving just the key steps.
    changes.clear();
    slider->Select();
    ui.PressKey(Key::Right);
    ui.PressKey(Key::Right);
    ui.PressKey(Key::Left);
    EXPECT_EQ(changes, (std::vector<float>{5, 6, 5}));
    // Whole-number sliders step by 1. Without that setting the step depends on the range: 8 / 10 =
    // 0.8, so 5 becomes 4.2.
    slider->wholeNumbers = false;
    ui.PressKey(Key::Left);
    EXPECT_FLOAT_EQ(slider->GetValue(), 4.2f) << "a tenth of the range";
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// The button feeds a named action into the player input, where game code reads it like any other
// control. Its own isHeld changes with the press, but the action follows a frame later, hence the
// extra Frame before each check.
TEST(OnScreenButtonControl, HoldsItsActionWhilePressed) {
    test::UiWorld ui{320, 180};
    Canvas* canvas = ui.MakeCanvas("Touch Controls");
    ui.MakeEventSystem();
    auto* undo = ui.MakeControl<OnScreenButton>(canvas->gameObject(), "Undo Button", {0, 0}, {40, 40});
    undo->action = "Undo";
    ui.MouseDown({20, 20});
    EXPECT_TRUE(undo->isHeld());
    ui.Frame();  // on-screen controls show from the next frame
    EXPECT_TRUE(ui.input.GetButtonDown(kPlayerZero, "Undo"));
    ui.MouseUp({200, 100});
    ui.Frame();
    EXPECT_TRUE(ui.input.GetButtonUp(kPlayerZero, "Undo")) << "released wherever the pointer comes up";

    ui.MouseDown({20, 20});
    undo->SetEnabled(false);
    // Two frames leave time for the release to pass through the input before the action is read.
    ui.Frames(2);
    EXPECT_FALSE(ui.input.GetButton(kPlayerZero, "Undo")) << "a disabled button lets go and feeds nothing";
    // The pointer is lifted before the button is enabled again, so what follows is a new press and
    // not the old one carried on.
    ui.MouseUp({20, 20});
    undo->SetEnabled(true);
    ui.MouseDown({20, 20});
    ui.Frame();
    EXPECT_TRUE(ui.input.GetButton(kPlayerZero, "Undo"));
}

}  // namespace
}  // namespace pel
