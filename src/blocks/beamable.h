#pragma once
// Anything a beam can power (a receptor block). It counts as powered while its last beam contact is no
// older than two frame times, so it does not flicker when the beam happens to update after it.
#include "core/object.h"

namespace pel {

class ParticleEmitter;

class Beamable : public Component {
public:
    // ---- set on the scene object ----
    Ref<ParticleEmitter> ps;  // glows while powered

    bool isBeamed = false;    // powered this frame
    float beamTime = -1000;   // game time of the last beam contact

    void ReceiveBeam();

    void OnUpdate() override;
};

}  // namespace pel
