#include <benchmark/benchmark.h>

#include <vector>

#include "core/tween/tween_manager.h"

namespace pel {
namespace {

// A busy frame: many position tweens and shakes running at once, as when a row of blocks is pushed.
void BM_TweenAdvance(benchmark::State& state) {
    const int count = int(state.range(0));
    TweenManager m;
    std::vector<Vec3> values(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Vec3* v = &values[size_t(i)];
        if (i % 4 == 0) {
            m.Shake([v] { return *v; }, [v](const Vec3& n) { *v = n; }, 1, Vec3{0.2f, 0.2f, 0}, 10).SetLoops(-1);
        } else {
            m.To([v] { return *v; }, [v](const Vec3& n) { *v = n; }, Vec3{1, 2, 0}, 1).SetLoops(-1, LoopType::Yoyo);
        }
    }
    for (auto _ : state) {
        m.Advance(1.0f / 60.0f);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_TweenAdvance)->Arg(100)->Arg(1000);

// Starting a short tween every frame and letting it finish, as the route indicators do.
void BM_TweenChurn(benchmark::State& state) {
    TweenManager m;
    float v = 0;
    for (auto _ : state) {
        m.To([&v] { return v; }, [&v](const float& n) { v = n; }, 1, 0.1f).SetEase(Ease::Linear);
        m.Advance(1.0f / 60.0f);
    }
    benchmark::DoNotOptimize(v);
}
BENCHMARK(BM_TweenChurn);

}  // namespace
}  // namespace pel
