// The options page of the shipped pause menu: every toggle and slider stores its value in the settings
// file the moment it changes, shows the stored value when the page is opened again, and applies it.
#include <gtest/gtest.h>

#include <string>
#include <vector>


#include "audio/sound_volume_manager.h"
#include "camera/zoom_resolution.h"
#include "core/audio/mixer.h"
#include "core/ui/button.h"
#include "core/ui/slider.h"
#include "core/ui/ui_draw.h"
#include "core/ui/ui_label.h"
#include "environment/simplify_visuals.h"
#include "player/movement.h"
#include "progress/settings.h"
#include "ui/button_toggle.h"
#include "ui/menu_world.h"

namespace pel {
namespace {

using test::MenuWorld;

// Searches the menu's pages by object name and gives null when none matches, so tests assert on
// the result before using it.
GameObject* OptionsPage(MenuWorld& w) {
    for (PauseMenuPage* p : w.menu()->Pages())
        if (p->gameObject()->name() == "Options") return p->gameObject();
    return nullptr;
}

// Opens the menu and goes to the options page through its button.
GameObject* OpenOptions(MenuWorld& w) {
    // Expects a closed menu over a level, since Escape would close one that is open on its main
    // page.
    w.Press(Key::Escape);
    // The selection starts on Resume, and three steps down is Options. Adding or moving an item
    // above it changes this count.
    w.MoveSelection(3);
    // An EXPECT, because GoogleTest's ASSERT macros return without a value and cannot be used in a
    // function that returns a pointer.
    EXPECT_EQ(w.selected(), "Options");
    w.Submit();
    w.Settle();
    return OptionsPage(w);
}

// A null page, a missing child and a missing component all come back as null. A test that
// dereferences the result directly relies on the control being there.
template <class C>
C* Control(GameObject* page, const std::string& name) {
    GameObject* o = page ? page->FindChild(name) : nullptr;
    return o ? o->GetComponent<C>() : nullptr;
}

struct ToggleCase {
    const char* object;
    // The name the value is stored under, which is not derived from the caption: "Full Screen" is
    // kept as "UseFullScreen".
    const char* key;
    // The state shown while the key is absent from the settings.
    bool defaultOn;
};

const ToggleCase kToggles[] = {
    {"Full Screen", "UseFullScreen", false},         {"On-screen Controls", "UseOnScreenControls", false},
    {"Decorations", "DecorationsEnabled", true},     {"Background", "BackgroundEnabled", true},
    {"Weather", "WeatherEnabled", true},             {"Water", "WaterEnabled", true},
    {"Transitions", "TransitionFXEnabled", true},    {"Colour-blind Cues", "ColorBlindCues", false},
    {"Reduced Motion", "ReducedMotion", false},      {"Mute Unfocused", "MuteWhenUnfocused", true},
    {"Debug Info", "ShowDebugInfo", false},
};

TEST(OptionsPageTest, EveryToggleStoresAtOnceAndShowsTheStoredValueWhenOpenedAgain) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    GameObject* page = OpenOptions(w);
    ASSERT_NE(page, nullptr);
    for (const ToggleCase& c : kToggles) {
        SCOPED_TRACE(c.object);
        auto* toggle = Control<ButtonToggle>(page, c.object);
        auto* button = Control<Button>(page, c.object);
        ASSERT_NE(toggle, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(toggle->settingsKey, c.key);
        EXPECT_EQ(toggle->isToggled, c.defaultOn) << "nothing stored yet: the default";
        // Clicking the Button rather than setting the toggle also covers the link between the two
        // components. Decorations, on by default, must store 0 here; Debug Info, off by default,
        // must store 1.
        button->Click();
        EXPECT_EQ(Settings::GetInt(c.key, -1), c.defaultOn ? 0 : 1) << "stored the moment it is clicked";
        // The stored value is checked before this frame and the picture after it: storing may not
        // wait for a frame, while the sprite may.
        w.Frame();
        EXPECT_EQ(toggle->image->sprite, c.defaultOn ? toggle->spriteOff : toggle->spriteOn);
    }
    // Leaving the page and coming back shows what the file holds.
    w.Press(Key::Escape);
    // The first Escape only goes back to the main page and the second closes the menu. Each gets
    // time for its animation, because the menu still counts as active while it shrinks.
    w.Settle();
    w.Press(Key::Escape);
    w.Settle();
    ASSERT_FALSE(PauseMenu::GetIsActive());
    page = OpenOptions(w);
    for (const ToggleCase& c : kToggles) {
        SCOPED_TRACE(c.object);
        // Every toggle was clicked once, so each must now show the opposite of its default.
        EXPECT_EQ(Control<ButtonToggle>(page, c.object)->isToggled, !c.defaultOn);
    }
}

TEST(OptionsPageTest, TogglesApplyTheirOptionToTheGame) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    GameObject* page = OpenOptions(w);
    // The flag is static and outlives this world, so its value is kept here and put back after the
    // clicks.
    const bool fullScreen = Application::fullScreen;
    Control<Button>(page, "Full Screen")->Click();
    EXPECT_TRUE(Application::fullScreen);
    Control<Button>(page, "Full Screen")->Click();
    EXPECT_FALSE(Application::fullScreen);
    Application::fullScreen = fullScreen;

    Control<Button>(page, "On-screen Controls")->Click();
    EXPECT_EQ(PlayerInput::inputMode, PlayerInput::InputMode::MOUSE);
    Control<Button>(page, "On-screen Controls")->Click();
    EXPECT_EQ(PlayerInput::inputMode, PlayerInput::InputMode::CONTROLLER);

    struct Visual {
        const char* object;
        // Points at the static flag itself, so the loop reads the current value after each click
        // and not a copy made when the list was built.
        bool* flag;
    };
    for (const Visual v : {Visual{"Decorations", &SimplifyVisuals::isDecorationsEnabled},
                           Visual{"Background", &SimplifyVisuals::isBackgroundEnabled},
                           Visual{"Weather", &SimplifyVisuals::isWeatherEnabled},
                           Visual{"Water", &SimplifyVisuals::isWaterEnabled},
                           Visual{"Transitions", &SimplifyVisuals::isTransitionFXEnabled}}) {
        SCOPED_TRACE(v.object);
        // Cleared before each click, so that a true afterwards comes from this toggle and not from
        // the one before.
        SimplifyVisuals::settingsChanged = false;
        Control<Button>(page, v.object)->Click();
        EXPECT_FALSE(*v.flag);
        EXPECT_TRUE(SimplifyVisuals::settingsChanged) << "whatever switches the groups hears of it";
        Control<Button>(page, v.object)->Click();
        EXPECT_TRUE(*v.flag);
    }
    // Both flags are static; left set, they would announce a change to whichever test runs next.
    SimplifyVisuals::settingsChanged = SimplifyVisuals::decorationsSettingChanged = false;
}

TEST(OptionsPageTest, SlidersStoreWholeStepsAndTakeEffectAtOnce) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    GameObject* page = OpenOptions(w);
    // Fetched once, before any slider moves, so the checks below show that the player already in
    // the level changes speed, without a reload.
    Movement* movement = w.engine().FindWithTag("Player")->GetComponentInChildren<Movement>();
    ASSERT_NE(movement, nullptr);
    EXPECT_FLOAT_EQ(movement->WalkSpeed, 5.5f);

    auto* walk = Control<Slider>(page, "Walk Speed");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->GetValue(), 2) << "the default position before anything is stored";
    walk->SetValue(8);
    EXPECT_EQ(Settings::GetInt("walkSpeed", -1), 8);
    EXPECT_FLOAT_EQ(movement->WalkSpeed, 9) << "the robot walks at the new speed at once";
    walk->SetValue(0);
    // Positions 0, 2 and 8 give 4.125, 5.5 and 9. That is not one straight line: about 0.69 a step
    // up to the default and 0.58 beyond it, so a change to the mapping needs checking on both
    // sides of 2.
    EXPECT_FLOAT_EQ(movement->WalkSpeed, 4.125f);

    auto* zoom = Control<Slider>(page, "Zoom");
    ASSERT_NE(zoom, nullptr);
    zoom->SetValue(1);
    EXPECT_EQ(Settings::GetInt("zoom", -1), 1);
    EXPECT_EQ(ZoomResolution::zoom, 1);

    auto* text = Control<Slider>(page, "Text Size");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetValue(), 1) << "normal text by default";
    text->SetValue(2);
    EXPECT_EQ(Settings::GetInt("TextSize", -1), 2);

    // Volumes: stored as steps, set on the mixer's groups in decibels.
    struct Volume {
        const char* object;
        // Serves twice: as the settings key and as the name of the mixer's parameter. The two must
        // stay the same.
        const char* key;
        float defaultStep;
    };
    for (const Volume v : {Volume{"Effects Volume", "SFXVolume", 6}, Volume{"Music Volume", "MusicVolume", 4}}) {
        SCOPED_TRACE(v.object);
        auto* s = Control<Slider>(page, v.object);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->GetValue(), v.defaultStep);
        float db = 1;
        ASSERT_TRUE(Mixer::Main().GetFloat(v.key, &db));
        EXPECT_NEAR(db, SoundVolumeManager::VolumeToDb(v.defaultStep, 10), 1e-3) << "in effect before the page opened";
        s->SetValue(10);
        EXPECT_EQ(Settings::GetInt(v.key, -1), 10);
        ASSERT_TRUE(Mixer::Main().GetFloat(v.key, &db));
        EXPECT_NEAR(db, 0, 1e-3);
        s->SetValue(0);
        ASSERT_TRUE(Mixer::Main().GetFloat(v.key, &db));
        // The logarithm of zero has no finite value, so the bottom step cannot come from the plain
        // formula; anything at or below -80 dB passes.
        EXPECT_LE(db, -80) << "the bottom step is silence";
        s->SetValue(5);
        ASSERT_TRUE(Mixer::Main().GetFloat(v.key, &db));
        // Step 5 of 10 is half the amplitude, and 20 * log10(0.5) is -6.0206 dB.
        EXPECT_NEAR(db, -6.0206f, 1e-3);
    }
    // The zoom is static, so the 1 set above would otherwise carry over into later tests.
    ZoomResolution::zoom = 2;
}

TEST(OptionsPageTest, StoredOptionsAreInEffectInTheNextRun) {
    // Declared outside the block because it carries the file's text from the first world, which
    // ends with the block, to the second.
    std::string settings;
    {
        MenuWorld w;
        ASSERT_TRUE(w.BootIntoFirstLevel());
        GameObject* page = OpenOptions(w);
        Control<Slider>(page, "Walk Speed")->SetValue(6);
        Control<Slider>(page, "Effects Volume")->SetValue(3);
        ASSERT_TRUE(Storage::ReadAllText(Settings::GetPath(), settings));
    }
    MenuWorld next;
    // Has to come before the boot, since the options are expected to be in effect without the page
    // ever being opened.
    ASSERT_TRUE(Storage::WriteAllText(Settings::GetPath(), settings));
    ASSERT_TRUE(next.BootIntoFirstLevel());
    next.Frames(2);
    Movement* movement = next.engine().FindWithTag("Player")->GetComponentInChildren<Movement>();
    EXPECT_FLOAT_EQ(movement->WalkSpeed, Movement::WalkSpeedForSliderPosition(6));
    float db = 0;
    ASSERT_TRUE(Mixer::Main().GetFloat("SFXVolume", &db));
    EXPECT_NEAR(db, SoundVolumeManager::VolumeToDb(3, 10), 1e-3) << "applied at boot, before the page is opened";
}

TEST(OptionsPageTest, AStoredVolumeBeyondTheSliderPlaysAtTheSlidersEndWithOneWarning) {
    MenuWorld w;
    // All three are stored before the boot, which is when the volumes are read and limited.
    Settings::SetInt("SFXVolume", 50);
    Settings::SetInt("MusicVolume", -3);
    Settings::SetInt("walkSpeed", 7);
    ASSERT_TRUE(w.BootIntoFirstLevel());
    float db = 1;
    ASSERT_TRUE(Mixer::Main().GetFloat("SFXVolume", &db));
    // Unlimited, 50 on a scale of 10 would be five times full amplitude, and 20 * log10(5) is
    // about 14 dB.
    EXPECT_NEAR(db, 0, 1e-3) << "full volume, not 14 dB over it";
    ASSERT_TRUE(Mixer::Main().GetFloat("MusicVolume", &db));
    EXPECT_LE(db, -80);
    EXPECT_EQ(w.world.CountLog("\"SFXVolume\": 50 is beyond 0..10; read as 10"), 1);
    EXPECT_EQ(w.world.CountLog("\"MusicVolume\": -3 is beyond 0..10; read as 0"), 1);
    EXPECT_EQ(Settings::GetInt("walkSpeed", -1), 7) << "the other settings keep their values";
}

// At every text size each caption of the options page stays one line inside its place beside its
// control: a caption that would be wider at the large size is drawn smaller rather than wrapped onto
// the rows above and below it.
TEST(OptionsPageTest, AtEveryTextSizeEachCaptionIsOneLineInsideItsPlace) {
    MenuWorld w;
    ASSERT_TRUE(w.BootIntoFirstLevel());
    GameObject* page = OpenOptions(w);
    auto* text = Control<Slider>(page, "Text Size");
    ASSERT_NE(text, nullptr);
    for (int size : {0, 1, 2}) {
        SCOPED_TRACE("text size " + std::to_string(size));
        text->SetValue(float(size));
        w.Settle();
        std::vector<UiDrawItem> items;
        CollectUiDrawItems(items);
        int captions = 0;
        for (const UiDrawItem& d : items) {
            // The label is tested for null before its name is read, so the order of these
            // conditions matters.
            if (d.kind != UiDrawKind::Text || !d.label || d.label->gameObject()->name() != "Caption") continue;
            const GameObject* control = d.label->gameObject()->parent();
            // Other objects may be called "Caption" too; only those whose parent is a toggle or a
            // slider belong to this check.
            if (!control || (!control->GetComponent<ButtonToggle>() && !control->GetComponent<Slider>())) continue;
            ++captions;
            SCOPED_TRACE(*d.text);
            EXPECT_EQ(d.wrapWidth, 0) << "not wrapped";
            // The width is estimated at the scale the text is really drawn with, so a caption made
            // smaller to fit passes. The 0.01 allows for rounding.
            EXPECT_LE(EstimateTextSize(*d.text, d.fontScale).x, d.rect.width + 0.01f) << "inside its place";
        }
        // Eleven toggles and five sliders make 16. Without this count the test would pass even if
        // no caption were drawn, as the loop would have nothing to check.
        EXPECT_GE(captions, 16) << "every toggle and slider of the page has its caption drawn";
    }
}

}  // namespace
}  // namespace pel
