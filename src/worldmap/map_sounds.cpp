/*
 * Passes a sound request to the installed listener first and then to the sound manager, so the
 * listener also hears requests that end up playing nothing.
 */
#include "worldmap/map_sounds.h"

#include <string>

#include "audio/sound_manager.h"

namespace pel {
namespace {
MapSoundListener& Listener() {
    static MapSoundListener l;
    return l;
}
}  // namespace

void PlayMapSound(std::string_view slot) {
    if (Listener()) Listener()(slot);
    SoundManager* s = SoundManager::instance.get();
    if (!s || !s->data) return;
    if (const AudioData::Sound* sound = s->data->FindSlot(std::string(slot))) s->Play(*sound, -1, -1, 0);
}

void SetMapSoundListener(MapSoundListener listener) { Listener() = std::move(listener); }

}  // namespace pel
