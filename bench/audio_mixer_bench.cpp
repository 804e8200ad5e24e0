// Cost of mixing: one iteration renders one second of audio, so "realtime%" is the share of a CPU core
// the mix takes while the game runs (time to render 1 s of audio / 1 s). The game's budget for its 8 effect
// voices and the music is 1 % (BM_MixerEffectsAndMusic).
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>
#include <fstream>
#include <iterator>
#include <optional>
#include <cmath>
#include <numbers>
#include <vector>

#include "core/audio/audio_source.h"
#include "core/audio/mixer.h"
#include "core/audio/song_render.h"
#include "core/audio/synth_tune.h"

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

// What the game asks of the mixer at its busiest: all 8 effect voices sounding, each one cut and started
// again every 100 ms (so start ramps and fading tails are part of the cost), over one music voice.
// Args: device block size in frames.
void BM_MixerEffectsAndMusic(benchmark::State& state) {
    const int block = int(state.range(0));
    Mixer mixer(48000);
    AudioClipPtr effects[2] = {ToneClip(1, 48000), ToneClip(1, 44100)};
    std::vector<std::shared_ptr<AudioSource>> sources;
    for (int i = 0; i < 8; ++i) {
        auto v = mixer.CreateSource(mixer.sfx());
        v->SetClip(effects[i % 2]);
        v->SetPitch(0.9f + 0.05f * float(i));  // effects play with a pitch spread
        sources.push_back(v);
    }
    auto music = mixer.CreateSource(mixer.music());
    music->SetClip(ToneClip(1, 48000));
    music->SetLoop(true);
    music->Play();
    std::vector<float> out(size_t(block) * 2);
    std::chrono::duration<double> spent{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        int sinceRestart = 0, next = 0;
        for (int done = 0; done < 48000; done += block) {
            if ((sinceRestart += block) >= 4800 / 8) {  // one voice every 12.5 ms: each one every 100 ms
                sinceRestart = 0;
                sources[size_t(next)]->Play();
                next = (next + 1) % 8;
            }
            mixer.Render(out.data(), block);
            benchmark::DoNotOptimize(out.data());
        }
        spent += std::chrono::steady_clock::now() - start;
    }
    state.counters["realtime%"] = 100.0 * spent.count() / double(state.iterations());
}
BENCHMARK(BM_MixerEffectsAndMusic)->ArgName("block")->Arg(512)->Arg(128)->Unit(benchmark::kMillisecond);

// Synthesizing a shipped song ahead of time, as the music does on a worker thread: "x_realtime" is how many
// seconds of music one second of rendering makes. Args: index into the shipped songs.
// A shipped song by index, its name in `name`; none (with the reason in `error`) when it cannot be read.
std::optional<SynthTune> ShippedTune(int64_t index, std::string& name, std::string& error) {
    static const char* const kSongs[] = {"first-light", "turning-gears", "bright-circuit", "homecoming"};
    name = kSongs[index];
    std::ifstream in(std::string(PELLIMOR_SOURCE_ASSETS) + "/music/" + name + ".tune.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseSynthTune(text, name, &error);
}

void BM_RenderShippedSong(benchmark::State& state) {
    std::string name, error;
    std::optional<SynthTune> tune = ShippedTune(state.range(0), name, error);
    if (!tune) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(RenderSynthTune(*tune, name));
    state.SetLabel(name);
    state.counters["x_realtime"] = benchmark::Counter(tune->LengthSeconds() * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderShippedSong)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A shipped song streamed through the mixer as the game plays it: per iteration ten seconds of music in
// device-sized blocks, its pieces drawn by the song's worker. "held_KiB" is the most sample memory the
// stream held at once, "whole_KiB" what the song drawn whole takes; "realtime%" the share of a core the
// mix and the drawing take together (process CPU time per second of music).
void BM_StreamShippedSong(benchmark::State& state) {
    std::string name, error;
    std::optional<SynthTune> tune = ShippedTune(state.range(0), name, error);
    if (!tune) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto song = Song::FromTune(name, *tune);
    song->Request();
    for (int i = 0; i < 2000 && !song->clip(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const AudioClipPtr clip = song->clip();
    if (!clip || !clip->stream()) {
        state.SkipWithError("the song did not stream");
        return;
    }
    Mixer mixer(48000);
    auto voice = mixer.CreateSource(mixer.music());
    voice->SetClip(clip);
    voice->Play();
    constexpr int kBlock = 512, kSeconds = 10;
    std::vector<float> out(size_t(kBlock) * 2);
    size_t mostPieces = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuSeconds();
        for (int done = 0; done < kSeconds * 48000; done += kBlock) {
            if (!voice->IsPlaying()) voice->Play();  // at its end the song starts again
            // As a device would: the next block is due only once the worker had its time.
            const int64_t piece = (int64_t(voice->time() * 48000) + kBlock + 2) / Song::kPieceFrames;
            for (int wait = 0; wait < 1000 && !clip->stream()->Has(piece) && piece * Song::kPieceFrames < clip->frames(); ++wait)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            mixer.Render(out.data(), kBlock);
            mostPieces = std::max(mostPieces, clip->stream()->PieceCount());
        }
        cpu += ProcessCpuSeconds() - before;
    }
    state.SetLabel(name);
    state.counters["held_KiB"] = double(mostPieces * Song::kPieceFrames * sizeof(float)) / 1024.0;
    state.counters["whole_KiB"] = double(size_t(clip->frames()) * sizeof(float)) / 1024.0;
    state.counters["realtime%"] = 100.0 * cpu / (double(state.iterations()) * kSeconds);
}
BENCHMARK(BM_StreamShippedSong)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace pel
