/*
 * Resolves clip names from scene data to decoded audio and plays them through a mixer voice that
 * each SoundSource owns. Parsing a clip field checks that a file exists but decodes nothing;
 * decoding waits until Ensure builds the voice, and the result is cached for later users of the
 * same name. The public fields hold the settings, and the voice gets them when it is created, on
 * Play and through the setters.
 */
#include "core/scene2d/sound_source.h"

#include <map>
#include <set>

#include "core/assets.h"
#include "core/audio/clip_loader.h"
#include "core/audio/mixer.h"
#include "core/log.h"

namespace pel {

namespace {
// The order is the priority: with both blip.sfx.json and blip.wav present, "blip" loads the
// .sfx.json.
const char* const kExtensions[] = {".sfx.json", ".tune.json", ".wav", ".ogg"};

std::map<std::string, AudioClipPtr>& Cache() {
    static std::map<std::string, AudioClipPtr> c;
    return c;
}

// Sounds named in the data but missing, by asset root and name: each is reported once, where it is first
// named, however many objects name it.
std::set<std::string>& ReportedMissing() {
    static std::set<std::string> s;
    return s;
}
}  // namespace

bool ClipFileExists(const std::string& path) {
    for (const char* ext : kExtensions)
        if (Assets::Get().FileExists(path + ext)) return true;
    return false;
}

AudioClipPtr LoadClipByName(const std::string& path) {
    auto& cache = Cache();
    // The asset root is part of the key, so the same clip name under another root is a separate
    // entry.
    if (auto it = cache.find(Assets::Get().root() + "|" + path); it != cache.end()) return it->second;
    AudioClipPtr clip;
    for (const char* ext : kExtensions)
        if (Assets::Get().FileExists(path + ext)) {
            clip = LoadAudioClip(Assets::Get().FullPath(path + ext));
            break;
        }
    // A name already warned about while parsing is not logged again here.
    if (!clip && !ReportedMissing().count(Assets::Get().root() + "|" + path))
        Log::Error("Sound '" + path + "' not found under " + Assets::Get().root());
    // A null result is cached too, so a missing clip costs one search and logs at most one error
    // per root.
    cache[Assets::Get().root() + "|" + path] = clip;
    return clip;
}

AudioClipPtr AudioClipRef::Load() const { return empty() ? nullptr : LoadClipByName(path); }

bool FieldCodec<AudioClipRef>::Parse(AudioClipRef& out, const DataValue& v, LoadContext& ctx) {
    std::string p;
    bool none;
    if (!ParseAssetName(v, ctx, "sound:", "sound", p, none)) return false;
    // A missing sound plays as silence: the rest of the file is still good.
    if (!none && !ClipFileExists(p) && ReportedMissing().insert(Assets::Get().root() + "|" + p).second)
        ctx.Warning(v.line, "no sound '" + p + "' (looked for .sfx.json, .tune.json, .wav and .ogg); it plays as silence");
    out.path = std::move(p);
    return true;
}

PEL_REGISTER_COMPONENT(SoundSource) {
    type.Field("clip", &SoundSource::clip);
    type.Field("volume", &SoundSource::volume);
    type.Field("pitch", &SoundSource::pitch);
    type.Field("loop", &SoundSource::loop);
    type.Field("playOnAwake", &SoundSource::playOnAwake);
    type.Field("output", &SoundSource::output);
    type.State("isPlaying", [](const SoundSource& s) { return s.isPlaying(); });
}

// Creates the voice on first need and does nothing after that. The output group and the clip field
// are read only here, so changing either once the voice exists does not affect it; use SetClip to
// swap the sound.
void SoundSource::Ensure() {
    if (voice_) return;
    Mixer& m = Mixer::Main();
    MixerGroup* g = m.FindGroup(output.empty() ? "SFX" : output);
    voice_ = m.CreateSource(g);
    voice_->SetVolume(volume);
    voice_->SetPitch(pitch);
    voice_->SetLoop(loop);
    if (!clip.empty()) voice_->SetClip(clip.Load());
}

void SoundSource::OnCreate() { Ensure(); }

void SoundSource::OnEnable() {
    if (playOnAwake) Play();
}

void SoundSource::OnDisable() {
    if (voice_) voice_->Stop();
}

void SoundSource::Play() {
    Ensure();
    // Code may have written the public fields directly since the voice was made, so they are
    // pushed again before each start.
    voice_->SetVolume(volume);
    voice_->SetPitch(pitch);
    voice_->SetLoop(loop);
    voice_->Play();
}
void SoundSource::Stop() {
    if (voice_) voice_->Stop();
}
void SoundSource::Pause() {
    if (voice_) voice_->Pause();
}
void SoundSource::UnPause() {
    if (voice_) voice_->UnPause();
}
bool SoundSource::isPlaying() const { return voice_ && voice_->IsPlaying(); }
void SoundSource::SetVolume(float v) {
    // The field is kept in step so that a later Ensure or Play applies the same value.
    volume = v;
    if (voice_) voice_->SetVolume(v);
}
void SoundSource::SetPitch(float p) {
    pitch = p;
    if (voice_) voice_->SetPitch(p);
}
void SoundSource::SetClip(AudioClipPtr c) {
    // The voice must exist first: otherwise a later Ensure would load the clip field over the one
    // given here.
    Ensure();
    voice_->SetClip(std::move(c));
}
AudioClipPtr SoundSource::currentClip() const { return voice_ ? voice_->clip() : nullptr; }

}  // namespace pel
