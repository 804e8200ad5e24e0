// The solver on small levels made for it: it finds the least lifts, its script plays to the exit from a
// fresh start, it gives up at its bounds and says so, a plan the game does not follow fails at the step
// that goes wrong, and a level it cannot read is refused with the file and line.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <string>

#include "app/game_session.h"
#include "solver/level_model.h"
#include "solver/plan_driver.h"
#include "solver/search.h"
#include "solver/solver.h"
#include "support/grid_level.h"
#include "support/linked_content.h"
#include "support/temp_dir.h"

namespace {

using ::testing::HasSubstr;

// A wall three cells high: one crate is a step too few. The robot builds a stair of two crates, the
// second one put down in mid-air in front of the first.
const std::string kStairLevel = pel::test::SessionLevelHead({-18, -4}) +
                                pel::test::DrawGrid({"#                   #",
                                                     "#                   #",
                                                     "#                   #",
                                                     "#                   #",
                                                     "#  .........#########",
                                                     "#  .........#########",
                                                     "#  .........#########",
                                                     "#####################",
                                                     "#####################"},
                                                    {-20, 8}, nullptr) +
                                R"(
instance templates/blocks/basic as "Crate A"
  at (-10, -4)

instance templates/blocks/basic as "Crate B"
  at (-6, -4)

instance templates/blocks/exit as Exit
  at (14, 2)
)";

class Solver : public ::testing::Test {
protected:
    Solver() : content_("pellimor-solver", {"levels"}) {
        content_.Write("levels/solver-stair.scene", kStairLevel);
    }
    pel::solver::SolveOptions Options(const std::string& level) const {
        pel::solver::SolveOptions o;
        o.level = level;
        o.assetsDir = content_.dir();
        return o;
    }
    pel::test::LinkedContent content_;
};

TEST_F(Solver, FindsTheLeastLiftsAndItsScriptPlaysToTheExit) {
    const pel::solver::SolveReport r = pel::solver::SolveLevel(Options("levels/solver-stair"));
    ASSERT_EQ(r.error, "");
    EXPECT_FALSE(r.hasAtom);
    ASSERT_EQ(r.toExit.search.outcome, pel::solver::SearchOutcome::Solved) << r.toExit.search.why;
    EXPECT_EQ(r.toExit.search.plan->lifts, 2);
    EXPECT_TRUE(r.toExit.verified) << r.toExit.error;
    EXPECT_THAT(r.toExit.script, HasSubstr(" Use\n"));

    // The script stands on its own: the game run headless with it ends the level at its exit.
    pel::test::TempDir scratch("pellimor-solver-replay");
    pel::test::WriteText(scratch / "stair.input", r.toExit.script);
    pel::AppOptions a;
    a.headless = true;
    a.level = "levels/solver-stair";
    a.assetsDir = content_.dir();
    a.dataDir = (scratch / "data").string();
    a.inputFile = (scratch / "stair.input").string();
    pel::GameSession s(a);
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    for (int64_t f = 0; f < r.toExit.endFrame; ++f) s.StepFrame(1.f / 60.f);
    const pel::Json dump = s.Dump();
    bool complete = false;
    for (auto& o : dump["objects"])
        for (auto& c : o["components"])
            if (c["type"] == "LevelManager") complete = c["fields"]["isCurrentLevelComplete"].get<bool>();
    EXPECT_TRUE(complete);
}

// Both searches stop at the state bound: the model's, and the one that steps the game for a level with a
// beam (which the model leaves out).
TEST_F(Solver, GivesUpAtItsStateBoundAndSaysSo) {
    for (const bool stepped : {false, true}) {
        const std::string level = stepped ? "levels/04-beams" : "levels/solver-stair";
        SCOPED_TRACE(level);
        pel::solver::SolveOptions o = Options(level);
        o.limits.maxStates = 5;
        const pel::solver::SolveReport r = pel::solver::SolveLevel(o);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.toExit.steppedInGame, stepped);
        EXPECT_EQ(r.toExit.search.outcome, pel::solver::SearchOutcome::GaveUp);
        EXPECT_THAT(r.toExit.search.why, HasSubstr("gave up at the bound of 5 states"));
        EXPECT_THAT(pel::solver::FormatReport(level, r), HasSubstr("not solved: gave up"));
    }
}

// The model's plan with one drop aimed two cells higher than the game can reach: the real game cannot
// follow it, and the failure names the level and the step.
TEST_F(Solver, APlanTheGameDoesNotFollowFailsAtThatStep) {
    pel::test::TempDir scratch("pellimor-solver-drive");
    pel::AppOptions a;
    a.headless = true;
    a.level = "levels/solver-stair";
    a.assetsDir = content_.dir();
    a.dataDir = (scratch / "data").string();
    pel::GameSession s(a);
    std::string error;
    ASSERT_TRUE(s.Start(error)) << error;
    ASSERT_TRUE(pel::solver::SettleLevelStart(s, error)) << error;
    std::optional<pel::solver::LevelModel> model = pel::solver::ReadLevelModel(s.engine(), error);
    ASSERT_TRUE(model) << error;
    pel::solver::SearchResult found = pel::solver::Search(*model, false, {});
    ASSERT_TRUE(found.plan);
    pel::solver::Plan plan = *found.plan;
    ASSERT_EQ(plan.moves[1].type, pel::solver::PlanMove::Type::Drop);
    plan.moves[1].target = model->Step(plan.moves[1].target, 0, 2);
    const pel::solver::DriveResult d = pel::solver::DrivePlan(s, *model, plan, "levels/solver-stair");
    EXPECT_FALSE(d.ok);
    EXPECT_THAT(d.error, HasSubstr("levels/solver-stair: step 2 (drop into"));
}

TEST_F(Solver, ALevelItCannotReadIsRefusedWithTheFileAndLine) {
    content_.Write("levels/solver-broken.scene", "object Broken\n  component MovableBlock\n    dir = Sideways\n");
    const pel::solver::SolveReport r = pel::solver::SolveLevel(Options("levels/solver-broken"));
    EXPECT_THAT(r.error, HasSubstr("solver-broken.scene:3"));
    EXPECT_EQ(pel::solver::FormatReport("levels/solver-broken", r), "");
}

}  // namespace
