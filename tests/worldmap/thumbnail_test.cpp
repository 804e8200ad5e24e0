// Level previews: painting a level's grid map, the picture files, and the components that show them;
// the completion line and the drifting decoration.
#include <gtest/gtest.h>

#include "core/scene2d/sprite_renderer.h"
#include "core/storage.h"
#include "grid/map.h"
#include "levels/level_manager.h"
#include "worldmap/level_completion_text.h"
#include "worldmap/level_node_thumbnail.h"
#include "worldmap/level_thumbnail_setter.h"
#include "worldmap/render_map_to_texture.h"
#include "worldmap/scroll.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::NodeText;

// Checks the path from a level's grid to the small picture shown for it, and two lesser map
// components. PaintTest fills a Map, lets RenderMapToTexture turn it into a ThumbnailImage and
// compares single pixels, then sends the picture through PNG and back. PreviewTest starts from
// such PNG assets and moves the selector or adds files to see which picture the components choose.
// The remaining tests cover the completion text and the wrapping drift of Scroll, partly through
// static functions that need no scene.
const Color kPalette[] = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1},
                          {1, 1, 0, 1}, {0, 1, 1, 1}, {1, 0, 1, 1}};
// Expected pixels go through FromColor from the same palette the painter is given, so the tests
// name a colour by its index: 0 is the background, 1 solid, 2 panel, 3 blocked or exit, 4 a
// movable block, 5 activators and duplicators.
ThumbnailPixel P(int i) { return ThumbnailPixel::FromColor(kPalette[i]); }

// Holds an empty scene with one Map and one painter whose order, size and offset are fixed by
// hand. The expected pixel coordinates below depend on these values, so changing one here means
// recomputing them.
class PaintTest : public ::testing::Test {
protected:
    test::TestWorld world;
    Map* map = nullptr;
    RenderMapToTexture* painter = nullptr;

    void SetUp() override {
        world.engine().CreateEmptyScene("levels/paint");
        map = world.engine().CreateObject("Grid Map")->AddComponent<Map>();
        painter = world.engine().CreateObject("Painter")->AddComponent<RenderMapToTexture>();
        painter->colors.assign(std::begin(kPalette), std::end(kPalette));
        // The order is both a filter and a layering: a kind missing from it is not painted, and a
        // later kind covers an earlier one in the same cell.
        painter->order = {ObstacleType::Solid, ObstacleType::Panel, ObstacleType::Blocked};
        painter->size = {8, 6};
        // The offset is the pixel that cell (0, 0) lands on, so cells left of or below the origin
        // still fall inside the 8 by 6 picture.
        painter->offset = {4, 2};
    }
    // An untagged object gets an empty tag. Tags matter to the painter, which picks out "Exit",
    // "Activator" and "Duplicator" by them.
    GameObject* Thing(const char* name, const char* tag = "") {
        GameObject* o = world.engine().CreateObject(name);
        o->SetTag(tag);
        return o;
    }
};

TEST_F(PaintTest, EachCellIsOnePixelFromTheLowerLeft) {
    map->AddMapElement(Thing("wall"), Vec2i{-6, 4}, ObstacleType::Solid, EffectType::None, false);
    const ThumbnailImage img = painter->Paint();
    // A cell spans two map units, so x -6 is three cells left of the offset (4 - 3 = 1) and y 4 is
    // two cells above it (2 + 2 = 4).
    EXPECT_EQ(painter->PixelOf({-6, 4}), (Vec2i{4 - 3, 2 + 2}));
    EXPECT_EQ(img.Get(1, 4), P(1));
    EXPECT_EQ(img.Get(0, 0), P(0)) << "the background everywhere else";
    // Truncating toward zero: x -1 is cell index 0, the same pixel as x 0 and x 1.
    EXPECT_EQ(painter->PixelOf({-1, -1}), (Vec2i{4, 2}));
}

// Puts one object of each interesting sort on its own pixel, so a wrong colour points to a single
// rule. Only the wall and the panel share a cell, to show which of them wins.
TEST_F(PaintTest, LaterKindsPaintOverEarlierOnesAndRolesPickTheirColour) {
    GameObject* wall = Thing("wall");
    map->AddMapElement(wall, Vec2i{0, 0}, ObstacleType::Solid, EffectType::None, false);
    map->AddMapElement(Thing("panel"), Vec2i{0, 0}, ObstacleType::Panel, EffectType::None, false);
    auto block = map->AddMapElement(Thing("block"), Vec2i{2, 0}, ObstacleType::Solid, EffectType::None, false);
    // The block is registered as Solid like the wall; this flag alone moves it from colour 1 to
    // colour 4.
    block->isMovable = true;
    map->AddMapElement(Thing("exit", "Exit"), Vec2i{4, 0}, ObstacleType::Blocked, EffectType::None, false);
    map->AddMapElement(Thing("gap"), Vec2i{6, 0}, ObstacleType::Blocked, EffectType::None, false);
    map->AddMapElement(Thing("robot"), Vec2i{0, 2}, ObstacleType::Player, EffectType::None, false);
    map->AddMapElement(Thing("beam"), Vec2i{2, 2}, ObstacleType::None, EffectType::Beam, false);
    // The pad and the copier are never added to the map, so they can be found only by tag and
    // position. The pad's (-2.2, 2.4) snaps to (-2, 2), which is pixel (4 - 1, 2 + 1) = (3, 3).
    Thing("pad", "Activator")->SetPosition({-2.2f, 2.4f, 0});
    Thing("copier", "Duplicator")->SetPosition({-4, 0, 0});
    // Its pixel would be x 4 + 50 = 54 in a picture 8 wide, so Paint has to cope with elements
    // beyond the edge.
    map->AddMapElement(Thing("far"), Vec2i{100, 0}, ObstacleType::Solid, EffectType::None, false);

    ThumbnailImage img = painter->Paint();
    EXPECT_EQ(img.Get(4, 2), P(2)) << "the panel comes after the solid in the order";
    EXPECT_EQ(img.Get(5, 2), P(4)) << "a movable block";
    EXPECT_EQ(img.Get(6, 2), P(3)) << "the exit";
    EXPECT_EQ(img.Get(7, 2), P(3)) << "blocked";
    EXPECT_EQ(img.Get(4, 3), P(0)) << "the robot is not in the order";
    EXPECT_EQ(img.Get(5, 3), P(0)) << "effects are not painted";
    EXPECT_EQ(img.Get(3, 3), P(5)) << "activators on top, at their snapped cell";
    EXPECT_EQ(img.Get(2, 2), P(5)) << "duplicators too";

    // Same map, reversed order: this shows that the order list decides the overlap, not the
    // sequence in which the elements were added.
    painter->order = {ObstacleType::Panel, ObstacleType::Solid};
    img = painter->Paint();
    EXPECT_EQ(img.Get(4, 2), P(1)) << "now the solid paints over the panel";
}

// The two painted elements set opposite corners of the box. The water lies farther left than both,
// but as an effect it is not painted and must not widen the picture.
TEST_F(PaintTest, FittingTakesInEveryPaintedCell) {
    map->AddMapElement(Thing("a"), Vec2i{-20, -8}, ObstacleType::Solid, EffectType::None, false);
    map->AddMapElement(Thing("b"), Vec2i{20, 6}, ObstacleType::Panel, EffectType::None, false);
    map->AddMapElement(Thing("water"), Vec2i{-44, -6}, ObstacleType::None, EffectType::Water, false);
    painter->FitToMap();
    // In cells the box runs from (-10, -4) to (10, 3). The offset moves its lower left corner to
    // pixel (0, 0), and the size counts both ends: 10 + 10 + 1 = 21 and 4 + 3 + 1 = 8.
    EXPECT_EQ(painter->offset, (Vec2i{10, 4}));
    EXPECT_EQ(painter->size, (Vec2i{21, 8}));
    const ThumbnailImage img = painter->Paint();
    EXPECT_EQ(img.Get(0, 0), P(1));
    EXPECT_EQ(img.Get(20, 7), P(2));
}

TEST_F(PaintTest, RenderWritesAPngNamedAfterTheLevel) {
    map->AddMapElement(Thing("a"), Vec2i{0, 0}, ObstacleType::Solid, EffectType::None, false);
    GameObject* lmObject = Thing("Level Manager");
    auto* lm = lmObject->AddComponent<LevelManager>();
    lm->SetCurrentLevel(SceneReference("levels/paint"), "paint");
    painter->levelManager = lm;
    // The folder is static and outlives this test's world, so it is cleared at the end to keep
    // later tests from writing to it.
    RenderMapToTexture::outputFolder = world.dataDir() + "/thumbs";
    ASSERT_TRUE(painter->Render());
    EXPECT_TRUE(world.LogContains("Rendering map to " + world.dataDir() + "/thumbs/paint.png"));
    EXPECT_TRUE(world.LogContains("Rendering complete!"));
    std::string bytes;
    ASSERT_TRUE(Storage::ReadAllText(world.dataDir() + "/thumbs/paint.png", bytes));
    ThumbnailImage back;
    std::string error;
    ASSERT_TRUE(ThumbnailImage::DecodePng(std::vector<uint8_t>(bytes.begin(), bytes.end()), back, error)) << error;
    // The wall sits off the vertical middle of the picture, so a file with its rows flipped would
    // not compare equal.
    EXPECT_EQ(back, painter->Paint()) << "rows come back the right way up";

    painter->levelManager = nullptr;
    ASSERT_TRUE(painter->Render());
    EXPECT_TRUE(world.LogContains("No level ID found. Replacing with \"temp\""));
    EXPECT_TRUE(Storage::Exists(world.dataDir() + "/thumbs/temp.png"));
    RenderMapToTexture::outputFolder.clear();
}

// Covers input that is empty, input that stops just after the start of the PNG signature, and a
// valid file cut in half. DecodePng must return false for each of them.
TEST(ThumbnailImage, BrokenFilesAreRefused) {
    ThumbnailImage img;
    std::string error;
    EXPECT_FALSE(ThumbnailImage::DecodePng({}, img, error));
    EXPECT_FALSE(ThumbnailImage::DecodePng({0x89, 'P', 'N', 'G', 1, 2, 3}, img, error));
    auto png = ThumbnailImage(3, 2, {1, 2, 3, 255}).EncodePng();
    png.resize(png.size() / 2);
    EXPECT_FALSE(ThumbnailImage::DecodePng(png, img, error));
    EXPECT_TRUE(ThumbnailImage(5000, 0).empty());
    EXPECT_EQ(ThumbnailImage(5000, 2).width(), kMaxThumbnailSide) << "a silly size is capped";
}

// Adds to the map a preview for level a only, and a second scene with the large preview. B is left
// out of the accessible levels, so A, B and C stand for a playable level with a picture, a shut
// level, and a playable level without a picture.
class PreviewTest : public test::WorldMapTest {
protected:
    void SetUp() override {
        WorldMapTest::SetUp();
        // The cache is static, so pictures from an earlier test's world could otherwise answer for
        // this one.
        LevelThumbnails::ClearCache();
        ThumbnailImage a(30, 5, {9, 9, 9, 255});
        const auto png = a.EncodePng();
        world->WriteAsset("LevelThumbnails/a.png", std::string(png.begin(), png.end()));
        // The indentation makes Strip a child of node C, next to its Atom; the thumbnail takes its
        // level from there.
        WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}) + NodeText("C", "c", {4, 0}) +
                     "    object Strip\n      component SpriteRenderer\n      component LevelNodeThumbnail\n",
                 "@A, @C");
        world->WriteAsset("scenes/preview.scene",
                          "object Preview\n  component SpriteRenderer\n  component LevelThumbnailSetter\n"
                          "    pixelsPerUnit = 4\n    defaultSprite = sprite:p/none\n");
        Open();
        ASSERT_NE(engine().LoadSceneNow("scenes/preview"), nullptr);
        setter = engine().FindByName("Preview")->GetComponent<LevelThumbnailSetter>();
        // The selector lives in the map scene, so the reference is set in code once both scenes
        // are loaded.
        setter->selector = Selector();
        Frame();
    }
    LevelThumbnailSetter* setter = nullptr;
    std::string Shown() { return engine().FindByName("Preview")->GetComponent<SpriteRenderer>()->sprite.name; }
    // Places the selector directly and reports the move as finished, which skips the move time;
    // the frame after it lets the setter react.
    void StandOn(Vec2i cell) {
        Selector()->transform().SetPosition({float(cell.x), float(cell.y), 0});
        Selector()->OnMoveComplete();
        Frame();
    }
};

TEST_F(PreviewTest, TheSelectedPlayableLevelShowsItsPreviewOtherwiseTheDefault) {
    EXPECT_EQ(Shown(), "LevelThumbnails/a");
    EXPECT_EQ(setter->view, (ThumbnailView{"LevelThumbnails/a", {0, 0, 30, 5}, {0, 0}, 4}));
    StandOn({2, 0});
    EXPECT_EQ(Shown(), "p/none") << "a shut level";
    StandOn({0, 0});
    EXPECT_EQ(Shown(), "LevelThumbnails/a") << "back again";
    // The previous stop matters here: a's picture remains only because the selector came from a.
    // Arriving from a shut level would leave the default showing instead.
    StandOn({4, 0});
    EXPECT_EQ(Shown(), "LevelThumbnails/a") << "no preview for c: the picture stays";
    EXPECT_TRUE(world->LogContains("No level preview"));
    StandOn({8, 0});
    EXPECT_EQ(Shown(), "p/none");
}

TEST_F(PreviewTest, ANodeShowsTheLeftStripOfItsPreviewOrNothing) {
    auto* strip = engine().FindByName("Strip")->GetComponent<LevelNodeThumbnail>();
    EXPECT_TRUE(strip->view.resource.empty()) << "c has no preview";
    EXPECT_FALSE(strip->rend->enabled());
    // Give c a preview: 16 of its 30 columns show, 8 pixels to the unit.
    ThumbnailImage c(30, 7, {1, 1, 1, 255});
    const auto png = c.EncodePng();
    world->WriteAsset("LevelThumbnails/c.png", std::string(png.begin(), png.end()));
    // Without this the earlier failed lookup for c could still stand; afterwards one frame is
    // enough for the strip to find the new file and turn its renderer on.
    LevelThumbnails::ClearCache();
    Frame();
    EXPECT_EQ(strip->view, (ThumbnailView{"LevelThumbnails/c", {0, 0, 16, 7}, {0, 0}, 8}));
    EXPECT_TRUE(strip->rend->enabled());
}

TEST(LevelCompletionTextLines, AtomsAndPercent) {
    EXPECT_EQ(LevelCompletionText::AtomLine(0), "0 Atoms collected");
    EXPECT_EQ(LevelCompletionText::AtomLine(1), "1 Atom collected");
    EXPECT_EQ(LevelCompletionText::AtomLine(12), "12 Atoms collected");
    // 12.5 lies halfway and goes down to the even 12, while 13.5 goes up to the even 14. Rounding
    // halves upward would give 13 for the first.
    EXPECT_EQ(LevelCompletionText::CompletionLine(0.125f), "12% completed") << "halves go to the even percent";
    EXPECT_EQ(LevelCompletionText::CompletionLine(0.135f), "14% completed");
    EXPECT_EQ(LevelCompletionText::CompletionLine(1.f), "100% completed");
}

// The percentage counts a level's completion and its Atom as separate goals. Three nodes make six
// goals, so one done is 1/6, shown as 17%, and two are 2/6, shown as 33%.
TEST_F(PreviewTest, TheCompletionTextFollowsTheAtomCount) {
    world->WriteAsset("scenes/text.scene",
                      "object Line\n  component TextLabel\nobject Shade\n  component TextLabel\n"
                      "object Writer\n  component LevelCompletionText\n    text = @Line\n    textShadow = @Shade\n");
    ASSERT_NE(engine().LoadSceneNow("scenes/text"), nullptr);
    auto* writer = engine().FindByName("Writer")->GetComponent<LevelCompletionText>();
    writer->levelNodeInfo = Info();
    Node("a")->isCompleted = true;
    Frame();
    auto text = [&] { return engine().FindByName("Line")->GetComponent<TextLabel>()->text; };
    EXPECT_EQ(text(), "0 Atoms collected\n17% completed");
    EXPECT_EQ(engine().FindByName("Shade")->GetComponent<TextLabel>()->text, text());
    Node("a")->isCollectibleCollected = true;
    Frame();
    EXPECT_EQ(text(), "1 Atom collected\n33% completed");
}

// The result stays from 0 up to but not including the loop length, also for negative input, where
// a plain fmod would keep the minus sign. A loop of 0 returns 0 before it can act as a divisor.
TEST(ScrollWrap, WrapsBothWays) {
    EXPECT_FLOAT_EQ(Scroll::Wrap(12, 10), 2);
    EXPECT_FLOAT_EQ(Scroll::Wrap(-0.5f, 10), 9.5f) << "a negative speed wraps from 0 to just below the loop";
    EXPECT_FLOAT_EQ(Scroll::Wrap(-30, 10), 0);
    EXPECT_FLOAT_EQ(Scroll::Wrap(5, 0), 0) << "no loop, no drift";
}

// The start position is set before the component is added and serves as the base of the drift. One
// step of 0.25 s at speed -2 gives -0.5, which wraps to 9.5 and is added to x 3; y and z stay as
// they were.
TEST(ScrollComponent, DriftsFromWhereItStarted) {
    test::TestWorld world;
    world.engine().CreateEmptyScene("deco");
    GameObject* cloud = world.engine().CreateObject("Cloud");
    cloud->SetPosition({3, 7, 5});
    auto* s = cloud->AddComponent<Scroll>();
    s->speed = -2;
    s->loopDistance = 10;
    world.Step(1, 0.25f);
    EXPECT_EQ(cloud->position(), (Vec3{3 + 9.5f, 7, 5}));
}

}  // namespace
}  // namespace pel
