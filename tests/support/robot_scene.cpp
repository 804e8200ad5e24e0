/*
 * Assembles the robot's scene text in one expression, where indentation sets the nesting: Sprite
 * and Carry are children of Player, and the four selectors are children of Carry. Tuning values
 * pass through Num, and the options in RobotScene add or leave out whole lines.
 */
#include "support/robot_scene.h"

#include <sstream>

namespace pel::test {

namespace {

// Default stream formatting keeps six significant digits without trailing zeros: 0.12f gives
// "0.12", where std::to_string would give "0.120000".
std::string Num(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// The four-space indent places the selector under Carry, so this text has to follow Carry's own
// lines directly. The direction is used twice: "Up" names the object "Selector Up" and fills the
// direction field.
std::string Selector(const char* direction, const char* offset, bool animations) {
    return std::string("    object \"Selector ") + direction + "\"\n      component CarrySelector\n        direction = " +
           direction + "\n        offset = " + offset + "\n      component SpriteRenderer\n" +
           (animations ? "      component AnimationController\n        animations = data:animations/selector\n" : "");
}

}  // namespace

std::string RobotObject(const RobotScene& scene) {
    const RobotTuning& t = scene.tuning;
    // One flag governs both ends: Movement's anim reference is written only when Sprite also gets
    // its AnimationController.
    const bool anim = scene.animations;
    // Paths such as @Player/Carry name children written further down, so renaming a child means
    // changing its references too. The leading std::string makes each + a string join, as two bare
    // literals cannot be added.
    return std::string("object Player\n  tag Player\n  component Movement\n    spriteRend = @Player/Sprite\n") +
           (anim ? "    anim = @Player/Sprite\n" : "") +
           "    width = " + Num(t.width) + "\n    height = " + Num(t.height) +
           "\n    FallSpeed = " + Num(t.fallSpeed) + "\n    FallingWalkSpeed = " + Num(t.fallingWalkSpeed) +
           "\n    ClimbSpeed = " + Num(t.climbSpeed) + "\n    climbCoolDown = " + Num(t.climbCoolDown) +
           "\n    turningStopTime = " + Num(t.turningStopTime) +
           "\n    verticalLookNudgeTime = " + Num(t.verticalLookNudgeTime) +
           "\n    pushSpeedHorizontal = " + Num(t.pushSpeedHorizontal) + "\n    pushSpeedUp = " + Num(t.pushSpeedUp) +
           "\n    pushSpeedDown = " + Num(t.pushSpeedDown) + "\n    pushForceDecay = " + Num(t.pushForceDecay) +
           "\n  component Teleport\n    spriteObj = @Player/Sprite\n    speed = 18\n    rotateTime = 0.5\n"
           "    ease = \"InOutQuad\"\n  component PlayerMapElementHandler\n  component PlayerControllerInput\n"
           "    movement = @Player\n    carry = @Player/Carry\n  object Sprite\n    component SpriteRenderer\n" +
           (anim ? "    component AnimationController\n      animations = data:animations/robot\n" : "") +
           "  object Carry\n    at (0, 0.95, 0)\n    component Carry\n      carryOffset = (0.8, 0.5, -0.5)\n" +
           (scene.panelFlash.empty() ? "" : "      panelFlash = @\"" + scene.panelFlash + "\"\n") +
           Selector("Up", "(0, 2, -0.2)", anim) + Selector("Right", "(2, 0, -0.2)", anim) +
           Selector("Down", "(0, -2, -0.2)", anim) + Selector("Left", "(-2, 0, -0.2)", anim);
}

}  // namespace pel::test
