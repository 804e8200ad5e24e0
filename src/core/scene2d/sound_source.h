#pragma once
// A sound voice on a scene object: one clip, its volume and pitch, looping or not, routed to the
// effects or the music group. Clips are named by path under assets without the extension
// ("sounds/blip"): a synthesized effect (.sfx.json), a tune (.tune.json), a .wav or an .ogg file.
#include <memory>
#include <string>

#include "core/audio/audio_clip.h"
#include "core/audio/audio_source.h"
#include "core/object.h"
#include "core/registry.h"

namespace pel {

struct AudioClipRef {
    std::string path;
    bool empty() const { return path.empty(); }
    // Loads (once; clips are cached by path) the clip; null with an error logged when missing.
    AudioClipPtr Load() const;
    bool operator==(const AudioClipRef&) const = default;
};

template <>
struct FieldCodec<AudioClipRef> {
    static bool Parse(AudioClipRef& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const AudioClipRef& c) { return c.empty() ? Json(nullptr) : Json(c.path); }
};

// Finds the file for a clip name and decodes it, caching the result.
AudioClipPtr LoadClipByName(const std::string& path);
bool ClipFileExists(const std::string& path);

class SoundSource : public Component {
public:
    AudioClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    std::string output = "SFX";  // "SFX", "Music" or "Master"

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    bool isPlaying() const;
    void SetVolume(float v);
    void SetPitch(float p);
    void SetClip(AudioClipPtr c);
    AudioClipPtr currentClip() const;
    AudioSource* voice() { return voice_.get(); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Ensure();
    std::shared_ptr<AudioSource> voice_;
};

}  // namespace pel
