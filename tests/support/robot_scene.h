#pragma once
// Scene text for the robot as the test worlds build it: movement with a tuning, teleport, the map
// handler and controller input, its sprite, and the carrying object with its four selectors.
#include <string>

namespace pel::test {

// The movement tuning the tests play with (the values suggested for the shipped robot).
struct RobotTuning {
    float width = 0.8f, height = 1.9f;
    float fallSpeed = 11, fallingWalkSpeed = 3, climbSpeed = 7, climbCoolDown = 0.2f;
    float turningStopTime = 0.12f, verticalLookNudgeTime = 0.3f;
    float pushSpeedHorizontal = 3, pushSpeedUp = 15, pushSpeedDown = 5, pushForceDecay = 15;
};

struct RobotScene {
    RobotTuning tuning;
    // With animations, the robot's sprite plays data:animations/robot and the selectors
    // data:animations/selector (the world writes those sets).
    bool animations = false;
    std::string panelFlash;  // object name of the panel flash the carry uses; empty for none
};

// The "Player" object, tagged Player.
std::string RobotObject(const RobotScene& scene = {});

}  // namespace pel::test
