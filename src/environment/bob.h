#pragma once
// A gentle sine bob of an object's local position (vertical), rotation and scale around the pose it
// had when it started. Each part runs only when its amplitude is not 0. Disabling puts the object back
// exactly at that rest pose.
#include "core/object.h"

namespace pel {

class Bob : public Component {
public:
    // ---- set on the scene object ----
    float posFreq = 0;        // radians per second
    float posFreqRandom = 0;  // each copy adds a random [-r, r] to posFreq
    float posFreqR = 0;       // the random part picked at start
    float posAmp = 0;
    float rotFreq = 0;
    float rotAmp = 0;         // degrees
    float scaleFreq = 0;
    float scaleAmp = 0;
    float phase = 0;          // authored in turns, held in radians once started
    bool randomPhase = false;

    // ---- rest pose, taken before the first frame ----
    Vec3 pos;
    Vec3 rot;      // rotation angles in degrees (only z is used)
    float scale = 1;
    float startTime = 0;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    bool started_ = false;
};

}  // namespace pel
