/*
 * Shifts an object along x from the position recorded in OnCreate, by a distance that each update
 * advances with the frame time and wraps into the loop.
 */
#include "worldmap/scroll.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(Scroll) {
    type.Field("speed", &Scroll::speed);
    type.Field("loopDistance", &Scroll::loopDistance);
    type.State("distance", [](const Scroll& s) { return s.distance; });
}

float Scroll::Wrap(float d, float loop) {
    if (!(loop > 0) || !std::isfinite(d)) return 0;
    // floor rounds down, so negative speeds wrap too: d = -1 with loop 10 gives -1 + 10 = 9.
    d -= loop * std::floor(d / loop);
    return Clamp(d, 0, loop);
}

void Scroll::OnCreate() { originalPos = position(); }

void Scroll::OnUpdate() {
    distance = Wrap(distance + speed * Time::deltaTime(), loopDistance);
    transform().SetPosition(originalPos + Vec3{distance, 0, 0});
}

}  // namespace pel
