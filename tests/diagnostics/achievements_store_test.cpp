// The player's achievements file: completions survive the game, the list follows the catalogue, a
// completion is announced once, and a broken or blocked file is reported and never stops the game.
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/application.h"
#include "core/engine.h"
#include "core/storage.h"
#include "core/ui/immediate_ui.h"
#include "diagnostics/achievement_notice.h"
#include "diagnostics/achievements.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

namespace pel {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// These tests run the static Achievements store against a real file in the test world's data
// folder. Completions and counters go in through the public calls, Forget drops what is held in
// memory, and the next query has to read the file again. That stands for a new game within one
// process. Without Forget a check would show only what memory holds, which is what the tests of
// blocked files want and the tests of kept files must avoid.
class AchievementsStoreTest : public ::testing::Test {
protected:
    test::TestWorld world{true};
    fs::path File() const { return fs::path(world.dataDir()) / "achievements.json"; }
    std::vector<std::string> DoneIds() {
        std::vector<std::string> ids;
        for (auto& a : Achievements::Completed()) ids.push_back(a.id);
        return ids;
    }
};

TEST_F(AchievementsStoreTest, CompletionsAreKeptInTheFileAndListedInCatalogueOrder) {
    EXPECT_TRUE(Achievements::Completed().empty());
    EXPECT_FALSE(fs::exists(File())) << "nothing is written before there is something to keep";
    // Completed in the reverse of the catalogue's order, so the sorted list further down cannot
    // come from the order of completion.
    EXPECT_TRUE(Achievements::Complete("STACKER"));
    EXPECT_FALSE(Achievements::Complete("STACKER")) << "once per player";
    EXPECT_TRUE(Achievements::Complete("FIRST_LIFT"));
    Achievements::SetCounter("walkSteps", 412);

    Achievements::Forget();  // a new game reads the file
    EXPECT_EQ(DoneIds(), (std::vector<std::string>{"FIRST_LIFT", "STACKER"})) << "the catalogue's order";
    EXPECT_EQ(Achievements::GetCounter("walkSteps"), 412);
    const auto all = Achievements::All();
    // All lists the whole catalogue, done or not, so an open entry still has its description.
    ASSERT_EQ(all.size(), 8u);
    EXPECT_EQ(all[0].id, "FIRST_LIFT");
    EXPECT_EQ(all[0].title, "Heavy Lifting");
    EXPECT_TRUE(all[0].done);
    EXPECT_FALSE(all[0].completedAt.empty());
    EXPECT_FALSE(all[1].done);
    EXPECT_FALSE(all[1].description.empty());
}

TEST_F(AchievementsStoreTest, AnIdTheCatalogueDoesNotKnowIsKeptAndListedLast) {
    test::WriteText(File(), R"({"format": 1, "completed": [{"id": "FROM_A_NEWER_GAME", "time": "x"}]})");
    Achievements::Complete("WALK");
    const auto all = Achievements::All();
    // The eight of the catalogue and the unknown one. With no catalogue entry to give a title, the
    // id is shown instead.
    ASSERT_EQ(all.size(), 9u);
    EXPECT_EQ(all.back().id, "FROM_A_NEWER_GAME");
    EXPECT_EQ(all.back().title, "FROM_A_NEWER_GAME");
    Achievements::Forget();
    EXPECT_TRUE(Achievements::IsCompleted("FROM_A_NEWER_GAME")) << "a later write keeps it";
}

TEST_F(AchievementsStoreTest, EachCompletionIsShownOnceAtTheTopOfTheScreen) {
    auto* notice = world.engine().CreateObject("Achievement Notice")->AddComponent<AchievementNotice>();
    notice->showTime = 1;
    Achievements::Complete("TRAPPED");
    // The repeat must not queue a second notice; the count of three below depends on it.
    Achievements::Complete("TRAPPED");
    Achievements::Complete("WALK");
    // Each call is one frame: it steps the world and returns the first label's text, or an empty
    // string when nothing is drawn.
    auto shown = [&] {
        world.Step();
        const auto& labels = ImmediateUi::Labels();
        return labels.empty() ? std::string() : labels[0].text;
    };
    const std::string first = shown();
    EXPECT_THAT(first, HasSubstr("Achievement: Boxed In"));
    EXPECT_THAT(first, HasSubstr("four sides"));
    const Rect r = ImmediateUi::Labels()[0].rect;
    // Screen y grows upward, so the upper edge of the label is y plus height.
    EXPECT_GT(r.y + r.height, Application::screenHeight * 0.9f) << "near the top";
    EXPECT_NEAR(r.x + r.width / 2, Application::screenWidth / 2.f, 2) << "centred";
    std::vector<std::string> seen{first};
    // 200 frames are about 3.3 s, enough for two notices of one second and the empty screen after
    // them. Only changes are recorded, so the list ends as two texts and "".
    for (int i = 0; i < 200; ++i)
        if (std::string t = shown(); t != seen.back()) seen.push_back(t);
    ASSERT_EQ(seen.size(), 3u) << "one notice each, then none";
    EXPECT_THAT(seen[1], HasSubstr("Long Walk"));
    EXPECT_EQ(seen[2], "");
}

TEST_F(AchievementsStoreTest, ABrokenFileIsSetAsideAndANewOneStarts) {
    // One bad entry condemns the whole file, as with the missing id or the negative counter. The
    // last text starts with a zero byte, so it is built with a length; without one it would be
    // empty.
    const std::vector<std::string> broken = {
        "{ \"completed\": [ {\"id\": ",                     // cut short
        "[1, 2, 3]",                                        // not an object
        R"({"format": 7, "completed": []})",                // another format
        R"({"completed": [{"time": "2027"}]})",             // an entry without an id
        R"({"counters": [{"key": "walkSteps", "value": -5}]})",
        std::string("\x00\xff\xfe garbage", 12),
    };
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        Achievements::Forget();
        // The copy from the previous case is removed, so the one compared below must come from
        // this round.
        fs::remove(fs::path(File().string() + ".corrupt"));
        test::WriteText(File(), text);
        const std::string warning = "The achievements file " + File().string() + " cannot be used";
        // The log gathers over all cases and the warning is the same each time, so only the
        // increase is compared.
        const int before = world.CountLog(warning);
        // This query is what makes the store read the file, and with it warn and set the file
        // aside.
        EXPECT_TRUE(Achievements::Completed().empty());
        EXPECT_EQ(world.CountLog(warning), before + 1);
        EXPECT_EQ(test::ReadText(File().string() + ".corrupt"), text) << "kept for the player";
        EXPECT_TRUE(Achievements::Complete("WALK"));
        Achievements::Forget();
        EXPECT_EQ(DoneIds(), std::vector<std::string>{"WALK"}) << "a fresh file replaced the broken one";
    }
}

TEST_F(AchievementsStoreTest, AFolderInTheFilesPlaceIsReportedAndTheRunGoesOn) {
    fs::create_directories(File());
    EXPECT_TRUE(Achievements::Complete("STACKER"));
    EXPECT_TRUE(Achievements::IsCompleted("STACKER")) << "kept for the run";
    EXPECT_TRUE(world.LogContains("is a folder"));
    EXPECT_TRUE(fs::is_directory(File())) << "left alone";
    EXPECT_EQ(world.CountLog("achievements"), 1) << "one warning, not one per completion";
    Achievements::Complete("WALK");
    EXPECT_EQ(world.CountLog("achievements"), 1);
}

TEST_F(AchievementsStoreTest, AFailedWriteKeepsTheCompletionAndTriesAgain) {
    // The hook returns false, which fails the step, only for the "write" step of a path containing
    // "achievements". All other storage work goes on.
    Storage::SetFaultHook([](const std::string& path, const char* step) {
        return path.find("achievements") == std::string::npos || std::string(step) != "write";
    });
    EXPECT_TRUE(Achievements::Complete("STACKER"));
    EXPECT_TRUE(world.LogContains("Could not write the achievements file"));
    Storage::SetFaultHook(nullptr);
    // A write holds the full list and not just the newest entry, so this one also saves STACKER.
    EXPECT_TRUE(Achievements::Complete("WALK"));
    Achievements::Forget();
    EXPECT_EQ(DoneIds(), (std::vector<std::string>{"STACKER", "WALK"})) << "the retry wrote both";
}

}  // namespace
}  // namespace pel
