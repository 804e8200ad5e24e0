#pragma once
// One mood of a level's backdrop: the three background layers (the sky at the back, a far range in the
// middle, near hills in front) and the colours the background particles in front of and behind the middle
// layer glow in. A level names one in its weather.
#include "core/gradient.h"
#include "core/registry.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class BackgroundData : public DataAsset {
public:
    SpriteRef back, middle, front;
    Gradient particleColorsFront;
    Gradient particleColorsBack;
};

}  // namespace pel
