// Tutorial hints: when they show, how they type in and out, and which ending they get for the devices
// connected.
#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/scene2d/text_label.h"
#include "core/tween/scene_tweens.h"
#include "core/tween/tween_manager.h"
#include "support/test_world.h"
#include "ui/tutorial_text.h"

namespace pel::test {
namespace {

// Drives a hint through whole engine frames and reads back its visibility and its label. The
// fixture writes a one-level project, loads it and keeps plain pointers to the robot, the hint and
// the label; Load drops that world and builds a new one for another delay or action. A test then
// sets the stage with MoveRobot, ConnectController or bindings, and lets time pass with Run or
// Settle, which go through Frame at the fixed step kDt. The last test swaps in levels of its own
// and counts the tweens that Tweens() still holds.
constexpr float kDt = 1.f / 60.f;

// A hint over the rectangle x -4..4, y -2..2 and a bare object standing in for the robot, placed by hand.
class TutorialTextTest : public ::testing::Test {
protected:
    // The delay tests count on this wait of two seconds. Tests that need another delay call Load
    // again before their first frame, which replaces this world.
    void SetUp() override { Load(2); }

    void Load(float delay, const std::string& action = "Use") {
        hint = nullptr;
        world.reset();
        input.reset();
        world = std::make_unique<TestWorld>();
        input = std::make_unique<InputSystem>();
        world->WriteProject(R"(["levels/hint"])");
        // The robot starts at x 20, well outside the area, so no wait begins until a test moves
        // it. The area is written as left, bottom, width and height. An empty action still leaves
        // a pair of quotes, so that line stays well formed.
        world->WriteAsset("levels/hint.scene", R"(object Robot
  tag Player
  at (20, 0)
object Hint
  at (0, 4)
  component TextLabel
  component TutorialText
    text = "Walk"
    keyboardText = "with the arrow keys"
    joystickButtonAction = ")" + action + R"("
    textWhenJoystickPresent = "then lift"
    area = (-4, -2, 8, 4)
    delay = )" + std::to_string(delay) + "\n");
        Scene* s = world->engine().LoadSceneNow("levels/hint");
        ASSERT_NE(s, nullptr);
        world->engine().SetActiveScene(s);
        robot = world->engine().FindByName("Robot");
        hint = world->engine().FindByName("Hint")->GetComponent<TutorialText>();
        label = hint->gameObject()->GetComponent<TextLabel>();
    }

    void Frame() {
        // Input goes first, so the step sees this frame's devices. The frame number keeps rising
        // across Load, although the input system is new.
        input->BeginFrame(frame_++);
        world->Step(1, kDt);
    }
    void Run(float seconds) {
        // Rounds to whole frames: 1.9 s is 114 frames and 0.2 s is 12. Cutting the fraction off
        // could lose a frame, as 1/60 is not exact in a float.
        for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) Frame();
    }
    void MoveRobot(float x, float y) { robot->SetPosition({x, y, 0}); }
    void ConnectController() { input->devices().OnControllerAdded(7, "Test Pad"); }
    // Runs until the typing has settled, at most a few seconds.
    void Settle() { Run(1.5f); }

    std::unique_ptr<TestWorld> world;
    std::unique_ptr<InputSystem> input;
    GameObject* robot = nullptr;
    TutorialText* hint = nullptr;
    TextLabel* label = nullptr;
    int64_t frame_ = 0;
};

TEST_F(TutorialTextTest, StartsEmptyAndWaitsTheDelayInsideTheArea) {
    Frame();
    EXPECT_EQ(label->text, "") << "the authored text is not shown before the robot arrives";
    EXPECT_EQ(hint->baseText, "Walk");
    MoveRobot(0, 0);
    // 114 frames stay short of the 120 that the two seconds take, and the 12 after them go past
    // it. Six frames of margin on either side keep rounding out of the result.
    Run(1.9f);
    EXPECT_FALSE(hint->isVisible);
    EXPECT_EQ(label->text, "");
    Run(0.2f);
    EXPECT_TRUE(hint->isVisible);
}

TEST_F(TutorialTextTest, LeavingEarlyStartsTheWaitAgain) {
    Frame();
    MoveRobot(0, 0);
    Run(1);
    MoveRobot(10, 0);
    Run(0.5f);
    MoveRobot(0, 0);
    // The two visits add up to 174 frames, more than the 120 of the delay, so a wait that merely
    // paused while the robot was away would already have shown the hint.
    Run(1.9f);
    EXPECT_FALSE(hint->isVisible) << "the second visit waits a full delay of its own";
    Run(0.2f);
    EXPECT_TRUE(hint->isVisible);
}

TEST_F(TutorialTextTest, TheLeftAndBottomEdgesAreInsideTheRightAndTopOutside) {
    struct Case {
        float x, y;
        bool inside;
    };
    // The pairs sit on an edge or 0.01 beside it: x -4 is inside and -4.01 is not, while 3.99 is
    // inside and 4 is not.
    const Case cases[] = {
        {-4, 0, true}, {0, -2, true}, {-4, -2, true}, {3.99f, 1.99f, true},
        {4, 0, false}, {0, 2, false}, {4, 2, false},  {-4.01f, 0, false}, {0, -2.01f, false},
    };
    for (const Case& c : cases) {
        // A new world for each case, so a hint shown by the case before cannot count for this one.
        Load(0.5f);
        Frame();
        MoveRobot(c.x, c.y);
        // Twice the delay of half a second, so a hint still hidden afterwards was not waiting any
        // more.
        Run(1);
        EXPECT_EQ(hint->playerInArea, c.inside) << "robot at (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(hint->isVisible, c.inside) << "robot at (" << c.x << ", " << c.y << ")";
    }
}

TEST_F(TutorialTextTest, TypesInAtTheTextSpeedAndOutAgainWhenTheRobotLeaves) {
    Load(0);
    Frame();
    MoveRobot(0, 0);
    Frame();  // shown; the typing starts on the next frame
    const std::string full = "Walk\nwith the arrow keys";
    // 24 characters, the line break included, divided by the characters typed per second.
    const float typingTime = float(full.size()) / TutorialText::textSpeed;
    Run(typingTime * 0.5f);
    const size_t typed = label->text.size();
    EXPECT_GT(typed, 0u);
    EXPECT_LT(typed, full.size());
    EXPECT_EQ(label->text, full.substr(0, typed)) << "typing shows the start of the text";
    Run(typingTime * 0.25f);
    EXPECT_NE(label->text, full) << "not done before the text speed allows";
    // The two extra frames make up for each Run being rounded to whole frames.
    Run(typingTime * 0.25f + 2 * kDt);
    EXPECT_EQ(label->text, full);
    EXPECT_EQ(hint->text, full);

    MoveRobot(10, 0);
    Run(0.1f);
    EXPECT_LT(label->text.size(), full.size());
    EXPECT_EQ(label->text, full.substr(0, label->text.size())) << "un-typing takes characters off the end";
    Settle();
    EXPECT_EQ(label->text, "");
    EXPECT_FALSE(hint->isVisible);
}

TEST_F(TutorialTextTest, LeavingWhileTypingInReversesFromThePointReached) {
    Load(0);
    Frame();
    MoveRobot(0, 0);
    Frame();
    Run(0.1f);
    const size_t reached = label->text.size();
    // The reversal only means something from the middle of the text, so the test stops here if the
    // typing has barely begun or is nearly done.
    ASSERT_GT(reached, 2u);
    ASSERT_LT(reached, 20u);
    MoveRobot(10, 0);
    Frame();
    Frame();
    EXPECT_LE(label->text.size(), reached) << "the label never jumps to the full text before shrinking";
    Run(0.05f);
    EXPECT_LT(label->text.size(), reached);
    Run(0.3f);
    EXPECT_EQ(label->text, "") << "back to empty in about the time it took to get there";
}

TEST_F(TutorialTextTest, TheEndingFollowsTheConnectedDevices) {
    struct Case {
        const char* what;
        bool controller;
        std::string action;
        std::string ending;
    };
    const Case cases[] = {
        {"keyboard, whatever the action", false, "Use", "\nwith the arrow keys"},
        {"controller naming the bound button", true, "Use", "\nLeft Shoulder then lift"},
        {"controller without an action", true, "", "\nthen lift"},
        {"controller, action with no button bound", true, "Undo", "\nthen lift"},
    };
    for (const Case& c : cases) {
        Load(0, c.action);
        // Load made a new input system, so bindings and controller are set after it, and before
        // the frame that shows the hint and picks its ending. The key in front is passed over, and
        // of the two buttons the first listed gives the name.
        input->SetActionBindings(kPlayerZero, Action::Use,
                                 {Binding::OfKey(Key::Space), Binding::OfButton(GamepadButton::LeftShoulder),
                                  Binding::OfButton(GamepadButton::A)});
        input->SetActionBindings(kPlayerZero, Action::Undo, {Binding::OfKey(Key::Z)});
        if (c.controller) ConnectController();
        Frame();
        MoveRobot(0, 0);
        Frame();
        Settle();
        EXPECT_EQ(hint->text, "Walk" + c.ending) << c.what;
        EXPECT_EQ(label->text, "Walk" + c.ending) << c.what;
    }
}

TEST_F(TutorialTextTest, TheEndingIsChosenOncePerShowing) {
    Load(0);
    Frame();
    MoveRobot(0, 0);
    Frame();
    Settle();
    ConnectController();
    Settle();
    EXPECT_EQ(label->text, "Walk\nwith the arrow keys") << "plugging in a controller does not retype a shown hint";
    // Leaving and coming back starts a new showing, which looks at the devices again.
    MoveRobot(10, 0);
    Settle();
    MoveRobot(0, 0);
    Frame();
    Settle();
    EXPECT_EQ(label->text, "Walk\nA then lift") << "the next showing names the default button";
}

TEST_F(TutorialTextTest, ARobotThatArrivesLaterIsStillFound) {
    Load(0);
    robot->SetActive(false);  // out of the tag search, as a robot whose scene has not arrived yet
    Frame();
    // The delay is zero, so the inactive robot is all that keeps the hint hidden during these
    // frames.
    MoveRobot(0, 0);
    Run(0.2f);
    EXPECT_FALSE(hint->isVisible);
    robot->SetActive(true);
    Run(0.2f);
    EXPECT_TRUE(hint->isVisible);
}

// A restart reloads the level while the robot, in its own scene, stays. The shown hint's typing tween
// is kept after it ends, and it must go with its level: otherwise every restart leaves one more tween
// that every later frame walks.
TEST_F(TutorialTextTest, ARestartLeavesNoTweenOfTheOldHintBehind) {
    world->WriteProject(R"(["levels/robot", "levels/hint"])");
    // This robot has no position line and is never moved; the hint typing itself out below shows
    // that it stands inside the area.
    world->WriteAsset("levels/robot.scene", "object Robot\n  tag Player\n");
    world->WriteAsset("levels/hint.scene", R"(object Hint
  component TextLabel
  component TutorialText
    text = "Walk"
    keyboardText = "with the arrow keys"
    area = (-4, -2, 8, 4)
    delay = 0
)");
    Engine& e = world->engine();
    // The level from SetUp goes first, or FindByName could meet its Hint instead of the new one.
    // The fixture's robot, hint and label must not be used from here on.
    e.UnloadSceneAsync("levels/hint");
    Frame();
    ASSERT_NE(e.LoadSceneNow("levels/robot"), nullptr);
    int afterFirst = -1;
    for (int restart = 0; restart < 20; ++restart) {
        ASSERT_NE(e.LoadSceneNow("levels/hint"), nullptr);
        Run(0.5f);
        // Proves that the hint really typed in this round; without a tween having been made, the
        // final count of zero would mean nothing.
        ASSERT_EQ(e.FindByName("Hint")->GetComponent<TextLabel>()->text, "Walk\nwith the arrow keys");
        if (restart == 0) afterFirst = Tweens().ActiveCount();
        e.UnloadSceneAsync("levels/hint");
        Frame();
        Frame();
    }
    EXPECT_EQ(afterFirst, 1) << "the shown hint's typing";
    // One tween left behind by each restart would make this 20.
    EXPECT_EQ(Tweens().ActiveCount(), 0) << "no hint's tween outlives its level";
}

}  // namespace
}  // namespace pel::test
