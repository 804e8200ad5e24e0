/*
 * Feeds raw touch, mouse and controller events to InputDevices and checks the state it shows after
 * each Latch(). Events gather until Latch() turns them into one frame's held state, edges and
 * movement, so each test alternates between feeding and latching. Touches also reach the mouse
 * side, where the first finger acts as the pointer and as button 0.
 */
#include "core/input/devices.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(InputTouches, DeltaCountAndEndingFollowTheFrames) {
    InputDevices d;
    d.OnTouchDown(0, {100, 50});
    d.Latch();
    ASSERT_EQ(d.touchCount(), 1);
    EXPECT_TRUE(d.GetTouch(0)->began);
    EXPECT_EQ(d.GetTouch(0)->delta, Vec2(0, 0)) << "a new touch has not moved yet";

    d.OnTouchMove(0, {110, 45});
    d.OnTouchMove(0, {130, 40});  // several moves in one frame add up
    d.OnTouchDown(1, {300, 50});
    d.Latch();
    ASSERT_EQ(d.touchCount(), 2);
    // The steps (10, -5) and (20, -5) since the last latch sum to (30, -10), which is (130, 40)
    // minus (100, 50).
    EXPECT_EQ(d.GetTouch(0)->delta, Vec2(30, -10));
    EXPECT_FALSE(d.GetTouch(0)->began);
    EXPECT_EQ(d.GetTouch(1)->id, 1);

    d.Latch();
    EXPECT_EQ(d.GetTouch(0)->delta, Vec2(0, 0)) << "a still finger has no delta";

    d.OnTouchUp(0);
    d.Latch();
    ASSERT_EQ(d.touchCount(), 2) << "a lifted finger is still seen in the frame it ends";
    EXPECT_TRUE(d.GetTouch(0)->ended);
    d.Latch();
    ASSERT_EQ(d.touchCount(), 1);
    // GetTouch takes a position in the list, not a finger id. Once finger 0 is gone, finger 1
    // moves to index 0 and index 1 gives null.
    EXPECT_EQ(d.GetTouch(0)->id, 1);
    EXPECT_EQ(d.GetTouch(1), nullptr);
}

TEST(InputTouches, FirstFingerDrivesPointerAndButtonZero) {
    InputDevices d;
    // The id 4 shows that "first" means the first finger to land, not the finger with id 0.
    d.OnTouchDown(4, {20, 30});
    d.Latch();
    EXPECT_TRUE(d.GetMouseButtonDown(0));
    EXPECT_EQ(d.pointerPosition(), Vec2(20, 30));

    d.OnTouchDown(5, {500, 500});  // a second finger does not take the pointer
    d.OnTouchMove(4, {25, 30});
    d.Latch();
    EXPECT_EQ(d.pointerPosition(), Vec2(25, 30));
    EXPECT_TRUE(d.GetMouseButton(0));
    EXPECT_FALSE(d.GetMouseButtonDown(0));

    d.OnTouchUp(4);
    d.Latch();
    EXPECT_TRUE(d.GetMouseButtonUp(0)) << "lifting the first finger releases button 0 even with another down";
    d.OnTouchMove(5, {510, 500});
    d.Latch();
    EXPECT_EQ(d.pointerPosition(), Vec2(25, 30)) << "the second finger never becomes the pointer mid-gesture";
}

// Button 0 has two sources, and its edges come from the two combined: down when the first one
// starts holding it, up only when the last one lets go.
TEST(InputMouse, ButtonZeroIsHeldWhileMouseOrFingerHoldsIt) {
    InputDevices d;
    d.OnMouseButton(0, true);
    d.Latch();
    EXPECT_TRUE(d.GetMouseButtonDown(0));
    d.OnTouchDown(0, {1, 1});
    d.Latch();
    EXPECT_FALSE(d.GetMouseButtonDown(0)) << "already held by the mouse";
    d.OnMouseButton(0, false);
    d.Latch();
    EXPECT_TRUE(d.GetMouseButton(0));
    d.OnTouchUp(0);
    d.Latch();
    EXPECT_TRUE(d.GetMouseButtonUp(0));

    d.OnMouseButton(1, true);
    d.OnMouseMove({640, 360});
    d.Latch();
    EXPECT_TRUE(d.GetMouseButtonDown(1));
    EXPECT_FALSE(d.GetMouseButton(0));
    EXPECT_EQ(d.pointerPosition(), Vec2(640, 360));
    EXPECT_FALSE(d.GetMouseButton(7)) << "out-of-range buttons read as up";
}

TEST(InputControllers, AxesAreClampedToTheirRange) {
    InputDevices d;
    d.OnControllerAdded(1, "pad");
    // Sticks are limited to -1..1, so -3 becomes -1, while triggers are limited to 0..1, so -0.5
    // becomes 0.
    d.OnControllerAxis(1, GamepadAxis::LeftX, -3);
    d.OnControllerAxis(1, GamepadAxis::LeftTrigger, -0.5f);
    d.OnControllerAxis(1, GamepadAxis::RightY, 0.25f);
    d.Latch();
    // Events name a controller by its id, here 1, but GetController counts from 0 in the list of
    // those connected.
    const ControllerState* c = d.GetController(0);
    ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(c->axes[size_t(GamepadAxis::LeftX)], -1);
    EXPECT_FLOAT_EQ(c->axes[size_t(GamepadAxis::LeftTrigger)], 0) << "a trigger never reads below 0";
    EXPECT_FLOAT_EQ(c->axes[size_t(GamepadAxis::RightY)], 0.25f);
}

// A repeated report with the same id must not add a second entry, or the count would be too high.
TEST(InputControllers, AddedTwiceIsOneController) {
    InputDevices d;
    d.OnControllerAdded(3, "pad");
    d.OnControllerAdded(3, "pad");
    d.Latch();
    EXPECT_EQ(d.controllerCount(), 1);
}

}  // namespace
}  // namespace pel
