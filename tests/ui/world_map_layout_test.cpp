// The shipped world map at 1280 x 720: the completion text and the caption stay on the screen and clear
// of the level preview, which keeps the lower right corner; and the objects kept for levels played by
// pointer stay hidden on the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/scene2d/camera.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"
#include "core/storage.h"
#include "core/ui/rect_transform.h"
#include "core/ui/ui_label.h"
#include "ui/menu_world.h"
#include "worldmap/disable_objects_in_world_map.h"
#include "worldmap/world_map_selector.h"

namespace pel {
namespace {

using test::MenuWorld;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Where a label's text stands on the screen: its text's size in the 5x7 font's cells, placed in its
// rectangle by its alignment.
Rect TextRect(const GameObject* o) {
    const auto* label = o->GetComponent<UiLabel>();
    const auto* rt = o->GetComponent<RectTransform>();
    const Rect box = rt->screenRect();
    const float scale = box.width / rt->size().x;  // screen pixels per canvas unit
    const Vec2 size = EstimateTextSize(label->text, label->pixelSize) * scale;
    float x = box.x;
    if (label->alignment == TextAlign::Center) x += (box.width - size.x) / 2;
    if (label->alignment == TextAlign::Right) x += box.width - size.x;
    float y = box.y;
    if (label->verticalAlignment == TextVerticalAlign::Top) y += box.height - size.y;
    if (label->verticalAlignment == TextVerticalAlign::Middle) y += (box.height - size.y) / 2;
    return {x, y, size.x, size.y};
}

Rect PreviewRect(const GameObject* preview) {
    const auto* r = preview->GetComponent<SpriteRenderer>();
    const SpriteCut& cut = r->sprite.cut;
    const Vec3 p = preview->position();
    const Vec3 size{cut.rect.width / cut.pixelsPerUnit, cut.rect.height / cut.pixelsPerUnit, 0};
    Camera* cam = Camera::main();
    const Vec3 a = cam->WorldToScreenPoint(p);
    const Vec3 b = cam->WorldToScreenPoint(p + size);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

TEST(WorldMapLayoutTest, AtHdTheTextsStayOnTheScreenAndClearOfThePreview) {
    MenuWorld w;
    ASSERT_TRUE(Storage::WriteAllText(Storage::dataDirectory() + "/save1.json", R"({"levels": []})"));
    ASSERT_NE(w.engine().LoadSceneNow("scenes/boot"), nullptr);
    ASSERT_TRUE(w.FramesUntil([&] { return w.engine().FindWithTag("LevelNodes") != nullptr; }, 60));
    auto* selector = w.engine().FindObjectOfType<WorldMapSelector>();
    ASSERT_NE(selector, nullptr);
    GameObject* ui = w.engine().FindByName("Map Interface");
    GameObject* preview = w.engine().FindByName("Level Preview");
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(preview, nullptr);
    const Rect screen{0, 0, 1280, 720};

    // The longest texts each can show: a completed level with its Atom, a lock, and the first visit.
    w.Frames(120);
    ASSERT_TRUE(preview->GetComponent<SpriteRenderer>()->sprite.hasCut()) << "the first level's preview is shown";
    const Rect p = PreviewRect(preview);
    EXPECT_TRUE(Inside(p, screen)) << p.x << "," << p.y << " " << p.width << "x" << p.height;
    for (const char* caption : {"First Steps\n(completed)\nLevel contains Atom!", "Removed when you\nhave 7 Atoms."}) {
        for (const char* name : {"Caption", "Caption Shadow"}) {
            SCOPED_TRACE(std::string(name) + ": " + caption);
            GameObject* o = ui->FindChild(name);
            ASSERT_NE(o, nullptr);
            o->GetComponent<UiLabel>()->text = caption;
            const Rect t = TextRect(o);
            EXPECT_TRUE(Inside(t, screen)) << t.x << "," << t.y << " " << t.width << "x" << t.height;
            EXPECT_FALSE(Overlap(t, p)) << "caption " << t.x << ".." << t.x + t.width << " preview from " << p.x;
        }
    }
    for (const char* name : {"Completion", "Completion Shadow"}) {
        SCOPED_TRACE(name);
        GameObject* o = ui->FindChild(name);
        ASSERT_NE(o, nullptr);
        o->GetComponent<UiLabel>()->text = "44 Atoms collected\n100% completed";
        const Rect t = TextRect(o);
        EXPECT_TRUE(Inside(t, screen)) << t.x << "," << t.y;
        EXPECT_FALSE(Overlap(t, p));
    }
}

TEST(DisableObjectsInWorldMapTest, ShowsItsObjectsOnlyInALevelPlayedByPointer) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    // Made in the boot scene, as the touch overlay is, so they outlive the level.
    Scene* level = w.engine().activeScene();
    w.engine().SetActiveScene(w.engine().GetSceneByPath("scenes/boot"));
    GameObject* holder = w.engine().CreateObject("Holder");
    GameObject* button = w.engine().CreateObject("Level Button");
    w.engine().SetActiveScene(level);
    auto* d = holder->AddComponent<DisableObjectsInWorldMap>();
    d->objects = {button};
    struct Case {
        PlayerInput::InputMode mode;
        bool shown;
    };
    for (const Case c : {Case{PlayerInput::InputMode::MOUSE, true}, Case{PlayerInput::InputMode::CONTROLLER, false},
                         Case{PlayerInput::InputMode::MOUSE, true}}) {
        PlayerInput::inputMode = c.mode;
        w.Frames(2);
        EXPECT_EQ(button->activeSelf(), c.shown);
    }
    // On the map there is no grid map: hidden even in pointer mode.
    w.Press(Key::Escape);
    w.MoveSelection(2);
    w.Submit();
    ASSERT_TRUE(w.FramesUntil([&] { return w.engine().FindWithTag("LevelNodes") && !w.levelManager(); }, 400));
    w.Frames(2);
    EXPECT_FALSE(button->activeSelf());
}

}  // namespace
}  // namespace pel
