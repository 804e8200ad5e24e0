/*
 * Plays one sprite state at a time, deriving the frame from accumulated, speed-scaled time. Play
 * resets the clock, shows frame 0 and fires its events; OnUpdate then advances the clock, fires
 * the events of the frames passed and shows the new one. The current state is held as a pointer
 * into the AnimationSet, so its list of states must stay alive and unmoved while it plays.
 */
#include "core/scene2d/animation_controller.h"

#include <cmath>

#include "core/engine.h"
#include "core/log.h"
#include "core/scene2d/sprite_renderer.h"

namespace pel {

PEL_REGISTER_RECORD(AnimationEvent) {
    type.Field("frame", &AnimationEvent::frame);
    type.Field("name", &AnimationEvent::name);
}

PEL_REGISTER_RECORD(AnimationState) {
    type.Field("name", &AnimationState::name);
    type.Field("frames", &AnimationState::frames);
    type.Field("fps", &AnimationState::fps);
    type.Field("loop", &AnimationState::loop);
    type.Field("events", &AnimationState::events);
}

PEL_REGISTER_ASSET(AnimationSet) { type.Field("states", &AnimationSet::states); }

PEL_REGISTER_COMPONENT(AnimationController) {
    type.Field("animations", &AnimationController::animations);
    type.Field("defaultState", &AnimationController::defaultState);
    type.Field("speed", &AnimationController::speed);
    type.State("state", [](const AnimationController& a) { return a.currentState(); });
}

void AnimationController::OnStart() {
    // A state chosen by an earlier Play call wins over the default.
    if (current_.empty() && !defaultState.empty()) Play(defaultState);
}

void AnimationController::Play(const std::string& state) {
    // A finished state still counts as current, so naming it again does not restart it.
    if (state == current_ && state_) return;
    const AnimationState* s = animations ? animations->Find(state) : nullptr;
    if (!s) {
        // Just the latest missing name is remembered: asking for A, B, then A again warns three
        // times.
        if (warned_ != state) {
            Log::Warning("Animation state '" + state + "' not found on " + gameObject()->name());
            warned_ = state;
        }
        return;
    }
    current_ = state;
    state_ = s;
    time_ = 0;
    frame_ = 0;
    finished_ = false;
    Show();
    for (auto& e : s->events)
        if (e.frame == 0) {
            std::vector<IAnimationEventReceiver*> rs;
            gameObject()->GetComponents(rs);
            for (auto* r : rs) Engine::Guard("animation event", [&] { r->OnAnimationEvent(e.name); });
        }
}

void AnimationController::Show() {
    if (!state_ || state_->frames.empty()) return;
    if (auto* r = GetComponent<SpriteRenderer>()) r->sprite = state_->frames[size_t(frame_)];
}

void AnimationController::OnUpdate() {
    if (!state_ || state_->frames.empty() || finished_ || state_->fps <= 0) return;
    time_ += Time::deltaTime() * speed;
    int n = int(state_->frames.size());
    // With 4 frames at 8 fps, 0.7 s gives total 5: frame 1 when looping, frame 3 otherwise.
    int total = int(std::floor(time_ * state_->fps));
    int next = state_->loop ? total % n : std::min(total, n - 1);
    // The last frame gets its full time first: those 4 frames reach frame 3 at 0.375 s but finish
    // at 0.5 s.
    if (!state_->loop && total >= n) finished_ = true;
    if (next == frame_) return;
    // Fire the events of every frame passed, in order (long frames may skip several).
    int steps = (next - frame_ + n) % n;
    const AnimationState* s = state_;
    for (int k = 1; k <= steps; ++k) {
        // Wraps past the end: going from frame 3 to 1 of 4 takes two steps, 0 and 1.
        int f = (frame_ + k) % n;
        for (auto& e : s->events)
            if (e.frame == f) {
                std::vector<IAnimationEventReceiver*> rs;
                gameObject()->GetComponents(rs);
                for (auto* r : rs) Engine::Guard("animation event", [&] { r->OnAnimationEvent(e.name); });
                // Going on would overwrite the frame that Play has just reset and shown.
                if (state_ != s) return;  // an event changed the state
            }
    }
    frame_ = next;
    Show();
}

}  // namespace pel
