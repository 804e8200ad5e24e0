// The pause menu of the shipped boot scene, driven by the player's keys: it opens over a level and
// over the world map on the right main page, freezes the robot and the map while open, moves between
// its pages and leaves the level through "Return to map".
#include <gtest/gtest.h>

#include <cmath>

#include "core/ui/canvas.h"
#include "progress/save_levels.h"
#include "progress/settings.h"
#include "ui/menu_world.h"
#include "worldmap/level_node_info.h"
#include "worldmap/world_map_selector.h"

namespace pel {
namespace {

using test::MenuWorld;

bool PageShown(MenuWorld& w, const std::string& name) {
    for (PauseMenuPage* p : w.menu()->Pages())
        if (p->gameObject()->name() == name) return p->gameObject()->activeInHierarchy();
    return false;
}

float PlayerX(MenuWorld& w) { return w.engine().FindWithTag("Player")->position().x; }

TEST(PauseMenuTest, OpensOverALevelAndFreezesTheRobotUntilClosed) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_FALSE(PauseMenu::GetIsActive());
    EXPECT_FALSE(w.menu()->canvas->enabled()) << "a closed menu draws nothing";

    w.Press(Key::Escape);
    EXPECT_TRUE(PauseMenu::GetIsActive());
    EXPECT_TRUE(w.menu()->canvas->enabled());
    EXPECT_EQ(w.currentPage(), "Main In Level");
    EXPECT_TRUE(PageShown(w, "Main In Level"));
    EXPECT_FALSE(PageShown(w, "Main World Map"));
    EXPECT_EQ(w.selected(), "Resume") << "keys and the controller start on the first item";

    // Walking keys do nothing while the menu is open.
    const float x = PlayerX(w);
    w.devices().OnKey(Key::Right, true);
    w.Frames(40);
    EXPECT_FLOAT_EQ(PlayerX(w), x);
    w.devices().OnKey(Key::Right, false);
    w.Frame();

    // Escape closes it again; the robot stays frozen until the closing shrink has finished.
    w.Press(Key::Escape);
    EXPECT_TRUE(PauseMenu::GetIsActive()) << "closing takes the shrink's time";
    w.Settle();
    EXPECT_FALSE(PauseMenu::GetIsActive());
    EXPECT_FALSE(w.menu()->canvas->enabled());
    w.devices().OnKey(Key::Right, true);
    w.Frames(40);
    EXPECT_GT(PlayerX(w), x + 1) << "the robot walks again once the menu is closed";
    w.devices().OnKey(Key::Right, false);
}

// With motion reduced the panel neither punches nor shrinks: it stays at full size, sub-pages open and
// the menu closes without waiting for an animation.
TEST(PauseMenuTest, WithMotionReducedThePanelKeepsItsSizeAndClosesAtOnce) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    Settings::SetInt("ReducedMotion", 1);
    const auto panelScale = [&] { return w.menu()->panel()->transform().localScale().x; };
    w.Press(Key::Escape);
    ASSERT_TRUE(PauseMenu::GetIsActive());
    for (int i = 0; i < 20; ++i) {
        EXPECT_FLOAT_EQ(panelScale(), 1) << "frame " << i << " after opening";
        w.Frame();
    }
    w.MoveSelection(3);
    ASSERT_EQ(w.selected(), "Options");
    w.Submit();
    EXPECT_EQ(w.currentPage(), "Options");
    EXPECT_FLOAT_EQ(panelScale(), 1);
    w.Press(Key::Escape);
    EXPECT_EQ(w.currentPage(), "Main In Level");
    w.Press(Key::Escape);
    EXPECT_FALSE(PauseMenu::GetIsActive()) << "closed without a shrink to wait for";
    EXPECT_FLOAT_EQ(panelScale(), 1);
}

TEST(PauseMenuTest, SubPagesStepBackToTheMainPageBeforeClosing) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    w.Press(Key::Escape);
    w.Settle();
    struct Case {
        int steps;           // from Resume
        const char* button;  // the item that leads there
        const char* page;
    };
    for (const Case c : {Case{3, "Options", "Options"}, Case{4, "Controls", "Controls"}, Case{5, "Credits", "Credits"},
                         Case{6, "Achievements", "Achievements"}}) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(w.selected(), "Resume");
        w.MoveSelection(c.steps);
        ASSERT_EQ(w.selected(), c.button);
        w.Submit();
        w.Settle();
        EXPECT_EQ(w.currentPage(), c.page);
        EXPECT_TRUE(PageShown(w, c.page));
        EXPECT_FALSE(PageShown(w, "Main In Level"));
        EXPECT_FLOAT_EQ(w.menu()->panel()->transform().localScale().x, 1) << "the panel punches back to full size";

        // "Open Menu" on a sub-page goes back to the main page and keeps the menu open.
        w.Press(Key::Escape);
        w.Settle();
        EXPECT_TRUE(PauseMenu::GetIsActive());
        EXPECT_EQ(w.currentPage(), "Main In Level");
        EXPECT_EQ(w.selected(), "Resume");
    }
    // Resume closes from the main page.
    w.Submit();
    w.Settle();
    EXPECT_FALSE(PauseMenu::GetIsActive());
}

TEST(PauseMenuTest, ReturnToMapLeavesWithoutWinningAndTheMapOpensItsOwnPage) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    w.Press(Key::Escape);
    w.MoveSelection(2);
    ASSERT_EQ(w.selected(), "Return to map");
    w.Submit();
    EXPECT_TRUE(w.FramesUntil([&] { return w.engine().GetSceneByPath("scenes/level-common") == nullptr; }, 400));
    w.Settle();
    EXPECT_FALSE(PauseMenu::GetIsActive()) << "leaving closes the menu for good";
    GameObject* root = w.engine().FindWithTag("LevelNodes");
    ASSERT_NE(root, nullptr) << "the world map is loaded";
    LevelNode* first = root->GetComponent<LevelNodeInfo>()->GetLevelNodeById("01-walk");
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->isCompleted) << "leaving through the menu never counts as winning";

    // On the map the menu opens on the map's page, and the selector stands still while it is open.
    w.Press(Key::Escape);
    EXPECT_EQ(w.currentPage(), "Main World Map");
    EXPECT_TRUE(PageShown(w, "Main World Map"));
    EXPECT_FALSE(PageShown(w, "Main In Level"));
    auto* selector = w.engine().FindObjectOfType<WorldMapSelector>();
    ASSERT_NE(selector, nullptr);
    const Vec3 at = selector->position();
    w.Press(Key::Right);
    w.Press(Key::Space);
    w.Frames(30);
    EXPECT_EQ(selector->position().x, at.x);
    EXPECT_NE(w.engine().GetSceneByPath("scenes/world-map"), nullptr) << "Use on the menu starts no level";
}

// Headless runs drive the menu with the same actions a player's keys feed: an input script opens it,
// moves down to Options and presses it.
TEST(PauseMenuTest, AnInputScriptDrivesTheMenuThroughItsActions) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    auto script = std::make_shared<InputScript>();
    std::vector<InputScriptError> errors;
    const int64_t at = w.input.frameNumber() + 5;
    const std::string text = std::to_string(at) + " Open Menu\n" + std::to_string(at + 10) + " Vertical=-1\n" +
                             std::to_string(at + 11) + " Vertical=0\n" + std::to_string(at + 20) + " Vertical=-1\n" +
                             std::to_string(at + 21) + " Vertical=0\n" + std::to_string(at + 30) + " Vertical=-1\n" +
                             std::to_string(at + 31) + " Vertical=0\n" + std::to_string(at + 40) + " Use\n";
    ASSERT_TRUE(InputScript::Parse(text, "menu.input", *script, errors)) << (errors.empty() ? "" : errors[0].ToString());
    w.input.SetScript(script);
    w.Frames(8);
    EXPECT_TRUE(PauseMenu::GetIsActive());
    EXPECT_EQ(w.currentPage(), "Main In Level");
    w.Frames(60);
    EXPECT_EQ(w.currentPage(), "Options");
    w.input.SetScript(nullptr);
}

}  // namespace
}  // namespace pel
