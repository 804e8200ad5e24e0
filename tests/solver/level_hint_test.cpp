// The hint in a level: asked for, it works out the next move of a shortest solution off the frame loop and
// shows it with the route dots and the marker, without making it; it goes away by itself; every hint
// asked for is counted for the level and kept in the save with the level's result.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/game_session.h"
#include "core/engine.h"
#include "core/json.h"
#include "levels/level_manager.h"
#include "player/carry.h"
#include "player/movement.h"
#include "solver/level_hint.h"
#include "solver/plan_driver.h"
#include "support/binary_runner.h"
#include "support/temp_dir.h"

namespace {

constexpr float kDt = 1.f / 60.f;

class LevelHintTest : public ::testing::Test {
protected:
    LevelHintTest() : scratch_("pellimor-hint") {}

    std::unique_ptr<pel::GameSession> StartLevel(const std::string& level) {
        pel::AppOptions a;
        a.headless = true;
        a.level = level;
        a.assetsDir = PELLIMOR_SOURCE_ASSETS;
        a.dataDir = (scratch_ / "data").string();
        auto s = std::make_unique<pel::GameSession>(a);
        std::string error;
        EXPECT_TRUE(s->Start(error)) << error;
        EXPECT_TRUE(pel::solver::SettleLevelStart(*s, error)) << error;
        return s;
    }

    pel::test::TempDir scratch_;
};

TEST_F(LevelHintTest, ShowsTheNextLiftWithoutMakingItAndCountsIt) {
    auto s = StartLevel("levels/03-lift");
    pel::LevelHint* hint = pel::LevelHint::instance.get();
    ASSERT_NE(hint, nullptr) << "the level-common scene brings no hint";
    auto* movement = s->engine().FindObjectOfType<pel::Movement>();
    auto* carry = s->engine().FindObjectOfType<pel::Carry>();
    const pel::Vec2i robotCell = movement->centerGridPos;

    hint->RequestHint();
    int frames = 0;
    // The frames go on while the search runs; the hint shows once it has answered.
    while (hint->isSearching() && frames < 120) {
        s->StepFrame(kDt);
        ++frames;
    }
    s->StepFrame(kDt);
    ASSERT_TRUE(hint->isShown());
    EXPECT_STREQ(hint->shownMove(), "lift");
    ASSERT_TRUE(hint->shownTarget());
    EXPECT_EQ(*hint->shownTarget(), (pel::Vec2i{-10, -4})) << "the crate is the block to lift";
    ASSERT_FALSE(hint->shownRoute().empty());
    EXPECT_EQ(hint->shownRoute().front(), robotCell);
    ASSERT_NE(hint->marker.get(), nullptr);
    EXPECT_TRUE(hint->marker->activeSelf());
    EXPECT_EQ(hint->marker->position().x, -10.f);
    EXPECT_EQ(hint->marker->position().y, -4.f);
    // Shown, not made: the robot has not moved and holds nothing.
    EXPECT_EQ(movement->centerGridPos, robotCell);
    EXPECT_EQ(carry->carriedBlock.get(), nullptr);

    auto* lm = s->engine().FindObjectOfType<pel::LevelManager>();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->hintsUsed, 1);

    for (int f = 0; f < int(hint->showTime / kDt) + 2; ++f) s->StepFrame(kDt);
    EXPECT_FALSE(hint->isShown());
    EXPECT_FALSE(hint->marker->activeSelf());
}

// Headless runs give the same frames every time: there the hint answers on the frame after the request.
TEST_F(LevelHintTest, HeadlessTheHintAnswersOnTheNextFrame) {
    auto s = StartLevel("levels/03-lift");
    pel::LevelHint* hint = pel::LevelHint::instance.get();
    ASSERT_NE(hint, nullptr);
    hint->RequestHint();
    EXPECT_FALSE(hint->isShown());
    s->StepFrame(kDt);
    EXPECT_TRUE(hint->isShown());
    EXPECT_FALSE(hint->isSearching());
}

// A level the solver does not model gets no hint, and the game goes on.
TEST_F(LevelHintTest, ALevelWithMechanismsTheSolverDoesNotKnowGetsNoHint) {
    auto s = StartLevel("levels/08-pistons");
    pel::LevelHint* hint = pel::LevelHint::instance.get();
    ASSERT_NE(hint, nullptr);
    hint->RequestHint();
    for (int f = 0; f < 30; ++f) s->StepFrame(kDt);
    EXPECT_FALSE(hint->isSearching());
    EXPECT_FALSE(hint->isShown());
}

// A first boot plays First Steps from the map; the Hint key pressed in it is counted, and the count is in
// the save once the level is won, beside its completion.
TEST_F(LevelHintTest, TheHintKeyIsCountedInTheSaveOfTheLevel) {
    pel::test::WriteText(scratch_ / "walk.input",
                         "5 Hint\n10 Horizontal=1\n380 Horizontal=-1\n");
    const pel::test::BinaryRun run =
        pel::test::RunBinary({"--headless", "--frames", "700", "--data-dir", (scratch_ / "data").string(), "--input",
                              (scratch_ / "walk.input").string()},
                             scratch_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    pel::Json save;
    std::string error;
    ASSERT_TRUE(pel::ParseJson(pel::test::ReadText(scratch_ / "data/save1.json"), save, error)) << error;
    std::map<std::string, pel::Json> levels;
    for (auto& l : save["levels"]) levels[l["id"].get<std::string>()] = l;
    ASSERT_TRUE(levels.count("01-walk")) << save.dump();
    EXPECT_EQ(levels["01-walk"]["isCompleted"], true);
    EXPECT_EQ(levels["01-walk"]["hintsUsed"], 1);
    EXPECT_EQ(levels["02-climb"]["hintsUsed"], 0);
}

}  // namespace
