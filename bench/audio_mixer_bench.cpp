// Cost of mixing: one iteration renders one second of audio, so "realtime%" is the share of a CPU core
// the mix takes while the game runs (time to render 1 s of audio / 1 s).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/audio/audio_source.h"
#include "core/audio/mixer.h"

namespace pel {
namespace {

AudioClipPtr ToneClip(int channels, int rate) {
    std::vector<float> s(size_t(rate) * channels);  // one second
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * float(std::sin(2.0 * std::numbers::pi * 330.0 * double(i / channels) / rate));
    return AudioClip::Create("tone", rate, channels, std::move(s));
}

// Args: voices, clip channels, device block size in frames.
void BM_MixerRenderOneSecond(benchmark::State& state) {
    const int voices = int(state.range(0));
    const int block = int(state.range(2));
    Mixer mixer(48000);
    // A mix of clip rates, like shipped WAVs at 44.1 kHz next to synthesized sounds at 48 kHz.
    AudioClipPtr clips[2] = {ToneClip(int(state.range(1)), 48000), ToneClip(int(state.range(1)), 44100)};
    std::vector<std::shared_ptr<AudioSource>> sources;
    for (int i = 0; i < voices; ++i) {
        auto v = mixer.CreateSource(i % 4 == 0 ? mixer.music() : mixer.sfx());
        v->SetClip(clips[i % 2]);
        v->SetLoop(true);
        v->SetPitch(0.5f + 1.5f * float(i) / float(voices));  // 0.5 .. 2: every voice resamples differently
        v->SetVolume(0.5f);
        v->Play();
        sources.push_back(v);
    }
    mixer.SetFloat("SFXVolume", -6.0f);
    std::vector<float> out(size_t(block) * 2);
    std::chrono::duration<double> spent{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int done = 0; done < 48000; done += block) {
            mixer.Render(out.data(), block);
            benchmark::DoNotOptimize(out.data());
        }
        spent += std::chrono::steady_clock::now() - start;
    }
    state.counters["realtime%"] = 100.0 * spent.count() / double(state.iterations());
}
BENCHMARK(BM_MixerRenderOneSecond)
    ->ArgNames({"voices", "channels", "block"})
    ->Args({32, 1, 512})
    ->Args({32, 2, 512})
    ->Args({32, 1, 128})
    ->Args({8, 1, 512})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pel
