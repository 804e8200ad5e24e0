#pragma once
// How every movable block glides, floats, sways and shakes: one data asset shared by all block templates,
// so the whole game's blocks feel the same. Every value comes from the asset file.
#include "core/registry.h"

namespace pel {

class BlockData : public DataAsset {
public:
    float floatSpeed = 0;          // per second: how fast the drawn position closes on the target
    float bobRange = 0;            // world units of the vertical bob while carried
    float bobSpeed = 0;            // radians per second of the bob
    float rotationMultiplier = 0;  // sway added per unit moved, divided by the frame time
    float rotationDampening = 0;   // factor applied to the sway every carried frame
    float floatZOffset = 0;        // local depth of the sprites while carried
    float shakeAmp = 0;            // position shake (x and y) at shake factor 1
    float shakeTime = 0;
    int shakeVibrato = 0;
    float shakeRotationAmp = 0;    // degrees about z at shake factor 1
    float shakeRotationTime = 0;
    int shakeRotationVibrato = 0;

    // The values a block falls back on when its template names no asset, so that it still glides into
    // its cell instead of hanging where it was dropped.
    static const BlockData& Fallback();
};

}  // namespace pel
