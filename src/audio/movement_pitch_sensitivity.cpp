/*
 * Measures how far the target moved since the last measured frame and sets the sound's pitch from
 * that speed.
 */
#include "audio/movement_pitch_sensitivity.h"

#include "core/engine.h"

namespace pel {

PEL_REGISTER_COMPONENT(MovementPitchSensitivty) {
    type.Field("sound", &MovementPitchSensitivty::sound);
    type.Field("sensitivity", &MovementPitchSensitivty::sensitivity);
}

void MovementPitchSensitivty::OnCreate() {
    if (!sound) sound = GetComponent<SoundSource>();
}

void MovementPitchSensitivty::SetTarget(GameObject* t) {
    // Setting the same target again keeps pos, so the running measurement is not reset.
    if (t == target.get()) return;
    target = t;
    if (t) pos = t->position();
}

void MovementPitchSensitivty::OnUpdate() {
    GameObject* t = target.get();
    SoundSource* s = sound.get();
    if (!t || !s || !s->isPlaying()) return;
    // With sensitivity 0.1, a move of 0.5 units in 0.1 s is speed 5 and pitch 1.5.
    const float dt = Time::deltaTime();
    const Vec3 now = t->position();
    // A frame of no length (the game held still) has no speed to hear.
    if (dt > 0) s->SetPitch(1 + sensitivity * Vec3::Distance(now, pos) / dt);
    pos = now;
}

}  // namespace pel
