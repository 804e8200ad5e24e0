// The player's input: which axis wins, the level-wide actions and the input mode.
#include <gtest/gtest.h>

#include "core/application.h"
#include "core/engine.h"
#include "core/scene2d/camera.h"
#include "levels/level_manager.h"
#include "player/input_common.h"
#include "player/play_world.h"
#include "player/player_controller_input.h"
#include "player/teleport.h"
#include "progress/settings.h"

namespace pel::test {
namespace {

// With the top left cell at (-10, 4), the robot stands at x -2 with seven free cells to its right,
// so no wall cuts a walk short.
const std::vector<std::string> kRoom = {"#...........#", "#...........#", "#...R.......#", "#############"};

struct AxisCase {
    // Also becomes the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    float h, v;
    bool walks;
    const char* idle;  // currentIdleAnimation after a while
};

class AxisTest : public ::testing::TestWithParam<AxisCase> {};

// Checks the walking flag and the distance covered separately, so a flag set without movement
// fails, and so does movement without the flag.
TEST_P(AxisTest, TheLargerAxisWinsAndATieLooks) {
    const AxisCase& c = GetParam();
    PlayWorld w(kRoom, {-10, 4});
    const float dt = 1.f / 60;
    w.Frames(2, dt);
    const float x = w.Feet().x;
    w.Hold(c.h, c.v);
    w.Run(0.5f, dt);
    EXPECT_EQ(w.movement->isWalking, c.walks);
    EXPECT_EQ(std::fabs(w.Feet().x - x) > 0.5f, c.walks);
    EXPECT_EQ(w.movement->currentIdleAnimation, c.idle);
}

// The walking cases push fully to 1, because in controller mode a partial push from standing does
// not walk. The tie at 0.7 is therefore told apart by its idle animation. In the last case 0.01 is
// the larger axis, yet too small to count as looking up.
INSTANTIATE_TEST_SUITE_P(Cases, AxisTest,
                         ::testing::Values(AxisCase{"Right", 1, 0, true, "Idle"},
                                           AxisCase{"MostlyRight", 1, 0.9f, true, "Idle"},
                                           AxisCase{"EqualLooks", 0.7f, 0.7f, false, "Idle Up"},
                                           AxisCase{"Down", 0.2f, -0.9f, false, "Idle Down"},
                                           AxisCase{"TinyVerticalDoesNothing", 0, 0.01f, false, "Idle"}),
                         [](const auto& p) { return p.param.name; });

TEST(InputTest, ReleasingTheStickStopsTheRobot) {
    PlayWorld w(kRoom, {-10, 4});
    const float dt = 1.f / 60;
    w.Frames(2, dt);
    w.Hold(1);
    w.Run(0.5f, dt);
    // The stick comes back almost to the centre, not exactly to zero. Two frames pass before x is
    // noted, as the movement may see the input a frame late.
    w.Hold(0, 0.005f);
    w.Frames(2, dt);
    const float x = w.Feet().x;
    w.Run(0.3f, dt);
    EXPECT_FALSE(w.movement->isWalking);
    EXPECT_FLOAT_EQ(w.Feet().x, x);
}

TEST(InputTest, RestartGoesToTheLevelManager) {
    PlayWorld w(kRoom, {-10, 4}, {}, R"(object "Level Manager"
  tag LevelManager
  component LevelManager
    levelChangeDelay = 0.25
object Input
  component InputCommon
)");
    auto* lm = w.engine().FindByName("Level Manager")->GetComponent<LevelManager>();
    // The restart needs a current level to go to.
    lm->currentLevel = SceneReference("levels/level");
    w.Frames(2, 1.f / 60);
    EXPECT_FALSE(LevelManager::isLevelChanging);
    w.PressRestart();
    w.Frame(1.f / 60);
    // One frame after the press, 1/60 s, is well within the 0.25 s delay.
    EXPECT_TRUE(LevelManager::isLevelChanging);
    // The flag is static and not part of this world, so it is put back by hand.
    LevelManager::isLevelChanging = false;
}

TEST(InputTest, TheInputModeFollowsTheOnScreenControlsSetting) {
    // Both values are tried, so a mode left over from elsewhere cannot satisfy both rounds.
    for (int setting : {0, 1}) {
        PlayWorld w(kRoom, {-10, 4}, {}, "object Input\n  component InputCommon\n");
        Settings::SetInt("UseOnScreenControls", setting);
        w.Frame(1.f / 60);
        EXPECT_EQ(PlayerInput::inputMode,
                  setting ? PlayerInput::InputMode::MOUSE : PlayerInput::InputMode::CONTROLLER);
    }
}

TEST(InputTest, CtrlTTeleportsTheRobotToThePointerOnlyWithCheats) {
    // The round without cheats comes first, before this test has set DebugMode.
    for (bool cheats : {false, true}) {
        PlayWorld w(kRoom, {-10, 4}, {}, R"(object Camera
  tag MainCamera
  at (0, 0, -10)
  component Camera
    orthographicSize = 9
)");
        w.engine().FindByName("Player")->GetComponent<PlayerControllerInput>()->isActive = true;
        if (cheats) Settings::SetInt("DebugMode", 1);
        w.Frames(2, 1.f / 60);
        // The pointer at the middle of the screen: the camera's centre, x 0.
        w.input().devices().OnMouseMove({float(Application::screenWidth) / 2, float(Application::screenHeight) / 2});
        // Both keys go down before the same frame, and are released before the teleport is played
        // out.
        w.input().devices().OnKey(Key::LeftCtrl, true);
        w.input().devices().OnKey(Key::T, true);
        w.Frame(1.f / 60);
        auto* teleport = w.player->GetComponent<Teleport>();
        EXPECT_EQ(teleport->isTeleporting, cheats);
        w.input().devices().OnKey(Key::T, false);
        w.input().devices().OnKey(Key::LeftCtrl, false);
        if (cheats) {
            // Allows 200 frames, about 3.3 s. The robot started at x -2, so ending at x 0 shows
            // that it really moved.
            ASSERT_TRUE(w.world().StepUntil([&] { return !teleport->isTeleporting; }, 200, 1.f / 60));
            EXPECT_NEAR(w.Feet().x, 0, 1e-3);
        }
    }
}

TEST(InputTest, QuitOnTheSystemPlayerQuits) {
    // The request belongs to the application, not to the world, so it is cleared before and after
    // the test.
    Application::ClearQuitRequest();
    PlayWorld w(kRoom, {-10, 4}, {}, "object Input\n  component InputCommon\n");
    // The control belongs to the system player, and merely adding it must not quit: the request
    // may appear only once its value is 1.
    const int quit = w.input().AddVirtualControl(kSystemPlayer, "Quit");
    w.Frames(2, 1.f / 60);
    EXPECT_FALSE(Application::isQuitRequested());
    w.input().SetVirtualControlValue(quit, 1);
    w.Frame(1.f / 60);
    EXPECT_TRUE(Application::isQuitRequested());
    Application::ClearQuitRequest();
}

}  // namespace
}  // namespace pel::test
