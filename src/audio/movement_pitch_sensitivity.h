#pragma once
// Bends the pitch of a looping sound with the speed of a moving object: the carried block's hum rises as
// the block glides. Pitch = 1 + sensitivity × speed (world units per second).
#include "core/object.h"
#include "core/registry.h"
#include "core/scene2d/sound_source.h"

namespace pel {

class MovementPitchSensitivty : public Component {
public:
    Ref<GameObject> target;      // the moved object; none: nothing is measured
    Ref<SoundSource> sound;      // set on the scene object; none: the sound source on this object
    float sensitivity = 0;       // set on the scene object
    Vec3 pos;                    // the target's position at the last measured frame

    // Points the measure at a new object (or none). A new object starts from where it stands, so the
    // first frame after a change does not hear the jump from the old object to the new one.
    void SetTarget(GameObject* t);

    void OnCreate() override;
    void OnUpdate() override;
};

}  // namespace pel
