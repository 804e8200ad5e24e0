// The water below the level: the rippling grid that shows the reflection, the reflection camera that
// follows the main one, and the swell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/render/material.h"
#include "core/render/mesh.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "environment/fx_test_world.h"
#include "environment/grid_generator.h"
#include "environment/reflection.h"

namespace pel {
namespace {

// Checks the water mesh and the reflection camera that hang under one main camera at y 0.5, using
// a small scene built afresh for each test. The tests change only inputs, such as the main
// camera's zoom or a call to Swell, then step the world and read back vertices, texture
// coordinates and camera positions. The water line ties these together: it lies at
// reflectionHeight plus the main camera's y, here -6.5 + 0.5 = -6, and both the mesh's first row
// and the reflection camera's lower edge have to sit on it. Nothing is updated until the world is
// stepped, so a step comes before the checks.
class WaterTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* mainObj = fx.Object("Main Camera", {0, 0.5f, -10});
        mainObj->SetTag("MainCamera");
        main = mainObj->AddComponent<Camera>();
        main->orthographicSize = 11.25f;
        GameObject* reflObj = fx.Object("Reflection Camera", {0, 0.5f, -10}, mainObj);
        reflection = reflObj->AddComponent<Camera>();
        reflection->orthographicSize = 11.25f;
        reflection->renderTarget = "reflection";

        // The water is created inactive and switched on last, so both of its components first
        // become active with their settings and camera references in place.
        GameObject* water = fx.Inactive("Water", {0, 0, 0}, mainObj);
        renderer = water->AddComponent<MeshRenderer>();
        renderer->material = "Water";
        grid = water->AddComponent<GridGenerator>();
        grid->xSize = 20;
        grid->yDensityPerUnit = 2;
        grid->zPos = -5;
        grid->reflectionHeight = -6.5f;
        grid->reflectionMeshThickness = 5;
        grid->frequency1 = 2;
        grid->frequency2 = 3;
        grid->amp = 0.01f;
        grid->amp2Multiplier = 0.5f;
        grid->verticalPhaseMultiplier = 2;
        grid->horizontalPhaseMultiplier = 0.3f;
        grid->distanceFactor = 0.5f;
        grid->distanceFactorFloor = 0.2f;
        grid->cam = reflection;
        grid->camMain = mainObj;
        grid->swellDuration = 0.5f;
        grid->swellStartHeight = 1;
        grid->swellRepeats = 2;
        grid->swellHeightMultiplier = 0.5f;
        refl = water->AddComponent<Reflection>();
        refl->cam = reflection;
        refl->camMain = main;
        water->SetActive(true);
    }

    test::FxWorld fx;
    Camera* main = nullptr;
    Camera* reflection = nullptr;
    MeshRenderer* renderer = nullptr;
    GridGenerator* grid = nullptr;
    Reflection* refl = nullptr;
};

TEST_F(WaterTest, TheGridFillsTheViewBelowTheWaterLineAndShowsTheStripAboveItMirrored) {
    fx.Step(2);
    const Mesh& m = renderer->mesh();
    ASSERT_EQ(grid->ySize, 10);
    // 20 columns of cells need 21 vertices across. Down, a thickness of 5 at 2 cells per unit
    // gives 10 rows of cells and 11 of vertices, so 231 in all.
    ASSERT_EQ(m.vertices().size(), size_t(21 * 11));
    EXPECT_EQ(m.triangleCount(), 20 * 10 * 2);
    // The reflection camera's lower view edge sits on the water line (y -6 with the camera at 0.5).
    EXPECT_NEAR(reflection->position().y - reflection->orthographicSize, -6.f, 1e-4f);
    // Stretched across the view and flipped: the mesh's first row is the water line, its last row the
    // bottom of the water.
    const float width = 2 * main->orthographicSize * main->aspect();
    const Transform& xf = renderer->gameObject()->transform();
    const Vec3 first = xf.TransformPoint(grid->vertexOriginalPositions.front());
    const Vec3 last = xf.TransformPoint(grid->vertexOriginalPositions.back());
    EXPECT_NEAR(first.y, -6.f, 1e-4f);
    // The line at -6 less the thickness of 5. The main camera's view ends at 0.5 - 11.25 = -10.75,
    // so the mesh reaches just past the bottom of the screen.
    EXPECT_NEAR(last.y, -11.f, 1e-4f);
    EXPECT_NEAR(first.x, -width / 2, 1e-3f);
    EXPECT_NEAR(last.x, width / 2, 1e-3f);
    EXPECT_EQ(renderer->gameObject()->position().z, -5);
    // The texture shows the lowest part of the reflection (v 0 at the line), as deep as the water is thick.
    EXPECT_FLOAT_EQ(m.uv().front().y, 0);
    // The full view is 2 * 11.25 = 22.5 units high and the water takes 5 of them, so v ends at 5 /
    // 22.5, about 0.222.
    EXPECT_NEAR(m.uv().back().y, 5 / 11.25f * 0.5f, 1e-5f);
}

TEST_F(WaterTest, RipplesMoveTheInnerColumnsAndNeverTheEdgeColumns) {
    fx.Step();
    float innerMoved = 0;
    for (int f = 0; f < 60; ++f) {
        fx.Step();
        const auto& v = renderer->mesh().vertices();
        for (size_t k = 0; k < v.size(); ++k) {
            const Vec3 rest = grid->vertexOriginalPositions[k];
            // In the mesh's own space the width runs from -0.5 to 0.5 whatever the zoom, so 0.49
            // picks out just the two outermost columns, which have to keep the water joined to the
            // sides of the view.
            if (rest.x < -0.49f || rest.x > 0.49f) {
                ASSERT_EQ(v[k], rest) << "an edge vertex moved on frame " << f;
            } else {
                innerMoved = std::max(innerMoved, std::fabs(v[k].x - rest.x));
                // Ripples push vertices sideways only. A change in y would bend the water line
                // away from the reflection camera's lower edge.
                EXPECT_EQ(v[k].y, rest.y);
            }
        }
    }
    EXPECT_GT(innerMoved, 0.001f);
    // Deeper rows ripple more: the amplitude grows with depth.
    auto spread = [&](size_t row) {
        // Takes the largest sideways shift over 30 further frames, because a ripple swings back
        // through zero and a single frame could catch a row at rest. Every call moves the world
        // on, so two rows are measured over different stretches of time.
        float most = 0;
        for (int f = 0; f < 30; ++f) {
            fx.Step();
            for (size_t j = 1; j < 20; ++j) {
                const size_t k = row * 21 + j;
                most = std::max(most, std::fabs(renderer->mesh().vertices()[k].x - grid->vertexOriginalPositions[k].x));
            }
        }
        return most;
    };
    EXPECT_GT(spread(10), 2 * spread(0));
}

TEST_F(WaterTest, AZoomRebuildsTheWaterInTheSameFrameAndTheReflectionCameraFollows) {
    fx.Step(3);
    // Builds made while the scene came up are already in the count, so the checks compare with
    // this value and not with a fixed number.
    const uint64_t builds = grid->buildCount();
    fx.Step(5);
    EXPECT_EQ(grid->buildCount(), builds) << "nothing changed, nothing rebuilt";
    main->orthographicSize = 13.5f;
    fx.Step();
    EXPECT_GT(grid->buildCount(), builds);
    // The reflection's target holds the main camera's view; the camera draws its lowest strip.
    EXPECT_NEAR(reflection->orthographicSize / reflection->viewport.height, 13.5f, 1e-3f);
    EXPECT_NEAR(2 * reflection->orthographicSize, 5.f, 1e-3f) << "the strip is as deep as the water";
    EXPECT_NEAR(reflection->position().y - reflection->orthographicSize, -6.f, 1e-4f);
    // At the new zoom the view is 27 units high and the water still 5 deep, so v now ends at 5 /
    // 27, about 0.185.
    EXPECT_NEAR(renderer->mesh().uv().back().y, 5 / 13.5f * 0.5f, 1e-5f);
    EXPECT_NEAR(renderer->gameObject()->transform().lossyScale().x, 2 * 13.5f * main->aspect(), 1e-3f);
}

TEST_F(WaterTest, ASwellRisesByItsHeightThenHalfThenAQuarterFallingBackAfterEachRise) {
    fx.Step(2);
    const float base = grid->reflectionHeight;
    grid->Swell();
    EXPECT_TRUE(grid->isSwellPlaying);
    // Three rises of 0.5 s up and 0.5 s down each.
    std::vector<float> peaks, troughs;
    for (int rise = 0; rise < 3; ++rise) {
        // Heights here are negative, about -6.5 at rest, so starting the maximum at 0 would hide
        // every rise.
        float peak = -1e9f;
        // Each rise gets a window of one second, up and down. The small tolerance in the loop
        // keeps rounding in the summed frame times from adding a frame and shifting the later
        // windows.
        const double end = Time::time() + 1.0;
        while (Time::time() < end - 1e-6) {
            fx.Step();
            peak = std::max(peak, grid->reflectionHeight);
            // The reflection camera keeps its lower edge on the moving line.
            ASSERT_NEAR(reflection->position().y - reflection->orthographicSize, grid->reflectionHeight + 0.5f, 1e-3f);
        }
        peaks.push_back(peak - base);
        troughs.push_back(grid->reflectionHeight - base);
    }
    ASSERT_EQ(peaks.size(), 3u);
    // The heights are 1, 1 * 0.5 and 0.5 * 0.5: the first rise plus two repeats. They are sampled
    // once per frame and the top may fall between two frames, hence the tolerance.
    EXPECT_NEAR(peaks[0], 1.f, 0.02f);
    EXPECT_NEAR(peaks[1], 0.5f, 0.02f);
    EXPECT_NEAR(peaks[2], 0.25f, 0.02f);
    for (float t : troughs) EXPECT_NEAR(t, 0.f, 0.05f);
    fx.Step(3);
    EXPECT_FALSE(grid->isSwellPlaying);
    // Once the swell has ended the height has to be back at its start value, not merely near it,
    // or repeated swells would let the water line drift.
    EXPECT_FLOAT_EQ(grid->reflectionHeight, base);
}

TEST_F(WaterTest, TheWaterOptionSwitchesTheReflectionOffAndOn) {
    fx.Step();
    // The reference is taken once and read after both calls, so each call has to write to this
    // same material instance for the checks to see it.
    Material& m = renderer->materialInstance();
    refl->SimplifyVisuals();
    EXPECT_EQ(m.GetFloat(Reflection::cutoutName), 2);
    EXPECT_EQ(m.GetFloat(Reflection::blendName), 1);
    refl->DefaultVisuals();
    EXPECT_FLOAT_EQ(m.GetFloat(Reflection::cutoutName), 0.2f);
    EXPECT_FLOAT_EQ(m.GetFloat(Reflection::blendName), 0.5f);
}

}  // namespace
}  // namespace pel
