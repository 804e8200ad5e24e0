// The menu's texts: the level's name in play, the version, and the credits roll with its stick control.
#include <gtest/gtest.h>

#include "core/application.h"
#include "core/scene2d/text_label.h"
#include "core/ui/canvas.h"
#include "core/ui/rect_transform.h"
#include "core/ui/ui_label.h"
#include "ui/credits.h"
#include "ui/menu_world.h"
#include "ui/text_data.h"
#include "ui/version_text.h"

namespace pel {
namespace {

using test::MenuWorld;

// The level-name labels at the top of the screen: "Shadow" carries the name, "Name" over it copies it.
std::string LabelText(MenuWorld& w, const std::string& name) {
    GameObject* hud = w.engine().FindByName("Level Name");
    GameObject* o = hud ? hud->FindChild("Shadow") : nullptr;
    if (o && name == "Name") o = o->FindChild("Name");
    auto* l = o ? o->GetComponent<TextLabel>() : nullptr;
    return l ? l->text : "<missing>";
}

// The first level of a new game is started by the game manager, not by a map node, yet it goes by the
// name its node on the map gives it, as levels started from the map do.
TEST(MenuTextsTest, TheLevelNameShowsInPlayAndNotOnTheMapAndTheVersionFromTheFirstFrame) {
    MenuWorld w;
    Version::versionString.reset();
    ASSERT_NE(w.engine().LoadSceneNow("scenes/boot"), nullptr);
    ASSERT_NE(w.menu(), nullptr);
    EXPECT_EQ(Version::GetVersionString(), "") << "nothing before the version component has run";
    ASSERT_TRUE(w.FramesUntil([&] { return w.levelManager() && !LevelManager::isLevelChanging; }, 120));
    w.Frames(2);
    EXPECT_EQ(Version::GetVersionString(), "Pellimor " + Application::version());
    EXPECT_EQ(LabelText(w, "Shadow"), "First Steps");
    EXPECT_EQ(LabelText(w, "Name"), "First Steps") << "the text over the shadow copies it";

    w.Press(Key::Escape);
    EXPECT_EQ(w.menu()->mainPageInLevel->gameObject()->FindChild("Title")->GetComponent<TextLabel>()->text,
              "First Steps");
    w.MoveSelection(2);
    w.Submit();
    ASSERT_TRUE(w.FramesUntil([&] { return w.engine().FindWithTag("LevelNodes") && !w.levelManager(); }, 400));
    w.Frames(2);
    EXPECT_EQ(LabelText(w, "Shadow"), "") << "no level is played on the world map";

    // A level started from its node carries the node's name.
    w.Press(Key::Space);
    ASSERT_TRUE(w.FramesUntil([&] { return w.levelManager() && !LevelManager::isLevelChanging; }, 400));
    w.Frames(2);
    EXPECT_EQ(LabelText(w, "Shadow"), "First Steps");
}

TEST(MenuTextsTest, TheShippedCreditsNameEveryLinkedLibraryAndItsLicence) {
    MenuWorld w;
    ASSERT_NE(w.engine().LoadSceneNow("scenes/boot"), nullptr);
    ASSERT_NE(w.menu(), nullptr);
    Credits* roll = w.menu()->gameObject()->GetComponentInChildren<Credits>(true);
    ASSERT_NE(roll, nullptr);
    ASSERT_TRUE(roll->textData);
    const std::string text = roll->textData->Text();
    for (const char* line : {"SDL2 - zlib licence", "nlohmann/json - MIT licence",
                             "stb_image, stb_image_write, stb_vorbis - public domain or MIT",
                             "Mesa 3D and libglvnd (OpenGL) - MIT licence", "GoogleTest"}) {
        SCOPED_TRACE(line);
        EXPECT_NE(text.find(line), std::string::npos);
    }
    // The roll is not wrapped and the font is plain ASCII: every line must fit the window as written.
    size_t longest = 0, start = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == '\n') {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    EXPECT_LE(longest, 70u);
    for (unsigned char ch : text) EXPECT_TRUE(ch == '\n' || (ch >= 32 && ch < 127)) << int(ch);
}

TEST(TextDataTest, LinesAreJoinedUnlessATextIsGiven) {
    TextData d;
    d.lines = {"one", "", "three"};
    EXPECT_EQ(d.Text(), "one\n\nthree");
    d.text = "whole";
    EXPECT_EQ(d.Text(), "whole");
}

// A roll of ten lines of 8 units in a window 40 units high, on a canvas of one unit per pixel.
struct RollWorld {
    RollWorld() {
        w.engine().CreateEmptyScene("roll");
        GameObject* canvas = w.engine().CreateObject("Canvas");
        canvas->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
        GameObject* window = w.engine().CreateObject("Window", canvas);
        auto* rt = window->AddComponent<RectTransform>();
        rt->sizeDelta = {300, 40};
        GameObject* roll = w.engine().CreateObject("Roll", window);
        auto* label = roll->AddComponent<UiLabel>();
        label->verticalAlignment = TextVerticalAlign::Top;
        credits = roll->AddComponent<Credits>();
        auto data = std::make_shared<TextData>();
        for (int i = 0; i < 10; ++i) data->lines.push_back("line " + std::to_string(i));
        credits->textData = data;
        credits->speed = 1;
        credits->startHeight = -6;
        w.engine().Step(1.f / 60.f);
        // The frame already moved it; the cases below start from the bottom.
        credits->height = 0;
    }
    test::TestWorld w;
    InputSystem input;
    Credits* credits = nullptr;
};

TEST(CreditsTest, RisesAtItsSpeedFasterOrBackwardsWithTheStickAndWrapsOnlyAtTheTop) {
    RollWorld r;
    Credits& c = *r.credits;
    const float lineH = c.lineHeight;
    ASSERT_GT(lineH, 0);
    EXPECT_FLOAT_EQ(c.maxHeight, 10 * lineH + 40) << "the text's height and the window's";

    c.Advance(1, 0);
    EXPECT_FLOAT_EQ(c.height, 1) << "one unit a second at rest";
    c.Advance(1, 0.1f);
    EXPECT_FLOAT_EQ(c.height, 2) << "a tilt under 0.2 counts as none";
    c.Advance(1, -1);
    EXPECT_FLOAT_EQ(c.height, 7) << "stick down: five times as fast";
    c.Advance(1, 1);
    EXPECT_FLOAT_EQ(c.height, 4) << "stick up: backwards at three times the speed";

    c.height = c.maxHeight - 0.5f;
    c.Advance(1, 0);
    EXPECT_FLOAT_EQ(c.height, -6 + 0.5f) << "from the start again, keeping the overshoot";
    c.height = 0;
    for (int i = 0; i < 100; ++i) c.Advance(1, 1);
    EXPECT_FLOAT_EQ(c.height, -300) << "no wrap below the start";
}

TEST(CreditsTest, OnlyLinesWhollyInsideTheWindowAreShown) {
    RollWorld r;
    Credits& c = *r.credits;
    const float L = c.lineHeight;
    struct Case {
        float height;
        int first, count;
    };
    const int fit = int(40 / L);
    for (const Case k : {Case{0, 0, 0}, Case{L, 0, 1}, Case{L + 1, 0, 1}, Case{40, 0, fit},
                         Case{c.maxHeight - L, 9, 1}, Case{c.maxHeight, 0, 0}}) {
        SCOPED_TRACE(k.height);
        c.height = k.height;
        const Credits::Visible v = c.VisibleLines(40);
        EXPECT_EQ(v.count, k.count);
        if (k.count) {
            EXPECT_EQ(v.first, k.first);
            EXPECT_GE(v.top, 0);
            EXPECT_LE(v.top + float(v.count) * L, 40 + 1e-4f);
        }
    }
}

}  // namespace
}  // namespace pel
