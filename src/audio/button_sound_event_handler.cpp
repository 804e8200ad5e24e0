/*
 * Turns interface events into sounds played by the current SoundManager. Install registers one
 * callback that sends a press to PlayBigSound and any other interface sound to PlaySmallSound;
 * with no manager both do nothing.
 */
#include "audio/button_sound_event_handler.h"

#include "audio/sound_manager.h"
#include "core/registry.h"
#include "core/ui/operations.h"
#include "core/ui/ui_sounds.h"

namespace pel {

int ButtonSoundEventHandler::smallSoundIndex = 0;

PEL_REGISTER_COMPONENT(ButtonSoundEventHandler) {}
PEL_REGISTER_OPERATION(ButtonSoundEventHandler, "PlaySmallSound", &ButtonSoundEventHandler::SmallSound);
PEL_REGISTER_OPERATION(ButtonSoundEventHandler, "PlayBigSound", &ButtonSoundEventHandler::BigSound);

void ButtonSoundEventHandler::PlaySmallSound(float) {
    SoundManager* s = SoundManager::instance.get();
    if (!s) return;
    // The size check covers a list shorter than 2. The arguments replace the slot's own volume and
    // spread, and 0 sets no voice cap.
    if (s->data && int(s->data->climb.size()) > smallSoundIndex) s->Play(s->data->climb[size_t(smallSoundIndex)], 1, 0.05f, 0);
    // Advances even when nothing was played, so the turn passes on.
    smallSoundIndex = (smallSoundIndex + 1) % 2;
}

void ButtonSoundEventHandler::PlayBigSound() {
    if (SoundManager* s = SoundManager::instance.get()) s->Talk();
}

void ButtonSoundEventHandler::Install() {
    SetUiSoundHandler([](UiSound sound, GameObject*) {
        if (sound == UiSound::Press)
            PlayBigSound();
        else
            PlaySmallSound();
    });
}

void ButtonSoundEventHandler::Uninstall() { SetUiSoundHandler(nullptr); }

}  // namespace pel
