// A headless run skips the picture-only work of frames nobody sees (the water's ripples, the shimmer over
// it), and the frame before a picture does it again in full: that frame then holds exactly what running
// it every frame would have left.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app/game_session.h"
#include "core/application.h"
#include "core/engine.h"
#include "core/render/mesh.h"
#include "core/scene_draw/mesh_renderer.h"
#include "environment/grid_generator.h"
#include "environment/refraction_quad.h"
#include "support/game_globals.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

struct Picture {
    std::vector<Vec3> water;  // the ripples
    std::vector<Vec2> shimmer;  // the refraction's wobbling texture coordinates
    std::vector<Vec3> waterAtRest;
};

// Plays the shipped test level headless for `frames` frames; `drawn(i)` says whether frame i is seen.
template <class Drawn>
Picture Play(int frames, Drawn drawn) {
    TempDir data("pellimor-headless-visuals");
    AppOptions options;
    options.headless = true;
    options.level = "levels/test-level";
    options.assetsDir = PELLIMOR_SOURCE_ASSETS;
    options.dataDir = data.path().string();
    GameSession session(options);
    std::string error;
    EXPECT_TRUE(session.Start(error)) << error;
    for (int i = 0; i < frames; ++i) {
        Application::framesAreDrawn = drawn(i);
        session.StepFrame(options.dt);
    }
    Picture p;
    if (auto* g = Engine::Get().FindObjectOfType<GridGenerator>()) {
        p.water = g->GetComponent<MeshRenderer>()->mesh().vertices();
        p.waterAtRest = g->vertexOriginalPositions;
    }
    if (auto* r = Engine::Get().FindObjectOfType<RefractionQuad>(); r && r->mesh)
        p.shimmer = r->mesh->mesh().uv();
    return p;
}

TEST(HeadlessVisuals, TheFrameBeforeAPictureHoldsWhatEveryFrameWouldHaveLeft) {
    ScopedGameGlobals globals;
    constexpr int kFrames = 90;
    const Picture every = Play(kFrames, [](int) { return true; });
    const Picture last = Play(kFrames, [](int i) { return i == kFrames - 1; });
    const Picture none = Play(kFrames, [](int) { return false; });
    ASSERT_FALSE(every.water.empty()) << "the test level has water";
    ASSERT_FALSE(every.shimmer.empty()) << "and a shimmer over it";
    EXPECT_EQ(last.water, every.water);
    EXPECT_EQ(last.shimmer, every.shimmer);
    // Unseen frames did not ripple the water at all: the work was skipped, not merely redone.
    EXPECT_EQ(none.water, none.waterAtRest);
    EXPECT_NE(every.water, every.waterAtRest);
}

}  // namespace
}  // namespace pel::test
