#pragma once
// The world map's sound effects, by the name of their sound slot ("climb", "blockLift", "blockPush",
// "collectibleTake", "failed"), all at the slot's own volume and pitch.
//
// Every world-map sound goes through PlayMapSound, so the whole map is connected to the sound manager
// in one place. The listener sees every request (tests, the on-screen log).
#include <functional>
#include <string_view>

namespace pel {

void PlayMapSound(std::string_view slot);

using MapSoundListener = std::function<void(std::string_view slot)>;
// One listener at a time; null removes it.
void SetMapSoundListener(MapSoundListener listener);

}  // namespace pel
