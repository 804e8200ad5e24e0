/*
 * Checks the flat list that CollectUiDrawItems builds from the live canvases and from the labels
 * queued in ImmediateUi. The fixture sets up one scaled canvas; its tests add elements, collect,
 * then compare order, screen-pixel rects, colours and fill. The last test follows queued labels
 * across frames. The label queue and the sprite size hook are static and outlive a test, so they
 * are reset around it.
 */
#include <gtest/gtest.h>

#include "core/ui/immediate_ui.h"
#include "ui_test_world.h"

namespace pel {
namespace {

// Reduces each item to its owner's name and kind, so a whole draw order compares as one list. An
// item without an object comes from a queued label.
std::vector<std::string> Names(const std::vector<UiDrawItem>& items) {
    std::vector<std::string> out;
    for (auto& d : items) {
        std::string n = d.object ? d.object->name() : std::string("(immediate)");
        out.push_back(n + (d.kind == UiDrawKind::Text ? " text" : " image"));
    }
    return out;
}

// A 320x180 reference canvas on a 1280x720 screen: 4 pixels per unit.
class DrawItems : public testing::Test {
protected:
    void SetUp() override {
        // Labels left in the static queue by an earlier test would otherwise show up among this
        // test's items.
        ImmediateUi::Clear();
        canvas = ui.MakeCanvas("Menu");
        canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
        canvas->referenceResolution = {320, 180};
    }
    // The aspect test installs this hook, and later tests would go on getting 16x8 sprites from
    // it.
    void TearDown() override { UiImage::spriteSize = nullptr; }
    test::UiWorld ui{1280, 720};
    Canvas* canvas = nullptr;
    std::vector<UiDrawItem> items;
};

TEST_F(DrawItems, CanvasesInSortingOrderThenTheHierarchyThenImmediateLabels) {
    GameObject* panel = ui.MakeBox(canvas->gameObject(), "Panel", {10, 10}, {100, 50});
    // A child of Panel, so it is drawn before Badge, Panel's later sibling: a subtree is finished
    // before the next sibling starts.
    GameObject* caption = ui.world.engine().CreateObject("Caption", panel);
    caption->AddComponent<UiLabel>()->text = "Options";
    ui.MakeBox(canvas->gameObject(), "Badge", {0, 0}, {8, 8});
    // Created after the menu canvas, yet drawn first, because -1 sorts below it.
    Canvas* back = ui.MakeCanvas("Backdrop", -1);
    ui.MakeBox(back->gameObject(), "Sky", {0, 0}, {1280, 720});
    ui.MakeBox(canvas->gameObject(), "Hidden", {0, 0}, {8, 8})->SetActive(false);
    // A label with a background colour gives two items, the image first so that the text lands on
    // top of it.
    ImmediateUi::Label({0, 0, 50, 10}, "fps", {1, 1, 1, 1}, {0, 0, 0, 0.5f});

    CollectUiDrawItems(items);
    EXPECT_EQ(Names(items), (std::vector<std::string>{"Sky image", "Panel image", "Caption text", "Badge image",
                                                      "(immediate) image", "(immediate) text"}));
}

TEST_F(DrawItems, TextIsLaidOutInItsRectInScreenPixels) {
    GameObject* box = ui.MakeBox(canvas->gameObject(), "Box", {10, 10}, {100, 20});
    auto* label = box->AddComponent<UiLabel>();
    label->text = "Walk speed";
    label->alignment = TextAlign::Left;
    label->verticalAlignment = TextVerticalAlign::Top;
    // A plain label on a canvas reads its pixel size in canvas units.
    auto* plain = ui.world.engine().CreateObject("Plain", canvas->gameObject())->AddComponent<TextLabel>();
    plain->pixelSize = 0.5f;
    plain->maxWidth = 40;

    CollectUiDrawItems(items);
    ASSERT_EQ(items.size(), 3u);
    const UiDrawItem& t = items[1];
    EXPECT_EQ(t.kind, UiDrawKind::Text);
    EXPECT_EQ(*t.text, "Walk speed");
    EXPECT_EQ(t.label, label);
    // At 4 pixels per unit, (10, 10) becomes (40, 40) and 100x20 becomes 400x80.
    EXPECT_EQ(t.rect, (Rect{40, 40, 400, 80}));
    EXPECT_FLOAT_EQ(t.fontScale, 4);
    EXPECT_FLOAT_EQ(t.wrapWidth, 400) << "an interface label wraps at its rect";
    EXPECT_EQ(t.align, TextAlign::Left);
    EXPECT_EQ(t.verticalAlign, TextVerticalAlign::Top);
    // A pixelSize of 0.5 units times 4 is 2, and a maxWidth of 40 units is 160 screen pixels.
    EXPECT_FLOAT_EQ(items[2].fontScale, 2);
    EXPECT_FLOAT_EQ(items[2].wrapWidth, 160);
    EXPECT_TRUE(IsInterfaceLabel(*plain));
    EXPECT_FALSE(IsInterfaceLabel(*ui.world.engine().CreateObject("World")->AddComponent<TextLabel>()));
}

TEST_F(DrawItems, ImagesCarryTintFillAndAspect) {
    GameObject* ring = ui.MakeBox(canvas->gameObject(), "Ring", {0, 0}, {50, 50});
    auto* img = ring->GetComponent<UiImage>();
    img->sprite = {"ui/ring"};
    img->color = {1, 1, 1, 0.5f};
    img->tint = {0.5f, 0.5f, 0.5f, 1};
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = 0.25f;

    CollectUiDrawItems(items);
    ASSERT_EQ(items.size(), 1u);
    // Colour and tint multiply per channel: 1 * 0.5 for red, green and blue, 0.5 * 1 for alpha.
    EXPECT_EQ(items[0].color, Color(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(items[0].sprite->name, "ui/ring");
    EXPECT_EQ(items[0].imageType, ImageType::Filled);
    EXPECT_NEAR(items[0].fill.Area(), 0.25f, 1e-5f);

    img->type = ImageType::Simple;
    img->preserveAspect = true;
    UiImage::spriteSize = [](const SpriteRef&) { return Vec2{16, 8}; };
    // Collecting again replaces the old list, so item 0 is now the aspect-fitted image.
    CollectUiDrawItems(items);
    EXPECT_EQ(items[0].rect, (Rect{0, 0, 200, 100})) << "a 2:1 sprite in a 200x200 rect, at its pivot (lower-left)";
    // fillAmount is still 0.25, but a simple image ignores it and shows whole.
    EXPECT_NEAR(items[0].fill.Area(), 1.f, 1e-6f);
}

TEST_F(DrawItems, DisabledCanvasesAndGraphicsDrawNothing) {
    GameObject* box = ui.MakeBox(canvas->gameObject(), "Box", {0, 0}, {10, 10});
    box->GetComponent<UiImage>()->SetEnabled(false);
    CollectUiDrawItems(items);
    EXPECT_TRUE(items.empty());
    // With the image back on, only the disabled canvas can account for the second empty list.
    box->GetComponent<UiImage>()->SetEnabled(true);
    canvas->SetEnabled(false);
    CollectUiDrawItems(items);
    EXPECT_TRUE(items.empty());
}

TEST(ImmediateLabels, BelongToTheFrameTheyWereQueuedIn) {
    test::UiWorld ui{320, 180};
    ImmediateUi::Clear();
    Rect first = ImmediateUi::LabelAt({4, 176}, "one");
    // The point is the label's top left, so passing first.y (176 - 20 = 156) hangs this label
    // right under the first; its 36 pixels put its bottom at 120.
    Rect second = ImmediateUi::LabelAt({4, first.y}, "two\nlines", {0.8f, 0.8f, 0.8f, 1}, {0.5f, 0.5f, 0.5f, 1});
    EXPECT_EQ(first, (Rect{4, 176 - 20, 3 * 12 + 4, 20})) << "6x8 font pixels at scale 2, 2 pixels of padding";
    EXPECT_FLOAT_EQ(second.y + second.height, first.y) << "stacked top to bottom";
    EXPECT_FLOAT_EQ(second.height, 2 * 16 + 4);

    std::vector<UiDrawItem> items;
    CollectUiDrawItems(items);
    ASSERT_EQ(items.size(), 3u) << "a background only where one was asked for";
    EXPECT_EQ(*items[0].text, "one");
    EXPECT_EQ(items[1].kind, UiDrawKind::Image);
    EXPECT_EQ(items[1].color, Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(items[2].color, Color(0.8f, 0.8f, 0.8f, 1));

    ui.Frame();
    EXPECT_TRUE(ImmediateUi::Labels().empty()) << "a frame that queues nothing draws nothing";
    ImmediateUi::Label({0, 0, 10, 10}, "again");
    ui.Frame();
    // "again" was queued for the frame that has just run; if it were kept, the queue would hold
    // two labels here.
    ImmediateUi::Label({0, 0, 10, 10}, "later");
    ASSERT_EQ(ImmediateUi::Labels().size(), 1u);
    EXPECT_EQ(ImmediateUi::Labels()[0].text, "later");
}

}  // namespace
}  // namespace pel
