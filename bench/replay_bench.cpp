// What recording a session costs a frame: the writer's work on a window frame (its frame time differs
// from the last one, as it does on a real display, and a key goes down now and then), with the bytes the
// file grows by per frame; and what reading and playing a ten-minute recording costs.
#include <benchmark/benchmark.h>

#include <string>

#include "core/input/replay_file.h"

namespace {

pel::ReplayHeader Header() {
    pel::ReplayHeader h;
    h.version = "bench";
    h.level = "levels/03-lift";
    return h;
}

pel::ReplayFrame WindowFrame(int64_t i) {
    pel::ReplayFrame f;
    f.dt = 1.f / 60.f + float(i % 7) * 1e-5f;
    f.screen = {1280, 720};
    const bool walking = (i / 90) % 2 == 0;
    f.actions[0][size_t(pel::Action::Horizontal)] = walking ? 1.f : 0.f;
    f.keys[size_t(pel::Key::Right)] = walking;
    f.pointer = pel::Vec2(float(i % 640), 200.f);
    return f;
}

void BM_ReplayRecordWindowFrame(benchmark::State& state) {
    pel::ReplayWriter writer(Header());
    int64_t i = 0;
    for (auto _ : state) writer.AddFrame(WindowFrame(i++));
    state.counters["bytes_per_frame"] = double(writer.Text().size()) / double(writer.frames());
}
BENCHMARK(BM_ReplayRecordWindowFrame);

// Ten minutes at 60 frames a second.
void BM_ReplayReadAndPlayTenMinutes(benchmark::State& state) {
    pel::ReplayWriter writer(Header());
    constexpr int64_t kFrames = 36000;
    for (int64_t i = 0; i < kFrames; ++i) writer.AddFrame(WindowFrame(i));
    const std::string text = writer.Text();
    for (auto _ : state) {
        pel::Replay r;
        pel::ReplayError e;
        if (!pel::Replay::Parse(text, "bench.replay", r, e)) state.SkipWithError(e.ToString().c_str());
        for (int64_t f = 0; f < r.frames(); ++f) benchmark::DoNotOptimize(r.FrameAt(f).dt);
    }
    state.counters["file_bytes"] = double(text.size());
}
BENCHMARK(BM_ReplayReadAndPlayTenMinutes)->Unit(benchmark::kMillisecond);

}  // namespace
