#pragma once
// The sounds of the menus: a small click (the two climb grips in turn, shared by every control) when a
// control is hovered, selected or a slider moves, and the robot's chirp when a button is pressed.
// Every interface control reports to these through the interface's sound handler, which the sound
// manager installs; the operations also let a scene bind them to any other event.
#include "core/object.h"

namespace pel {

class ButtonSoundEventHandler : public Component {
public:
    // Which of the two climb sounds the next small sound plays; shared by all controls.
    static int smallSoundIndex;

    // The value is ignored, so the call can serve a slider's value-changed event.
    static void PlaySmallSound(float dummyValue = 0);
    static void PlayBigSound();

    // Routes the interface controls' sounds to the two above (the sound manager calls it at creation),
    // or silences them.
    static void Install();
    static void Uninstall();

    // The same two, as operations a scene can bind ("ButtonSoundEventHandler.PlaySmallSound").
    void SmallSound(float value) { PlaySmallSound(value); }
    void BigSound() { PlayBigSound(); }
};

}  // namespace pel
