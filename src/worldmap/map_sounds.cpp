#include "worldmap/map_sounds.h"

#include <string>

namespace pel {
namespace {
MapSoundListener& Listener() {
    static MapSoundListener l;
    return l;
}
}  // namespace

// The sound manager has no named slots yet; once it does, the request is forwarded to it here.
void PlayMapSound(std::string_view slot) {
    if (Listener()) Listener()(slot);
}

void SetMapSoundListener(MapSoundListener listener) { Listener() = std::move(listener); }

}  // namespace pel
