/*
 * Mixes each block by adding the fading tails of cut voices and then the playing voices, each at
 * its own volume times the gains of its group chain, before the limiter takes the sum and the
 * frame clock moves on. Groups, voices, tails and clock sit in one shared core behind a mutex, so
 * a setter only changes numbers that the next block picks up. While no device drives the mixer,
 * AdvanceClock moves the same voices and clock without making sound.
 */
#include "core/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/audio/audio_source.h"
#include "core/audio/decibel.h"
#include "core/audio/mixer_core.h"
#include "core/log.h"

namespace pel {

using detail::MixerCore;
using detail::VoiceState;
using detail::VoiceStatus;

// sampleRate_ is declared before core_, so the core is built from the clamped rate: asking for
// 1000 gives 8000 Hz and ramps of 16 frames.
Mixer::Mixer(int sampleRate) : sampleRate_(std::clamp(sampleRate, 8000, 192000)), core_(std::make_shared<MixerCore>(sampleRate_)) {
    auto add = [this](const char* name, const char* param, MixerGroup* parent) {
        // Children and callers keep raw pointers to groups; holding each group by unique_ptr keeps
        // its address fixed when the vector grows.
        core_->groups.push_back(std::unique_ptr<MixerGroup>(new MixerGroup(name, param, parent, this, core_.get())));
        return core_->groups.back().get();
    };
    master_ = add("Master", "MasterVolume", nullptr);  // must stay first: ChainGain falls back to it
    sfx_ = add("SFX", "SFXVolume", master_);
    music_ = add("Music", "MusicVolume", master_);
}

// Groups belong to the core, which voices may keep alive longer than this object, so their back
// pointers are cleared here.
Mixer::~Mixer() {
    std::lock_guard lock(core_->mutex);
    for (auto& g : core_->groups) g->mixer_ = nullptr;
}

Mixer& Mixer::Main() {
    static Mixer mixer;
    return mixer;
}

MixerGroup* Mixer::FindGroup(std::string_view name) const {
    for (auto& g : core_->groups)
        if (g->name() == name) return g.get();
    Log::Warning("audio: no mixer group named \"" + std::string(name) + "\" (groups are Master, SFX and Music)");
    return nullptr;
}

bool Mixer::SetFloat(std::string_view name, float db) {
    // std::clamp passes NaN through because its comparisons with NaN are false, so it has to be
    // refused before it can reach the gain.
    if (std::isnan(db)) {
        Log::Warning("audio: mixer parameter \"" + std::string(name) + "\" cannot be set to NaN");
        return false;
    }
    std::lock_guard lock(core_->mutex);
    for (auto& g : core_->groups) {
        if (g->parameter() != name) continue;
        g->db_ = std::clamp(db, kMinDb, kMaxDb);
        // The linear gain is worked out once here so that Render only multiplies. A request for
        // +30 is stored as 20 dB with gain 10; -144 is stored as it is, but its gain is exactly 0.
        g->gain_ = DbToLinear(g->db_);
        return true;
    }
    Log::Warning("audio: no exposed mixer parameter \"" + std::string(name) + "\" (MasterVolume, SFXVolume, MusicVolume)");
    return false;
}

bool Mixer::GetFloat(std::string_view name, float* db) const {
    std::lock_guard lock(core_->mutex);
    for (auto& g : core_->groups) {
        if (g->parameter() != name) continue;
        if (db) *db = g->db_;
        return true;
    }
    return false;
}

std::shared_ptr<AudioSource> Mixer::CreateSource(MixerGroup* output) { return std::make_shared<AudioSource>(*this, output); }

void Mixer::Render(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::memset(out, 0, sizeof(float) * 2 * size_t(frames));
    std::lock_guard lock(core_->mutex);
    MixerCore& c = *core_;
    for (detail::VoiceTail& t : c.tails)
        if (t.framesLeft > 0) detail::MixTailInto(t, c.rampFrames, out, frames);
    for (VoiceState* v : c.voices) {
        if (v->status != VoiceStatus::Playing || !v->clip) continue;
        const float target = v->volume * c.ChainGain(v->output);
        // Later blocks ramp from the gain the last one ended on, which spreads a volume change
        // over the block instead of stepping.
        const float start = v->gainPrimed ? v->lastGain : target;
        const double step = detail::VoiceStep(*v, c.sampleRate);
        // A muted voice still has to move on, or it would resume out of place when unmuted.
        if (start == 0.0f && target == 0.0f) {
            detail::AdvanceVoice(*v, step, frames);
            v->fade = 1.0f;
        } else {
            detail::MixVoiceInto(*v, step, start, target, 1.0f / float(c.rampFrames), out, frames);
        }
        v->lastGain = target;
        v->gainPrimed = true;
    }
    c.limiter.Process(out, frames);
    c.clockFrames += frames;
}

double Mixer::Time() const {
    std::lock_guard lock(core_->mutex);
    return (double(core_->clockFrames) + core_->clockFraction) / core_->sampleRate;
}

// The negated test also turns away NaN. Part frames are carried over: at 44100 Hz a dt of 1/144 s
// is 306.25 frames, so 306 are played and 0.25 waits for the next call.
void Mixer::AdvanceClock(double dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    std::lock_guard lock(core_->mutex);
    MixerCore& c = *core_;
    if (c.deviceDriven) return;
    c.clockFraction += dt * c.sampleRate;
    const double whole = std::floor(c.clockFraction);
    c.clockFraction -= whole;
    const int64_t frames = int64_t(whole);
    if (frames == 0) return;
    c.clockFrames += frames;
    for (detail::VoiceTail& t : c.tails) {  // nobody hears them without a device
        t.framesLeft = 0;
        t.clip.reset();
    }
    for (VoiceState* v : c.voices)
        if (v->status == VoiceStatus::Playing && v->clip) {
            detail::AdvanceVoice(*v, detail::VoiceStep(*v, c.sampleRate), frames);
            v->fade = 1.0f;
        }
}

void Mixer::SetListener(AudioListener listener) {
    std::lock_guard lock(core_->mutex);
    core_->listener = listener;
}

AudioListener Mixer::listener() const {
    std::lock_guard lock(core_->mutex);
    return core_->listener;
}

namespace detail {

// A voice that has not been through a block yet, or is at zero gain, has made no sound and needs
// no tail.
void MixerCore::CutVoice(const VoiceState& v) {
    if (v.status != VoiceStatus::Playing || !v.clip || !v.gainPrimed || v.lastGain * v.fade <= 0.0f) return;
    // Take a free slot, or the one closest to its end.
    VoiceTail* slot = &tails[0];
    for (VoiceTail& t : tails) {
        if (t.framesLeft <= 0) {
            slot = &t;
            break;
        }
        if (t.framesLeft < slot->framesLeft) slot = &t;
    }
    slot->clip = v.clip;
    slot->position = v.position;
    slot->step = VoiceStep(v, sampleRate);
    slot->loop = v.loop;
    // Includes the fade-in reached so far: a voice at gain 0.8 cut when its fade is 0.5 starts its
    // tail at 0.4, the level last heard.
    slot->gain = v.lastGain * v.fade;
    slot->framesLeft = rampFrames;
}

}  // namespace detail

void Mixer::SetDeviceDriven(bool driven) {
    std::lock_guard lock(core_->mutex);
    core_->deviceDriven = driven;
    core_->clockFraction = 0.0;
}

bool Mixer::IsDeviceDriven() const {
    std::lock_guard lock(core_->mutex);
    return core_->deviceDriven;
}

int Mixer::PlayingVoiceCount() const {
    std::lock_guard lock(core_->mutex);
    return int(std::count_if(core_->voices.begin(), core_->voices.end(),
                             [](const VoiceState* v) { return v->status == VoiceStatus::Playing; }));
}

}  // namespace pel
