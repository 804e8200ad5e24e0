// The accessibility options: their readers and round trips, reduced motion in the shakes and the
// transitions, the text size in the labels, and the colour-blind cues on the shipped red and blue things
// (in the game's own templates, and in a greyscale picture of the panels level).
#include "ui/accessibility.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "blocks/presentation/color_blind_cue.h"
#include "core/log.h"
#include "core/render/image.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"
#include "core/scene_builder.h"
#include "core/storage.h"
#include "core/tween/tween_manager.h"
#include "progress/settings.h"
#include "support/binary_runner.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "undo/camera_transition.h"

namespace pel {
namespace {

namespace fs = std::filesystem;

// Checks the accessibility options from the stored number to what the player sees. Most tests
// write an option through Settings, then ask Accessibility for it or let the world step, and look
// at the labels, the camera rig or the cue sprites that result; the shake test sets the tween
// switch directly. The log history shows how often a bad value was reported. The last test stands
// apart from the fixture: it runs the game's binary twice, each time with a settings file of its
// own, and compares pixels of the two screenshots.
int CountWarnings(const std::string& part) {
    int n = 0;
    for (auto& m : Log::History())
        if (m.type == LogType::Warning && m.text.find(part) != std::string::npos) ++n;
    return n;
}

// Puts the host back as a fresh game has it.
class AccessibilityOptionsTest : public testing::Test {
protected:
    // These are statics that outlive the fixture, so a test that left them changed would alter the
    // tests after it in the same process.
    void TearDown() override {
        TweenManager::motionReduced = false;
        TextLabel::sizeScale = 1;
        Accessibility::Forget();
    }
    test::TestWorld world{true};
};

TEST_F(AccessibilityOptionsTest, EachOptionHasItsDefaultAndReadsBackWhatWasStored) {
    EXPECT_FALSE(Accessibility::ColorBlindCues());
    EXPECT_FALSE(Accessibility::ReducedMotion());
    EXPECT_EQ(Accessibility::TextSize(), 1);
    EXPECT_FALSE(Settings::SaveFileExists()) << "asking creates no file";

    // Each write is seen by the next question, without any refresh call.
    Settings::SetInt("ColorBlindCues", 1);
    EXPECT_TRUE(Accessibility::ColorBlindCues());
    Settings::SetInt("ReducedMotion", 1);
    EXPECT_TRUE(Accessibility::ReducedMotion());
    // The order makes each value differ from the one before, beginning with the default 1, so an
    // answer kept from an earlier question would fail.
    for (int size : {0, 2, 1}) {
        Settings::SetInt("TextSize", size);
        EXPECT_EQ(Accessibility::TextSize(), size);
    }
    Settings::SetInt("ColorBlindCues", 0);
    Settings::SetInt("ReducedMotion", 0);
    EXPECT_FALSE(Accessibility::ColorBlindCues());
    EXPECT_FALSE(Accessibility::ReducedMotion());
    // The fallback is -1, so a missing entry cannot pass for a stored 0.
    EXPECT_EQ(Settings::GetInt("ColorBlindCues", -1), 0) << "the file holds the choice for the next run";
}

TEST_F(AccessibilityOptionsTest, AValueOutOfRangeIsReadAsTheNearestWithOneWarningAndTheOthersKeepTheirs) {
    Settings::SetInt("ReducedMotion", 1);
    Settings::SetInt("TextSize", 7);
    Settings::SetInt("ColorBlindCues", -3);
    // Asks five times over, so that a warning given on each reading would be counted five times
    // below.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Accessibility::TextSize(), 2);
        EXPECT_FALSE(Accessibility::ColorBlindCues());
        EXPECT_TRUE(Accessibility::ReducedMotion());
    }
    EXPECT_EQ(CountWarnings("\"TextSize\": 7 is beyond 0..2; read as 2"), 1);
    EXPECT_EQ(CountWarnings("\"ColorBlindCues\": -3 is beyond 0..1; read as 0"), 1);
    // A value within its range gives no warning, even when its neighbours in the file are bad.
    EXPECT_EQ(CountWarnings("\"ReducedMotion\""), 0);
}

TEST_F(AccessibilityOptionsTest, TextSizeScalesEveryLabel) {
    GameObject* o = world.engine().CreateObject("Hint");
    auto* label = o->AddComponent<TextLabel>();
    label->text = "Lift the crate";
    Accessibility::Apply();
    // Measured at the default size, which makes it the base for the three factors: a pixelSize of
    // 20 would draw at 15, 20 and 30.
    const Vec2 normal = label->PreferredSize();
    const float expected[] = {0.75f, 1.f, 1.5f};
    for (int size = 0; size <= 2; ++size) {
        SCOPED_TRACE(size);
        Settings::SetInt("TextSize", size);
        // The scale is a static shared by the labels, and the label is measured only after Apply
        // has followed the new setting.
        Accessibility::Apply();
        EXPECT_FLOAT_EQ(label->drawPixelSize(), label->pixelSize * expected[size]);
        EXPECT_NEAR(label->PreferredSize().x, normal.x * expected[size], 1e-4f);
    }
}

TEST_F(AccessibilityOptionsTest, ReducedMotionKeepsShakesAndPunchesStillButAsLong) {
    struct Run {
        std::vector<Vec3> seen;
        int doneAtFrame = -1;
    };
    // Plays one shake and one punch to their end and records both values after each frame, the
    // position at even indexes and the scale at odd ones. The flag is set before the tweens are
    // made and stays set until the next run or TearDown.
    auto run = [](bool reduced) {
        TweenManager::motionReduced = reduced;
        TweenManager tweens;
        Vec3 p{1, 2, 0}, s{1, 1, 1};
        Run r;
        int frame = 0;
        tweens.Shake([&] { return p; }, [&](const Vec3& v) { p = v; }, 0.5f, Vec3{0.4f, 0.4f, 0})
            .OnComplete([&] { r.doneAtFrame = frame; });
        tweens.Punch([&] { return s; }, [&](const Vec3& v) { s = v; }, Vec3{0.3f, 0.3f, 0}, 0.5f);
        // Half a second is about 30 frames; the limit of 200 ends the loop if a tween never
        // finishes.
        while (tweens.ActiveCount() > 0 && frame < 200) {
            tweens.Advance(1.f / 60.f);
            r.seen.push_back(p);
            r.seen.push_back(s);
            ++frame;
        }
        return r;
    };
    const Run moving = run(false);
    const Run still = run(true);
    EXPECT_EQ(still.doneAtFrame, moving.doneAtFrame) << "callbacks that wait on a shake come at the same time";
    bool moved = false;
    // Steps by two to look at the shaken position alone. This guards the comparison below, since a
    // shake that never moved anything would pass it with or without the option.
    for (size_t i = 0; i < moving.seen.size(); i += 2) moved = moved || moving.seen[i] != (Vec3{1, 2, 0});
    EXPECT_TRUE(moved);
    for (size_t i = 0; i < still.seen.size(); ++i)
        EXPECT_EQ(still.seen[i], i % 2 ? (Vec3{1, 1, 1}) : (Vec3{1, 2, 0})) << "frame " << i / 2;
}

TEST_F(AccessibilityOptionsTest, ReducedMotionCutsTheLevelBeginDrop) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        // Only the setting is written and Apply is not called, so the stored option has to reach
        // the transition by itself.
        Settings::SetInt("ReducedMotion", reduced ? 1 : 0);
        GameObject* rig = world.engine().CreateObject("Camera Rig");
        auto* t = rig->AddComponent<CameraTransition>();
        t->tweenTime = 0.8f;
        t->startHeight = 25;
        t->endHeight = 0;
        // Two steps are a small part of the 0.8 s drop from 25, so the normal run is still high up
        // while the reduced one has already landed.
        world.Step(2);
        if (reduced)
            EXPECT_FLOAT_EQ(rig->position().y, 0) << "at rest at once";
        else
            EXPECT_GT(rig->position().y, 5) << "still dropping";
        world.engine().Destroy(rig);
    }
}

// Every red or blue thing the shipped game makes, and where its cue sits.
struct CueCase {
    const char* templatePath;
    const char* cueSprite;
};
// The test below covers just the templates listed here, so a new red or blue one needs its own
// row. The beams have line versions of the sprites.
const CueCase kCueCases[] = {
    {"templates/blocks/panel-red", "cues/red"},       {"templates/blocks/panel-blue", "cues/blue"},
    {"templates/blocks/gate-red", "cues/red"},        {"templates/blocks/gate-blue", "cues/blue"},
    {"templates/blocks/receptor-red", "cues/red"},    {"templates/blocks/receptor-blue", "cues/blue"},
    {"templates/effects/beam-red", "cues/line/red"},  {"templates/effects/beam-blue", "cues/line/blue"},
};

// What a cue draws now: its sprite when it draws one, else nothing.
std::string CueLook(const ColorBlindCue& cue) {
    const SpriteRenderer* r = cue.gameObject()->GetComponent<SpriteRenderer>();
    // A renderer that is missing or switched off draws nothing, so both give the empty string,
    // which is also what an overlay cue must give while the option is off.
    if (!r || !r->enabled()) return "";
    return r->sprite.name;
}

TEST_F(AccessibilityOptionsTest, EveryShippedRedAndBlueThingShowsItsCueExactlyWhileTheOptionIsOn) {
    world.engine().CreateEmptyScene("cues");
    for (const CueCase& c : kCueCases) {
        SCOPED_TRACE(c.templatePath);
        GameObject* o = SceneBuilder::Instantiate(c.templatePath, {0, 0, 0});
        ASSERT_NE(o, nullptr);
        const auto cues = o->GetComponentsInChildren<ColorBlindCue>(true);
        ASSERT_EQ(cues.size(), 1u) << "one cue on each";
        const ColorBlindCue& cue = *cues[0];
        // Cues come in two kinds. With a cueSprite, the renderer stays on and changes between
        // plainSprite and cueSprite; without one, the renderer holds the cue from the start and is
        // switched on and off.
        const bool swaps = !cue.cueSprite.empty();
        EXPECT_EQ(swaps ? cue.cueSprite.name : cue.gameObject()->GetComponent<SpriteRenderer>()->sprite.name,
                  c.cueSprite);

        Settings::SetInt("ColorBlindCues", 0);
        world.Step();
        EXPECT_EQ(CueLook(cue), swaps ? cue.plainSprite.name : "") << "off: the plain look";
        Settings::SetInt("ColorBlindCues", 1);
        world.Step();
        EXPECT_EQ(CueLook(cue), c.cueSprite) << "on: the cue, from the next frame";
        // Back to off, because a cue that could only be switched on would pass the two checks
        // before this.
        Settings::SetInt("ColorBlindCues", 0);
        world.Step();
        EXPECT_EQ(CueLook(cue), swaps ? cue.plainSprite.name : "");

        // Made while the option is on (an undo, a clone): the cue shows from its first drawn frame.
        Settings::SetInt("ColorBlindCues", 1);
        GameObject* again = SceneBuilder::Instantiate(c.templatePath, {4, 0, 0});
        // No step lies between making the object and this check, so the cue has to be right when
        // Instantiate returns.
        EXPECT_EQ(CueLook(*again->GetComponentInChildren<ColorBlindCue>(true)), c.cueSprite);
        world.engine().Destroy(o);
        world.engine().Destroy(again);
        Settings::SetInt("ColorBlindCues", 0);
    }
}

// The panels level in grey: with the cues the red panel and the blue one no longer look alike.
TEST(ColorBlindCuePicture, TheRedAndBluePanelsDifferInGreyOnlyWithTheCues) {
    test::TempDir dir{"pellimor-cues"};
    auto greyDifference = [&](bool cues, std::string& error) {
        // Each run gets its own folder, so the second neither reads the first one's settings nor
        // overwrites its picture.
        const fs::path data = dir / (cues ? "on" : "off");
        fs::create_directories(data);
        Storage::WriteAllText((data / "settings.json").string(),
                              std::string(R"({"settingsInt": [{"key": "ColorBlindCues", "value": )") +
                                  (cues ? "1" : "0") + "}]}");
        const fs::path png = data / "panels.png";
        const test::BinaryRun r = test::RunBinary({"--headless", "--level", "levels/05-panels", "--frames", "90",
                                                   "--size", "1280x720", "--data-dir", data.string(), "--screenshot",
                                                   png.string()},
                                                  dir.path());
        // A count of pixels is never below zero, so -1 can stand for a failed run, with the
        // program's error text handed back through the parameter.
        if (r.exitCode != 0) {
            error = r.err;
            return -1.0;
        }
        const Image img = Image::LoadPng(png.string());
        // 32 pixels a unit, the view centred at (0, 0.5): the red panel's mark is at (320, 436) from the
        // top left, the blue one's at (704, 436). Where one is near white and the other not, they differ.
        auto bright = [&](int x, int y) {
            // Weighs the channels by how bright they look, on a scale to 255. Pure red gives about
            // 76 and pure blue about 29, both far below 230, so only something near white counts
            // as bright.
            const Rgba8 p = img.Get(x, y);
            return 0.299 * p.r + 0.587 * p.g + 0.114 * p.b > 230;
        };
        int differing = 0;
        // Compares two squares of 24 by 24 pixels, 576 pairs in all, point by point around the two
        // marks. The centres are fixed, so they have to follow any change to the picture size, the
        // view or the place of the panels in the level.
        for (int dy = -12; dy < 12; ++dy)
            for (int dx = -12; dx < 12; ++dx) differing += bright(320 + dx, 436 + dy) != bright(704 + dx, 436 + dy);
        return double(differing);
    };
    std::string error;
    const double off = greyDifference(false, error);
    // Comes before the assertion, so a machine that cannot draw skips the test, while a run that
    // failed for another reason still fails it.
    if (off < 0 && error.find("no OpenGL") != std::string::npos) GTEST_SKIP() << error;
    ASSERT_GE(off, 0) << error;
    const double on = greyDifference(true, error);
    ASSERT_GE(on, 0) << error;
    // A few stray pixels are allowed here, and the wide gap up to the 60 asked for below keeps
    // small differences in drawing from deciding the result.
    EXPECT_LE(off, 8) << "without the cues the two marks are the same in grey";
    EXPECT_GE(on, 60) << "with them a triangle and a ring set the panels apart";
}

}  // namespace
}  // namespace pel
