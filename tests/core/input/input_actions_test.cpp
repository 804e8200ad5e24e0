/*
 * Checks how InputSystem turns the state of keys, controllers and on-screen controls into named
 * actions for each player. The fixture plugs in one controller and runs a first frame. A test then
 * feeds events through dev(), calls Frame() to let them take effect, and reads buttons, axes or
 * keys. Button edges compare one frame with the one before, so many tests need an extra Frame()
 * between a press, a release and the next press.
 */
#include <gtest/gtest.h>

#include "core/input/input_system.h"
#include "core/log.h"

namespace pel {
namespace {

// The default bindings, one controller plugged in, and a frame counter.
class InputActions : public testing::Test {
protected:
    // The id 7 is the one later controller events must use. The first frame makes the controller
    // count before a test begins.
    void SetUp() override {
        input.devices().OnControllerAdded(7, "test pad");
        Frame();
    }
    void Frame() { input.BeginFrame(frame++); }
    InputDevices& dev() { return input.devices(); }

    InputSystem input;
    int64_t frame = 0;
};

// Keys held together and the axis values they must give; up and right are positive.
struct KeyAxisCase {
    std::vector<Key> held;
    float horizontal, vertical;
};

TEST_F(InputActions, KeysGiveWholeAxisValuesAndOppositesCancel) {
    // The results are those of a sum limited to -1..1. Right and D give 2, cut to 1; W against S
    // and Down gives 1 - 2 = -1, so opposites cancel one for one rather than as whole directions.
    const KeyAxisCase cases[] = {
        {{}, 0, 0},
        {{Key::Right}, 1, 0},
        {{Key::Left}, -1, 0},
        {{Key::A}, -1, 0},
        {{Key::Left, Key::Right}, 0, 0},
        {{Key::A, Key::Right}, 0, 0},
        {{Key::Right, Key::D}, 1, 0},  // two keys the same way still read 1
        {{Key::Up, Key::Left}, -1, 1},
        {{Key::S}, 0, -1},
        {{Key::W, Key::S, Key::Down}, 0, -1},
    };
    for (const auto& c : cases) {
        for (Key k : c.held) dev().OnKey(k, true);
        Frame();
        std::string keys;
        for (Key k : c.held) keys += std::string(KeyName(k)) + " ";
        SCOPED_TRACE("held: " + keys);
        EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Vertical"), c.vertical);
        // The keys are released and a frame is run so the next case starts with nothing held.
        for (Key k : c.held) dev().OnKey(k, false);
        Frame();
    }
}

TEST_F(InputActions, ButtonEdgesAreSeenOnceAndAlikeByEveryReader) {
    dev().OnKey(Key::Space, true);
    Frame();
    // Reading an edge does not use it up: it stays true for the whole frame, whoever asks and
    // however often.
    for (int reader = 0; reader < 3; ++reader) {
        EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Use")) << "reader " << reader;
        EXPECT_TRUE(input.GetButton(kPlayerZero, "Use"));
    }
    Frame();
    EXPECT_FALSE(input.GetButtonDown(kPlayerZero, "Use"));
    EXPECT_TRUE(input.GetButton(kPlayerZero, "Use"));

    // A second key for the same action while the first is held is not a new press.
    dev().OnKey(Key::E, true);
    Frame();
    EXPECT_FALSE(input.GetButtonDown(kPlayerZero, "Use"));
    // The action is held while at least one of its keys is, so letting go of Space changes nothing
    // as long as E is down. Only the last release gives the up edge.
    dev().OnKey(Key::Space, false);
    Frame();
    EXPECT_TRUE(input.GetButton(kPlayerZero, "Use"));
    dev().OnKey(Key::E, false);
    Frame();
    EXPECT_TRUE(input.GetButtonUp(kPlayerZero, "Use"));
    EXPECT_FALSE(input.GetButton(kPlayerZero, "Use"));
}

TEST_F(InputActions, EventsBetweenFramesOnlyShowAtTheNextFrame) {
    dev().OnKey(Key::Z, true);
    EXPECT_FALSE(input.GetButtonDown(kPlayerZero, "Undo")) << "a press must wait for the frame to begin";
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Undo"));
}

TEST_F(InputActions, TapBetweenTwoFramesStillCountsForOneFrame) {
    dev().OnKey(Key::R, true);
    // At the next frame the key is up again, just as it was before. The press has to be
    // remembered, and the release held back by one frame, or the tap would leave no trace.
    dev().OnKey(Key::R, false);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Restart"));
    EXPECT_TRUE(input.GetKeyDown(Key::R));
    Frame();
    EXPECT_TRUE(input.GetButtonUp(kPlayerZero, "Restart"));
    EXPECT_FALSE(input.GetButton(kPlayerZero, "Restart"));
}

TEST_F(InputActions, KeyRepeatIsNotANewPress) {
    dev().OnKey(Key::Space, true);
    Frame();
    // A held key may send further down events. They leave the state as it was, so no new edge
    // arises.
    dev().OnKey(Key::Space, true);
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::Space));
    EXPECT_TRUE(input.GetKey(Key::Space));
}

TEST_F(InputActions, PlayersHaveTheirOwnBindings) {
    dev().OnKey(Key::Escape, true);
    dev().OnControllerButton(7, GamepadButton::Start, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kSystemPlayer, "Open Menu"));
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Open Menu")) << "Start opens the menu on player 0";
    // Both inputs were down in the first frame, which cannot show which one served which player.
    // Everything is released for a frame so that Escape can then be pressed alone and give a fresh
    // edge.
    dev().OnControllerButton(7, GamepadButton::Start, false);
    dev().OnKey(Key::Escape, false);
    Frame();
    dev().OnKey(Key::Escape, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kSystemPlayer, "Open Menu"));
    EXPECT_FALSE(input.GetButtonDown(kPlayerZero, "Open Menu")) << "Escape belongs to the system player";
    EXPECT_FALSE(input.GetButtonDown(kSystemPlayer, "Use"));
}

TEST_F(InputActions, ControllerButtonsAndDpadFeedActions) {
    dev().OnControllerButton(7, GamepadButton::A, true);
    dev().OnControllerButton(7, GamepadButton::DpadLeft, true);
    dev().OnControllerButton(7, GamepadButton::DpadUp, true);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Use"));
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), -1);
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Vertical"), 1);
}

// A stick position, the dead zone in force and the axis pair that must come out.
struct StickCase {
    Vec2 stick;
    float deadZone;
    Vec2 expected;
};

TEST_F(InputActions, StickReadsThroughTheDeadZone) {
    // Outside the zone the length is rescaled as (length - zone) / (1 - zone) and the direction is
    // kept. So 0.6 with a zone of 0.2 gives 0.4 / 0.8 = 0.5, while (0.1, 0.1) has a length of
    // about 0.14 and reads 0. At (0.6, 0.8) the length is already 1, so nothing changes.
    const StickCase cases[] = {
        {{0.15f, 0}, 0.2f, {0, 0}},
        {{0.1f, 0.1f}, 0.2f, {0, 0}},          // radial: the diagonal is measured by its length
        {{0.2f, 0}, 0.2f, {0, 0}},             // the edge of the zone reads 0: no jump
        {{0.6f, 0}, 0.2f, {0.5f, 0}},          // the rest is stretched over 0..1
        {{1, 0}, 0.2f, {1, 0}},
        {{0, -1}, 0.2f, {0, -1}},
        {{0.6f, 0.8f}, 0.2f, {0.6f, 0.8f}},    // full tilt on a diagonal keeps its direction
        {{0.15f, 0}, 0, {0.15f, 0}},
    };
    for (const auto& c : cases) {
        // Each case starts again from the defaults, so the dead zone is the only thing that
        // differs in the bindings.
        BindingSet b = BindingSet::BuiltInDefaults();
        b.SetStickDeadZone(c.deadZone);
        input.SetBindings(b);
        dev().OnControllerAxis(7, GamepadAxis::LeftX, c.stick.x);
        dev().OnControllerAxis(7, GamepadAxis::LeftY, c.stick.y);
        Frame();
        SCOPED_TRACE(testing::Message() << "stick (" << c.stick.x << ", " << c.stick.y << ") dead zone " << c.deadZone);
        // A tolerance is used because the length and the division both round.
        EXPECT_NEAR(input.GetAxis(kPlayerZero, "Horizontal"), c.expected.x, 1e-5);
        EXPECT_NEAR(input.GetAxis(kPlayerZero, "Vertical"), c.expected.y, 1e-5);
    }
}

TEST_F(InputActions, StickAndKeysAddUpWithinTheAxisRange) {
    BindingSet b = BindingSet::BuiltInDefaults();
    // With no dead zone the stick's 0.5 arrives unscaled; a zone of 0.2 would turn it into 0.375.
    // The sums are then 0.5 + 1 = 1.5, cut to 1, and 0.5 - 1 = -0.5.
    b.SetStickDeadZone(0);
    input.SetBindings(b);
    dev().OnControllerAxis(7, GamepadAxis::LeftX, 0.5f);
    dev().OnKey(Key::Right, true);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), 1);
    dev().OnKey(Key::Right, false);
    dev().OnKey(Key::Left, true);
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), -0.5f);
}

TEST_F(InputActions, AnAxisBoundToAButtonActionPressesItPastHalfway) {
    // Replaces all the bindings of Use, so the trigger alone decides. The values 0.4 and 0.9 lie
    // on either side of the halfway point.
    input.SetActionBindings(kPlayerZero, Action::Use, {Binding::OfAxis(GamepadAxis::RightTrigger)});
    dev().OnControllerAxis(7, GamepadAxis::RightTrigger, 0.4f);
    Frame();
    EXPECT_FALSE(input.GetButton(kPlayerZero, "Use"));
    dev().OnControllerAxis(7, GamepadAxis::RightTrigger, 0.9f);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Use"));
}

TEST_F(InputActions, UnpluggingAControllerReleasesItsButtonsAndUpdatesTheCount) {
    EXPECT_EQ(input.controllerCount(), 1);
    dev().OnControllerAdded(9, "second pad");
    EXPECT_EQ(input.controllerCount(), 1) << "the count changes only when the frame begins";
    Frame();
    EXPECT_EQ(input.controllerCount(), 2);

    // A button on either controller feeds player zero, not just one on the first.
    dev().OnControllerButton(9, GamepadButton::B, true);
    Frame();
    EXPECT_TRUE(input.GetButton(kPlayerZero, "Undo"));
    // No release event is sent for B. Removing the controller has to let go of it, and this must
    // still show as an up edge.
    dev().OnControllerRemoved(9);
    EXPECT_EQ(input.controllerCount(), 2);
    Frame();
    EXPECT_EQ(input.controllerCount(), 1);
    EXPECT_TRUE(input.GetButtonUp(kPlayerZero, "Undo"));
    EXPECT_EQ(input.devices().GetController(0)->name, "test pad");
}

TEST_F(InputActions, OnScreenControlsFeedActionsUntilDisabled) {
    // The returned number is the handle for later calls. It is -1 when the action does not exist,
    // as the last check of this test shows.
    int use = input.AddVirtualControl(kPlayerZero, "Use");
    int walk = input.AddVirtualControl(kPlayerZero, "Horizontal");
    ASSERT_GE(use, 0);
    ASSERT_GE(walk, 0);
    input.SetVirtualControlValue(use, 1);
    input.SetVirtualControlValue(walk, -0.75f);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Use"));
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), -0.75f);

    // Disabling drops the value the control was given, which reads as a release. That value of 1
    // does not come back when the control is enabled again below.
    input.SetVirtualControlEnabled(use, false);
    input.SetVirtualControlEnabled(walk, false);
    Frame();
    EXPECT_TRUE(input.GetButtonUp(kPlayerZero, "Use"));
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), 0);

    input.SetVirtualControlEnabled(use, true);
    Frame();
    EXPECT_FALSE(input.GetButton(kPlayerZero, "Use")) << "switching a control back on must not press it";

    // A quick tap on the touch button between two frames is still seen.
    input.SetVirtualControlValue(use, 1);
    input.SetVirtualControlValue(use, 0);
    Frame();
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Use"));

    input.RemoveVirtualControl(walk);
    input.SetVirtualControlValue(walk, 1);  // a removed control is ignored
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), 0);
    EXPECT_EQ(input.AddVirtualControl(kPlayerZero, "Jump"), -1);
}

TEST_F(InputActions, UnknownNamesReadAsNothingWithOneWarningEach) {
    // The size check below counts messages of every type, so the history has to start empty.
    Log::ClearHistory();
    Log::SetConsoleEnabled(false);
    dev().OnKey(Key::Space, true);
    Frame();
    // Action names must match exactly, so "use" is not "Use". The second call repeats the mistake
    // to show that it is reported only once.
    EXPECT_FALSE(input.GetButtonDown(kPlayerZero, "use"));
    EXPECT_FALSE(input.GetButtonDown(kPlayerZero, "use"));
    EXPECT_FLOAT_EQ(input.GetAxis(3, "Horizontal"), 0);
    // Turned back on before the ASSERT, which leaves the function on failure and would keep the
    // console off for later tests.
    Log::SetConsoleEnabled(true);
    ASSERT_EQ(Log::History().size(), 2u);
    EXPECT_EQ(Log::History()[0].text, "input: unknown action 'use'");
    EXPECT_EQ(Log::History()[1].text, "input: there is no input player 3");
}

TEST_F(InputActions, CtrlComboFromRawKeys) {
    // Ctrl goes down a frame earlier than T, as in real use. The combination therefore reads Ctrl
    // as held and T by its edge, and the right Ctrl key counts as well as the left.
    dev().OnKey(Key::RightCtrl, true);
    Frame();
    dev().OnKey(Key::T, true);
    Frame();
    EXPECT_TRUE(input.IsCtrlHeld() && input.GetKeyDown(Key::T));
    Frame();
    EXPECT_FALSE(input.GetKeyDown(Key::T)) << "the combo fires once per press";
}

TEST_F(InputActions, FocusLossReleasesEverything) {
    dev().OnKey(Key::Right, true);
    dev().OnControllerButton(7, GamepadButton::A, true);
    Frame();
    // No release events follow here, so this call alone has to let go of both the key and the
    // controller button. Like other events it takes effect at the next frame, where Use shows an
    // up edge.
    dev().ReleaseAll();
    Frame();
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), 0);
    EXPECT_TRUE(input.GetButtonUp(kPlayerZero, "Use"));
}

}  // namespace
}  // namespace pel
