/*
 * Ties the motion settings to their names in the asset file and builds one shared set in code for
 * blocks that have no asset.
 */
#include "blocks/block_data.h"

namespace pel {

PEL_REGISTER_ASSET(BlockData) {
    type.Field("floatSpeed", &BlockData::floatSpeed);
    type.Field("bobRange", &BlockData::bobRange);
    type.Field("bobSpeed", &BlockData::bobSpeed);
    type.Field("rotationMultiplier", &BlockData::rotationMultiplier);
    type.Field("rotationDampening", &BlockData::rotationDampening);
    type.Field("floatZOffset", &BlockData::floatZOffset);
    type.Field("shakeAmp", &BlockData::shakeAmp);
    type.Field("shakeTime", &BlockData::shakeTime);
    type.Field("shakeVibrato", &BlockData::shakeVibrato);
    type.Field("shakeRotationAmp", &BlockData::shakeRotationAmp);
    type.Field("shakeRotationTime", &BlockData::shakeRotationTime);
    type.Field("shakeRotationVibrato", &BlockData::shakeRotationVibrato);
}

const BlockData& BlockData::Fallback() {
    static BlockData b;
    // A static local is initialised once, on the first call, so the values are filled in a single
    // time and later calls return the same object.
    static const bool filled = [] {
        b.floatSpeed = 10;
        b.bobRange = 0.1f;
        b.bobSpeed = 4;
        b.rotationMultiplier = 0.2f;
        // Applied per carried frame, not per second: with nothing added, a sway of 10 falls to 9
        // and then 8.1.
        b.rotationDampening = 0.9f;
        b.floatZOffset = -0.5f;
        b.shakeAmp = 0.15f;
        b.shakeTime = 0.3f;
        b.shakeVibrato = 20;
        b.shakeRotationAmp = 8;
        b.shakeRotationTime = 0.3f;
        b.shakeRotationVibrato = 20;
        b.assetPath = "(built-in block data)";
        return true;
    }();
    (void)filled;
    return b;
}

}  // namespace pel
