/*
 * Defines one static flag shared by all MusicManager objects and reports it as component state.
 */
#include "audio/music_manager.h"

#include "core/registry.h"

namespace pel {

bool MusicManager::isEndingSongPlaying = false;

PEL_REGISTER_COMPONENT(MusicManager) {
    type.State("isEndingSongPlaying", [](const MusicManager&) { return MusicManager::isEndingSongPlaying; });
}

}  // namespace pel
