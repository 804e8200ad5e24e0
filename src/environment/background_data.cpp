/*
 * Registers the backdrop asset type, tying five data keys, three for layers and two for particle
 * gradients, to its members.
 */
#include "environment/background_data.h"

namespace pel {

PEL_REGISTER_ASSET(BackgroundData) {
    type.Field("back", &BackgroundData::back);
    type.Field("middle", &BackgroundData::middle);
    type.Field("front", &BackgroundData::front);
    type.Field("particleColorsFront", &BackgroundData::particleColorsFront);
    type.Field("particleColorsBack", &BackgroundData::particleColorsBack);
}

}  // namespace pel
