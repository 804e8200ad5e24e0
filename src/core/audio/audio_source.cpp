/*
 * Controls one voice through state shared with the mixer, with each method holding the core's
 * mutex while it reads or changes that state. Methods that interrupt a sounding voice call
 * CutVoice before they overwrite its clip, status or position, because the old place is needed to
 * fade it out. The shared core stays alive as long as a voice holds it, even after the mixer is
 * gone.
 */
#include "core/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "core/audio/mixer_core.h"

namespace pel {

using detail::VoiceStatus;

AudioSource::AudioSource(Mixer& mixer, MixerGroup* output)
    : core_(mixer.core_), voice_(std::make_unique<detail::VoiceState>()) {
    std::lock_guard lock(core_->mutex);
    // Null stands for the master group, so a group of another mixer falls back to it.
    voice_->output = output && output->core_ == core_.get() ? output : nullptr;
    core_->voices.push_back(voice_.get());
}

AudioSource::~AudioSource() {
    // Taking the lock waits for a block being rendered, so the audio thread never sees a freed voice.
    std::lock_guard lock(core_->mutex);
    core_->CutVoice(*voice_);
    auto& v = core_->voices;
    // The core holds a raw pointer, which must leave the list before voice_ is destroyed after
    // this body.
    v.erase(std::remove(v.begin(), v.end(), voice_.get()), v.end());
}

void AudioSource::SetClip(AudioClipPtr clip) {
    std::lock_guard lock(core_->mutex);
    // Compares the pointer, not the samples: setting the same clip again leaves it playing where
    // it is, while an equal copy stops the voice.
    if (clip == voice_->clip) return;
    core_->CutVoice(*voice_);
    voice_->clip = std::move(clip);
    voice_->status = VoiceStatus::Stopped;
    voice_->position = 0.0;
}

AudioClipPtr AudioSource::clip() const {
    std::lock_guard lock(core_->mutex);
    return voice_->clip;
}

void AudioSource::SetVolume(float volume) {
    std::lock_guard lock(core_->mutex);
    // NaN is caught first because clamp would pass it through. 1.5 becomes 1 and NaN becomes
    // silence.
    voice_->volume = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

float AudioSource::volume() const {
    std::lock_guard lock(core_->mutex);
    return voice_->volume;
}

void AudioSource::SetPitch(float pitch) {
    std::lock_guard lock(core_->mutex);
    // NaN falls back to normal pitch here, and 20 becomes 16.
    voice_->pitch = std::isnan(pitch) ? 1.0f : std::clamp(pitch, 0.0f, 16.0f);
}

float AudioSource::pitch() const {
    std::lock_guard lock(core_->mutex);
    return voice_->pitch;
}

void AudioSource::SetLoop(bool loop) {
    std::lock_guard lock(core_->mutex);
    voice_->loop = loop;
}

bool AudioSource::loop() const {
    std::lock_guard lock(core_->mutex);
    return voice_->loop;
}

void AudioSource::SetOutput(MixerGroup* group) {
    std::lock_guard lock(core_->mutex);
    voice_->output = group && group->core_ == core_.get() ? group : nullptr;
}

MixerGroup* AudioSource::output() const {
    std::lock_guard lock(core_->mutex);
    // Relies on the core holding at least one group, with the master at the front.
    return voice_->output ? voice_->output : core_->groups.front().get();
}

void AudioSource::Play() {
    std::lock_guard lock(core_->mutex);
    if (!voice_->clip) return;
    // A restart cuts the old sound before the position goes back to 0. Clearing gainPrimed and
    // fade then makes the voice come in as a fresh start.
    core_->CutVoice(*voice_);
    voice_->status = VoiceStatus::Playing;
    voice_->position = 0.0;
    voice_->gainPrimed = false;
    voice_->fade = 0.0f;
    // A streamed clip starts drawing its beginning now, not when the next block finds it missing.
    if (ClipStream* stream = voice_->clip->stream()) stream->NoteRead(0);
}

void AudioSource::Stop() {
    std::lock_guard lock(core_->mutex);
    core_->CutVoice(*voice_);
    voice_->status = VoiceStatus::Stopped;
    voice_->position = 0.0;
}

void AudioSource::Pause() {
    std::lock_guard lock(core_->mutex);
    // Only a playing voice can be paused, so a later UnPause cannot start one that was stopped.
    // The position is kept, unlike in Stop.
    if (voice_->status != VoiceStatus::Playing) return;
    core_->CutVoice(*voice_);
    voice_->status = VoiceStatus::Paused;
}

void AudioSource::UnPause() {
    std::lock_guard lock(core_->mutex);
    if (voice_->status == VoiceStatus::Paused) {
        voice_->status = VoiceStatus::Playing;
        voice_->gainPrimed = false;
        voice_->fade = 0.0f;
    }
}

bool AudioSource::IsPlaying() const {
    std::lock_guard lock(core_->mutex);
    return voice_->status == VoiceStatus::Playing;
}

bool AudioSource::IsPaused() const {
    std::lock_guard lock(core_->mutex);
    return voice_->status == VoiceStatus::Paused;
}

double AudioSource::time() const {
    std::lock_guard lock(core_->mutex);
    // Position counts clip frames: 24000 at 48000 Hz is 0.5 s, whatever the pitch.
    return voice_->clip ? voice_->position / voice_->clip->sampleRate() : 0.0;
}

void AudioSource::SetTime(double seconds) {
    std::lock_guard lock(core_->mutex);
    // The status is left alone, so a paused voice continues from the new place, while a stopped
    // one still starts at 0 on Play.
    if (!voice_->clip || !std::isfinite(seconds)) return;
    const double frames = voice_->clip->frames();
    if (voice_->gainPrimed) {  // a jump inside a sounding clip: fade the old place out and the new one in
        core_->CutVoice(*voice_);
        voice_->fade = 0.0f;
    }
    // The upper bound is the largest double below the frame count, so in a clip of 1000 frames a
    // time past the end lands within frame 999. Negative times go to 0.
    voice_->position = std::clamp(seconds * voice_->clip->sampleRate(), 0.0, std::nextafter(frames, 0.0));
    // Tells the producer about the jump now, so it can start on the pieces around the new place
    // before the next block.
    if (ClipStream* stream = voice_->clip->stream()) stream->NoteRead(int64_t(voice_->position));
}

}  // namespace pel
