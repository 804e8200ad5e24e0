// The pause menu's achievements page in the shipped boot scene: reached by keys from the main page of a
// level and of the world map, it lists every achievement of the catalogue with its description, marks
// the completed ones done, and steps back to the main page.
#include <gtest/gtest.h>

#include <sstream>

#include "core/scene2d/text_label.h"
#include "diagnostics/achievements.h"
#include "ui/menu_world.h"

namespace pel {
namespace {

using test::MenuWorld;

// The page's list as the player reads it: for each title, the word in front of it.
std::string StateOf(const std::string& list, const std::string& title) {
    std::istringstream in(StripColorTags(list));
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(title);
        if (at == std::string::npos || at == 0) continue;
        std::string state = line.substr(0, at);
        state.erase(state.find_last_not_of(' ') + 1);
        return state;
    }
    return "(missing)";
}

std::string ListText(MenuWorld& w) {
    GameObject* o = nullptr;
    for (PauseMenuPage* p : w.menu()->Pages())
        if (p->gameObject()->name() == "Achievements") o = p->gameObject()->FindChild("List");
    TextLabel* t = o ? o->GetComponent<TextLabel>() : nullptr;
    return t ? t->text : std::string();
}

TEST(AchievementsPageTest, ListsEveryAchievementAndMarksACompletedOneDone) {
    MenuWorld w;
    Achievements::Forget();
    ASSERT_TRUE(w.BootIntoFirstLevel());
    const std::vector<AchievementStatus> all = Achievements::All();
    ASSERT_GE(all.size(), 8u) << "the shipped catalogue";

    w.Press(Key::Escape);
    w.Settle();
    w.MoveSelection(6);
    ASSERT_EQ(w.selected(), "Achievements");
    w.Submit();
    w.Settle();
    ASSERT_EQ(w.currentPage(), "Achievements");
    EXPECT_EQ(w.selected(), "Back") << "keys and the controller start on the way back";

    std::string list = ListText(w);
    for (const AchievementStatus& a : all) {
        SCOPED_TRACE(a.id);
        EXPECT_EQ(StateOf(list, a.title), "Not yet");
        EXPECT_NE(StripColorTags(list).find(a.description), std::string::npos);
    }

    // A feat completed while the page is open shows at once; the others stay open.
    ASSERT_TRUE(Achievements::Complete("STACKER"));
    w.Frame();
    list = ListText(w);
    for (const AchievementStatus& a : all) {
        SCOPED_TRACE(a.id);
        EXPECT_EQ(StateOf(list, a.title), a.id == "STACKER" ? "Done" : "Not yet");
    }

    // Back (and "Open Menu") return to the main page.
    w.Submit();
    w.Settle();
    EXPECT_TRUE(PauseMenu::GetIsActive());
    EXPECT_EQ(w.currentPage(), "Main In Level");
    Achievements::Forget();
}

TEST(AchievementsPageTest, TheWorldMapsMainPageLeadsThereToo) {
    MenuWorld w;
    Achievements::Forget();
    ASSERT_TRUE(w.BootIntoFirstLevel());
    w.Press(Key::Escape);
    w.MoveSelection(2);
    ASSERT_EQ(w.selected(), "Return to map");
    w.Submit();
    ASSERT_TRUE(w.FramesUntil([&] { return w.engine().GetSceneByPath("scenes/level-common") == nullptr; }, 400));
    w.Settle();
    w.Press(Key::Escape);
    w.Settle();
    ASSERT_EQ(w.currentPage(), "Main World Map");
    w.MoveSelection(4);
    ASSERT_EQ(w.selected(), "Achievements");
    w.Submit();
    w.Settle();
    EXPECT_EQ(w.currentPage(), "Achievements");
    EXPECT_NE(StripColorTags(ListText(w)).find("Heavy Lifting"), std::string::npos);
    w.Press(Key::Escape);
    w.Settle();
    EXPECT_EQ(w.currentPage(), "Main World Map");
    Achievements::Forget();
}

}  // namespace
}  // namespace pel
