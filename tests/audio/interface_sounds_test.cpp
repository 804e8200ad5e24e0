/*
 * Drives real controls with a simulated pointer and compares the names of the sounds they set off.
 * Each test starts with the pointer away from the controls and an empty list, which a listener on
 * the sound manager fills as sounds play.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/button_sound_event_handler.h"
#include "audio/sound_world.h"
#include "core/ui/ui_test_world.h"

namespace pel {
namespace {

// Two buttons and a slider on a pixel canvas, with the sound manager's climb pair and chirps, logging
// every sound by name.
class InterfaceSounds : public testing::Test {
protected:
    void SetUp() override {
        w.data->climb[0] = {{"sounds/third"}, 0.6f, 0};
        w.data->climb[1] = {{"sounds/other"}, 0.6f, 0};
        SoundManager::SetListener([this](const std::string& name) { heard.push_back(name); });
        // The index is static and outlives a test, so it is set back for the first small sound to
        // be climb[0].
        ButtonSoundEventHandler::smallSoundIndex = 0;
        canvas = ui.MakeCanvas("Canvas");
        events = ui.MakeEventSystem();
        events->selectOnPointerEnter = false;
        play = ui.MakeControl<Button>(canvas->gameObject(), "Play", {100, 100}, {100, 40});
        quit = ui.MakeControl<Button>(canvas->gameObject(), "Quit", {100, 20}, {100, 40});
        volume = ui.MakeControl<Slider>(canvas->gameObject(), "Volume", {250, 100}, {60, 20});
        volume->maxValue = 10;
        volume->wholeNumbers = true;
        ui.MoveMouse({10, 170});
        heard.clear();
    }
    void TearDown() override {
        // The listener captures this fixture, so left in place it would write to a destroyed list
        // when a later test plays a sound.
        SoundManager::SetListener(nullptr);
        w.Silence();
    }
    test::UiWorld ui{320, 180};
    // Built on the world inside ui, so ui has to be declared first; it is then also destroyed
    // last.
    test::SoundWorld w{&ui.world};
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
    Button *play = nullptr, *quit = nullptr;
    Slider* volume = nullptr;
    std::vector<std::string> heard;
};

TEST_F(InterfaceSounds, HoverSelectAndSliderClickTheTwoGripsInTurnAcrossControls) {
    ui.MoveMouse({150, 120});
    ui.MoveMouse({150, 40});
    play->Select();
    volume->SetValue(3);
    volume->SetValueWithoutNotify(5);
    // Entering Play gives climb[0], entering Quit climb[1], the select climb[0] again and the
    // change to 3 climb[1]; the change to 5 without notice adds nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{"climb[0]", "climb[1]", "climb[0]", "climb[1]"}));
}

TEST_F(InterfaceSounds, APressedButtonChirpsAndASecondPressInTheGapDoesNot) {
    ui.Tap({150, 120});
    heard.clear();
    ui.Frames(20);
    ui.Tap({150, 120});
    ui.Tap({150, 120});
    int chirps = 0;
    for (const std::string& s : heard) chirps += s.rfind("sound:sounds/chirp_", 0) == 0;
    EXPECT_EQ(chirps, 1) << "two presses a frame apart chirp once";
}

}  // namespace
}  // namespace pel
