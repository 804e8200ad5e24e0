/*
 * Checks how a RectTransform's anchors, pivot, size and scale become a rect in screen pixels, and
 * how moves in pixels are turned back into canvas units. The canvas contributes a scale taken from
 * the screen size or a fixed factor, and each parent's rect and local scale apply on top. Rects
 * are worked out from the current state when asked for, so most tests change a value and query
 * again without a frame in between.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/dump.h"
#include "ui_test_world.h"

namespace pel {
namespace {

// Scales and anchor fractions go through several float products, so edges are compared to a
// thousandth of a pixel instead of exactly.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.width, expected.width, 1e-3f);
    EXPECT_NEAR(actual.height, expected.height, 1e-3f);
}

// Anchors and pivot are fractions, of the parent's rect and of the element's own; sizeDelta and
// position are in canvas units. With a scale of 2, a sizeDelta of 100x50 between equal anchors is
// expected as 200x100.
struct LayoutCase {
    const char* what;
    int screenW, screenH;
    CanvasScaleMode mode;
    float match;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, position;
    Rect expected;  // screen pixels
};

// A 320x180 reference canvas, as the game's pixel-art menus are authored.
class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ScreenRectFollowsAnchorsAndScreenSize) {
    const LayoutCase& c = GetParam();
    test::UiWorld ui(c.screenW, c.screenH);
    Canvas* canvas = ui.MakeCanvas("Canvas");
    canvas->scaleMode = c.mode;
    canvas->referenceResolution = {320, 180};
    canvas->matchWidthOrHeight = c.match;
    // Set for every case but used only in ConstantPixelSize mode, where 30x40 units become 60x80
    // pixels. The other mode must ignore it, or the 4x cases would come out twice as large.
    canvas->scaleFactor = 2;
    GameObject* o = ui.world.engine().CreateObject("Element", canvas->gameObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->SetAnchoredPosition(c.position);
    ExpectRect(rt->screenRect(), c.expected);
}

// The top-right case by hand: the anchor is (320, 180), the offset puts the pivot at (315, 175),
// and 4x makes that (1260, 700). The pivot is the upper right corner, so taking off 200x80 gives
// (1060, 620). When stretched, sizeDelta adds to the anchored span: 320 - 20 = 300 units, or 1200
// pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        LayoutCase{"centred at 4x", 1280, 720, CanvasScaleMode::ScaleWithScreenSize, 0, {.5f, .5f}, {.5f, .5f},
                   {.5f, .5f}, {100, 50}, {0, 0}, {440, 260, 400, 200}},
        LayoutCase{"centred at 2x", 640, 360, CanvasScaleMode::ScaleWithScreenSize, 0, {.5f, .5f}, {.5f, .5f},
                   {.5f, .5f}, {100, 50}, {0, 0}, {220, 130, 200, 100}},
        LayoutCase{"stretched with a margin", 1280, 720, CanvasScaleMode::ScaleWithScreenSize, 0, {0, 0}, {1, 1},
                   {.5f, .5f}, {-20, -20}, {0, 0}, {40, 40, 1200, 640}},
        LayoutCase{"pinned to the top-right corner", 1280, 720, CanvasScaleMode::ScaleWithScreenSize, 0, {1, 1},
                   {1, 1}, {1, 1}, {50, 20}, {-5, -5}, {1060, 620, 200, 80}},
        LayoutCase{"a bottom bar stretched across", 640, 360, CanvasScaleMode::ScaleWithScreenSize, 0, {0, 0},
                   {1, 0}, {.5f, 0}, {0, 30}, {0, 4}, {0, 8, 640, 60}},
        LayoutCase{"wide screen matched on width", 1280, 360, CanvasScaleMode::ScaleWithScreenSize, 0, {.5f, .5f},
                   {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {440, 80, 400, 200}},
        LayoutCase{"wide screen matched on height", 1280, 360, CanvasScaleMode::ScaleWithScreenSize, 1,
                   {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {100, 50}, {0, 0}, {540, 130, 200, 100}},
        LayoutCase{"constant pixel size", 1000, 500, CanvasScaleMode::ConstantPixelSize, 0, {0, 0}, {0, 0}, {0, 0},
                   {30, 40}, {10, 20}, {20, 40, 60, 80}}),
    [](const testing::TestParamInfo<LayoutCase>& param) {
        std::string n = param.param.what;
        // Test names may hold only letters, digits and underscores, so "centred at 4x" becomes
        // "centred_at_4x". The cast matters because std::isalnum is undefined for negative char
        // values.
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(CanvasScale, BlendsWidthAndHeightRatiosGeometrically) {
    test::UiWorld ui;
    Canvas* c = ui.MakeCanvas("Canvas");
    c->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {320, 180};
    c->matchWidthOrHeight = 0.5f;
    // 4x by width, 2x by height: halfway in log space is 2^1.5, not the arithmetic 3.
    EXPECT_NEAR(c->ScaleFor(1280, 360), std::sqrt(8.f), 1e-4f);
    EXPECT_NEAR(c->ScaleFor(320, 180), 1.f, 1e-6f);
    EXPECT_FLOAT_EQ(c->ScaleFor(0, 0), 1.f) << "a minimised window must not give a zero or infinite scale";
    // A zero reference would mean dividing by zero, so the scale falls back to 1 here too.
    c->referenceResolution = {0, 0};
    EXPECT_FLOAT_EQ(c->ScaleFor(1280, 720), 1.f);
}

TEST(RectLayout, FollowsAScreenResizeWithoutAnUpdate) {
    test::UiWorld ui(1280, 720);
    Canvas* canvas = ui.MakeCanvas("Canvas");
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {320, 180};
    GameObject* box = ui.MakeBox(canvas->gameObject(), "Box", {10, 10}, {20, 20});
    ExpectRect(ScreenRectOf(box), {40, 40, 80, 80});
    // Changes the global screen size only; no frame runs. The canvas scale drops from 4 to 2, so
    // the next query has to give half of each number.
    test::UiWorld::SetScreen(640, 360);
    ExpectRect(ScreenRectOf(box), {20, 20, 40, 40});
}

TEST(RectLayout, LocalScaleScalesAroundThePivotDownTheHierarchy) {
    test::UiWorld ui(320, 180);
    Canvas* canvas = ui.MakeCanvas("Canvas");
    GameObject* panel = ui.world.engine().CreateObject("Panel", canvas->gameObject());
    auto* prt = panel->AddComponent<RectTransform>();
    prt->sizeDelta = {100, 100};  // centred at (160, 90)
    GameObject* corner = ui.MakeBox(panel, "Corner", {0, 0}, {10, 10});

    ExpectRect(prt->screenRect(), {110, 40, 100, 100});
    ExpectRect(ScreenRectOf(corner), {110, 40, 10, 10});

    // The pivot is at the centre, (160, 90), so the doubled panel reaches 100 pixels each way and
    // starts at (60, -10). The child keeps to the panel's lower left corner and doubles as well.
    prt->SetLocalScale({2, 2});
    ExpectRect(prt->screenRect(), {60, -10, 200, 200});
    ExpectRect(ScreenRectOf(corner), {60, -10, 20, 20});
    EXPECT_EQ(prt->screenPosition(), Vec2(160, 90)) << "the pivot stays put";

    prt->SetLocalScale({0, 0});  // the pause panel shrinks to nothing between pages
    ExpectRect(ScreenRectOf(corner), {160, 90, 0, 0});
}

TEST(RectLayout, MovingByPixelsUnderAScaledCanvasAndParent) {
    test::UiWorld ui(1280, 720);
    Canvas* canvas = ui.MakeCanvas("Canvas");
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {320, 180};
    GameObject* group = ui.world.engine().CreateObject("Group", canvas->gameObject());
    group->AddComponent<RectTransform>()->SetLocalScale({2, 2});
    GameObject* pad = ui.MakeBox(group, "Pad", {0, 0}, {10, 10});
    auto* rt = pad->GetComponent<RectTransform>();

    Vec2 before = rt->screenPosition();
    // Move takes screen pixels and divides by the combined scale of 8, so (40, -16) changes the
    // anchored position by (5, -2).
    rt->Move({40, -16});
    EXPECT_EQ(rt->screenPosition(), before + Vec2(40, -16));
    EXPECT_EQ(rt->anchoredPosition(), Vec2(5, -2)) << "8 pixels per unit: canvas 4x, parent 2x";

    rt->SetScreenPosition({600, 300});
    EXPECT_NEAR(rt->screenPosition().x, 600, 1e-3f);
    EXPECT_NEAR(rt->screenPosition().y, 300, 1e-3f);
}

TEST(RectLayout, SizeAndLocalRectUnderStretchedAnchors) {
    test::UiWorld ui(320, 180);
    Canvas* canvas = ui.MakeCanvas("Canvas");
    GameObject* o = ui.world.engine().CreateObject("Bar", canvas->gameObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {0.5f, 0};
    // SetSize fixes the final size and solves for sizeDelta. Across, the anchors already span 320
    // units, so 300 needs -20; upwards they coincide, so sizeDelta is the height itself.
    rt->SetSize({300, 20});
    EXPECT_EQ(rt->sizeDelta, Vec2(-20, 20));
    EXPECT_EQ(rt->size(), Vec2(300, 20));
    // The local rect is measured from the pivot: half of 300 lies to its left, and nothing lies
    // below it.
    Rect local = rt->rect();
    EXPECT_EQ(local, (Rect{-150, 0, 300, 20}));
}

TEST(RectLayout, AnObjectWithoutARectFillsItsParent) {
    test::UiWorld ui(320, 180);
    Canvas* canvas = ui.MakeCanvas("Canvas");
    GameObject* panel = ui.MakeBox(canvas->gameObject(), "Panel", {20, 30}, {100, 50});
    GameObject* plain = ui.world.engine().CreateObject("Plain", panel);
    ExpectRect(ScreenRectOf(plain), {20, 30, 100, 50});
    // Without a RectTransform the plain local position still counts, as a shift of the parent's
    // rect.
    plain->transform().SetLocalPosition({5, 0, 0});
    ExpectRect(ScreenRectOf(plain), {25, 30, 100, 50});
    EXPECT_EQ(ScreenRectOf(ui.world.engine().CreateObject("Loose")), Rect{}) << "no canvas, no rect";
}

TEST(RectLayout, AnchoredPositionIsTheTransformInDataAndDump) {
    test::UiWorld ui(320, 180);
    ui.world.WriteAsset("menu.scene",
                        "object Canvas\n"
                        "  component Canvas\n"
                        "    scaleMode = ConstantPixelSize\n"
                        "  object Title\n"
                        "    component RectTransform\n"
                        "      anchorMin = (0.5, 1)\n"
                        "      anchorMax = (0.5, 1)\n"
                        "      pivot = (0.5, 1)\n"
                        "      sizeDelta = (120, 16)\n"
                        "      anchoredPosition = (0, -8)\n");
    Scene* s = ui.world.engine().LoadSceneNow("menu");
    ASSERT_NE(s, nullptr);
    GameObject* title = s->FindRoot("Canvas")->FindChild("Title");
    auto* rt = title->GetComponent<RectTransform>();
    // The anchored position read from the scene is held in the transform's local position, so both
    // must agree after loading.
    EXPECT_EQ(title->transform().localPosition(), Vec3(0, -8, 0));
    // The anchor is the top centre, (160, 180). Moving 8 down puts the pivot at 172, and a height
    // of 16 gives a bottom of 156; half the width of 120 gives a left edge of 100.
    ExpectRect(rt->screenRect(), {100, 156, 120, 16});

    Json d = DumpObject(*title);
    EXPECT_EQ(d["components"][0]["fields"]["anchoredPosition"], Json::array({0.0, -8.0}));
}

}  // namespace
}  // namespace pel
