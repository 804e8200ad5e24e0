// A shipped song streamed through the mixer as the game plays it: per iteration ten seconds of music in
// device-sized blocks, its pieces drawn by the song's worker. "held_KiB" is the most sample memory the
// stream held at once, "whole_KiB" what the song drawn whole takes; "realtime%" the share of a core the
// mix and the drawing take together (process CPU time per second of music).
//
//   build/rel/pellimor_bench --benchmark_filter=StreamShippedSong
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "core/audio/audio_source.h"
#include "core/audio/mixer.h"
#include "core/audio/song_render.h"
#include "core/audio/synth_tune.h"

namespace pel {
namespace {

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_StreamShippedSong(benchmark::State& state) {
    static const char* const kSongs[] = {"first-light", "turning-gears", "bright-circuit", "homecoming"};
    const std::string name = kSongs[state.range(0)];
    std::ifstream in(std::string(PELLIMOR_SOURCE_ASSETS) + "/music/" + name + ".tune.json");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    std::optional<SynthTune> tune = ParseSynthTune(text, name, &error);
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
