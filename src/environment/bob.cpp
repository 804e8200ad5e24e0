/*
 * Records a rest pose at start, then writes that pose plus a sine of the elapsed time on each
 * update. Offsets are computed from the rest pose and not from the current one, so they do not
 * accumulate.
 */
#include "environment/bob.h"

#include <cmath>
#include <numbers>

#include "core/engine.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(Bob) {
    type.Field("posFreq", &Bob::posFreq);
    type.Field("posFreqRandom", &Bob::posFreqRandom);
    type.Field("posAmp", &Bob::posAmp);
    type.Field("rotFreq", &Bob::rotFreq);
    type.Field("rotAmp", &Bob::rotAmp);
    type.Field("scaleFreq", &Bob::scaleFreq);
    type.Field("scaleAmp", &Bob::scaleAmp);
    type.Field("phase", &Bob::phase);
    type.Field("randomPhase", &Bob::randomPhase);
    type.State("posFreqR", [](const Bob& b) { return b.posFreqR; });
    type.State("startTime", [](const Bob& b) { return b.startTime; });
}

void Bob::OnStart() {
    pos = transform().localPosition();
    rot = {0, 0, transform().localRotationZ()};
    // The x scale stands for all three axes; both the bob and OnDisable write a uniform scale.
    scale = transform().localScale().x;
    // Converted in place, so it must happen once per authored value: 0.25 turns becomes about
    // 1.571.
    phase *= 2 * std::numbers::pi_v<float>;
    startTime = float(Time::time());
    Random& rng = Engine::Get().random();
    posFreqR = rng.Range(-posFreqRandom, posFreqRandom);
    if (randomPhase) phase += rng.Range(0.f, 1.f);
    started_ = true;
}

void Bob::OnUpdate() {
    float t = float(Time::time()) - startTime;
    Transform& xf = transform();
    // With phase 0, a summed frequency of 2 and posAmp 0.1, the peak of 0.1 above rest comes at
    // about 0.785 s.
    if (posAmp != 0) xf.SetLocalPosition(pos + Vec3(0, posAmp * std::sin(phase + t * (posFreq + posFreqR)), 0));
    if (rotAmp != 0) xf.SetLocalRotationZ(rot.z + rotAmp * std::sin(t * rotFreq + phase));
    if (scaleAmp != 0) {
        float s = scale + scaleAmp * std::sin(t * scaleFreq + phase);
        xf.SetLocalScale({s, s, s});
    }
}

void Bob::OnDisable() {
    // Before the first frame there is no rest pose yet, and the object has not moved.
    if (!started_) return;
    Transform& xf = transform();
    // All three parts are restored whatever their amplitudes.
    xf.SetLocalPosition(pos);
    xf.SetLocalRotationZ(rot.z);
    xf.SetLocalScale({scale, scale, scale});
}

}  // namespace pel
