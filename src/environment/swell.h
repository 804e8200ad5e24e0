#pragma once
// The swell the one-way swell teleporter plays: the water line rises and falls a few times and the
// splashes along the water play with their sounds. Reached by the teleporter as "Swell.Play".
#include "core/object.h"

namespace pel {

class GridGenerator;
class PlayFXOnLevelBegin;

class Swell : public Component {
public:
    // ---- set on the scene object ----
    Ref<PlayFXOnLevelBegin> waterSplashes;

    Ref<GridGenerator> waterSurface;  // on the same object

    void Play();

    void OnCreate() override;
};

}  // namespace pel
