// The placement-area flash: the hidden copy of the panel layer and its blinking.
#include <gtest/gtest.h>

#include "core/tile_layer.h"
#include "environment/fx_test_world.h"
#include "environment/panel_flash.h"
#include "grid/grid_map_element_handler.h"
#include "grid/map.h"

namespace pel {
namespace {

class PanelFlashTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* grid = fx.Object("Grid");
        map = grid->AddComponent<Map>();
        map->waterW = -2;  // no water row
        panels = fx.Object("Panels", {0, 0, 0.5f});
        panels->SetTag("GridPanels");
        layer = panels->AddComponent<TileLayer>();
        // Six tiles in all: four panels in the row y = -1, one edge and one ground tile. The
        // ground tile has no entry in originalTiles and tests that unpaired tiles are copied as
        // they are.
        for (int x = -2; x < 2; ++x) layer->SetTile({x, -1}, "panel");
        layer->SetTile({-2, 0}, "panel-edge");
        layer->SetTile({1, 0}, "ground");
        panels->AddComponent<GridMapElementHandler>()->type = ObstacleType::Panel;

        // Inactive until the fields are set. The two tile lists are matched by index, so "panel"
        // turns into "panel-lit" and they must stay in the same order.
        GameObject* o = fx.Inactive("Panel Flash", {0, 0, 0});
        flash = o->AddComponent<PanelFlash>();
        flash->flashDelay = 0.1f;
        flash->flashCount = 3;
        flash->originalTiles = {"panel", "panel-edge"};
        flash->flashTiles = {"panel-lit", "panel-edge-lit"};
        o->SetActive(true);
    }
    // Counts what the panel layer has registered with the map. A copy that still carried a working
    // GridMapElementHandler would raise this number.
    int PanelElements() const {
        int n = 0;
        for (auto& e : map->GetAllMapElements())
            if (e->obstacleType == ObstacleType::Panel) ++n;
        return n;
    }
    // Frames on which the copy was switched on, over the given time.
    int CountBlinks(double seconds) {
        // Counts changes from hidden to shown between frames. A copy that is already visible on
        // entry is not counted, which is why callers add that blink themselves.
        int blinks = 0;
        bool was = flash->flashPanel->activeSelf();
        double end = Time::time() + seconds;
        while (Time::time() < end) {
            fx.Step();
            bool now = flash->flashPanel->activeSelf();
            if (now && !was) ++blinks;
            was = now;
        }
        return blinks;
    }

    test::FxWorld fx;
    Map* map = nullptr;
    GameObject* panels = nullptr;
    TileLayer* layer = nullptr;
    PanelFlash* flash = nullptr;
};

TEST_F(PanelFlashTest, TheCopyIsAHiddenChildInFrontWithFlashTilesThatNeverRegisters) {
    fx.Step();
    ASSERT_TRUE(flash->isInitComplete);
    GameObject* copy = flash->flashPanel.get();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), flash->gameObject());
    EXPECT_FALSE(copy->activeSelf());
    EXPECT_EQ(copy->transform().localPosition().z, PanelFlash::copyDepth);
    EXPECT_EQ(flash->originalPanel.get(), panels);
    // The copy must not answer to the tag, or a lookup for the level's panels could return the
    // flash layer instead.
    EXPECT_EQ(Engine::Get().FindWithTag("GridPanels"), panels);

    TileLayer* lit = flash->map.get();
    ASSERT_NE(lit, nullptr);
    EXPECT_EQ(lit->GetTile({-2, -1}), "panel-lit");
    EXPECT_EQ(lit->GetTile({1, -1}), "panel-lit");
    EXPECT_EQ(lit->GetTile({-2, 0}), "panel-edge-lit");
    EXPECT_EQ(lit->GetTile({1, 0}), "ground") << "tiles without a pair stay as they are";
    EXPECT_EQ(lit->tileCount(), layer->tileCount());
    EXPECT_EQ(layer->GetTile({-2, -1}), "panel") << "the level's own layer is untouched";

    int registered = PanelElements();
    // Guards the comparison below: with nothing registered at all, equal counts would prove
    // nothing.
    EXPECT_GT(registered, 0);
    flash->StartFlash();
    // Three frames are 0.05 s, within the first 0.1 s blink, so the copy is active and its
    // components have had the chance to run.
    fx.Step(3);
    EXPECT_EQ(PanelElements(), registered) << "showing the copy adds nothing to the map";
}

TEST_F(PanelFlashTest, AFlashBlinksFlashCountTimesThenHides) {
    fx.Step();
    flash->StartFlash();
    EXPECT_TRUE(flash->flashPanel->activeSelf()) << "the first blink shows at once";
    // StartFlash has already shown the copy, so CountBlinks sees only the two later ones. Two
    // seconds are far more than three blinks need, so extra blinks would be caught too.
    EXPECT_EQ(CountBlinks(2.0) + 1, 3);
    EXPECT_FALSE(flash->flashPanel->activeSelf());
    EXPECT_EQ(flash->currentCount, 0);
}

TEST_F(PanelFlashTest, ASecondRefusalDuringTheBlinkingRestartsTheCount) {
    fx.Step();
    flash->StartFlash();
    // With 0.1 s for each change the copy is shown at 0, hidden at 0.1 and shown again at 0.2, so
    // 0.25 s falls within the second blink.
    int first = 1 + CountBlinks(0.25);  // part way through: two blinks shown
    ASSERT_EQ(first, 2);
    ASSERT_GT(flash->currentCount, 0);
    flash->StartFlash();
    // currentCount runs down from flashCount to 0, so the full value right after the call shows
    // that the count was reset and not added to.
    EXPECT_EQ(flash->currentCount, 3);
    // A first blink shown at once is added by hand. More than three in total would mean that the
    // interrupted flash was still blinking beside the new one.
    int second = (flash->flashPanel->activeSelf() ? 1 : 0) + CountBlinks(2.0);
    EXPECT_EQ(second, 3) << "the restarted flash blinks the full count";
    EXPECT_FALSE(flash->flashPanel->activeSelf());
}

// Does without the fixture, whose SetUp already makes the panels.
TEST(PanelFlashWithoutPanels, StartFlashBeforeThePanelsExistDoesNothingAndSetUpWaitsForThem) {
    test::FxWorld fx;
    GameObject* o = fx.Object("Panel Flash");
    auto* flash = o->AddComponent<PanelFlash>();
    flash->flashCount = 2;
    fx.Step(3);
    EXPECT_FALSE(flash->isInitComplete);
    flash->StartFlash();
    EXPECT_EQ(flash->currentCount, 0);
    // The instance is available before set-up has finished, so callers can reach it early;
    // StartFlash must then cope with having no copy yet.
    EXPECT_EQ(PanelFlash::instance.get(), flash);

    GameObject* panels = fx.Object("Late Panels");
    panels->SetTag("GridPanels");
    panels->AddComponent<TileLayer>()->SetTile({0, 0}, "panel");
    // One frame is enough, so the search for the tagged panels is repeated while set-up is
    // incomplete. Neither a Map nor an element handler is needed for it.
    fx.Step();
    EXPECT_TRUE(flash->isInitComplete) << "the panels of a level loaded later are found";
}

}  // namespace
}  // namespace pel
