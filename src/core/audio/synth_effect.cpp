/*
 * Turns a JSON description of an effect into a list of voices, and those voices into one mono
 * clip. Parsing reads the top-level voice members first and copies them into each part before the
 * part's own members are applied. Both halves measure length with VoiceEndFrame, so a parsed
 * effect, left unchanged, has frames to render.
 */
#include "core/audio/synth_effect.h"

#include <algorithm>

#include "core/audio/synth_desc.h"

namespace pel {

using nlohmann::json;

std::optional<SynthEffect> ParseSynthEffect(std::string_view text, std::string_view source, std::string* error) {
    synth::DescReader r(source, error);
    std::optional<json> doc = r.Parse(text);
    if (!doc) return std::nullopt;
    if (!r.Object(*doc, "")) return std::nullopt;

    SynthEffect fx;
    if (auto it = doc->find("sampleRate"); it != doc->end() && !r.Int(*it, "sampleRate", 8000, 192000, &fx.sampleRate))
        return std::nullopt;
    SynthVoice defaults;
    if (!r.Voice(*doc, "", defaults, {"sampleRate", "parts"})) return std::nullopt;

    auto parts = doc->find("parts");
    if (parts == doc->end()) {
        fx.parts.push_back(defaults);
    } else {
        if (!parts->is_array() || parts->empty()) {
            r.Fail("parts", "expected a list of one or more voices [ { ... } ]");
            return std::nullopt;
        }
        for (size_t i = 0; i < parts->size(); ++i) {
            // A fresh copy of the defaults keeps one part's members from leaking into the next.
            SynthVoice v = defaults;
            if (!r.Voice((*parts)[i], synth::Index("parts", i), v, {})) return std::nullopt;
            fx.parts.push_back(v);
        }
    }
    size_t longest = 0;
    for (const SynthVoice& v : fx.parts) longest = std::max(longest, VoiceEndFrame(v, fx.sampleRate));
    if (longest == 0) {
        r.Fail("", "the effect has no length (every part has duration 0)");
        return std::nullopt;
    }
    return fx;
}

AudioClipPtr RenderSynthEffect(const SynthEffect& effect, std::string clipName) {
    size_t frames = 0;
    for (const SynthVoice& v : effect.parts) frames = std::max(frames, VoiceEndFrame(v, effect.sampleRate));
    if (frames == 0) return nullptr;
    std::vector<float> samples(frames, 0.0f);
    for (const SynthVoice& v : effect.parts) MixVoice(v, effect.sampleRate, samples);
    // Clamping waits until all parts are summed: 0.8 + 0.8 - 0.7 gives 0.9, while clamping after
    // each part would give 0.3.
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return AudioClip::Create(std::move(clipName), effect.sampleRate, 1, std::move(samples));
}

}  // namespace pel
