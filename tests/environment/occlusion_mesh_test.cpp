// Light and rain with sharp slanted shadows: the caster set read from the grid map, and the strip mesh
// the generator builds from it, judged by which points of the level it covers (lit) and which it leaves
// out (in shadow), worked out by hand from the slant.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/render/mesh.h"
#include "core/scene2d/camera.h"
#include "core/scene_draw/mesh_renderer.h"
#include "environment/fx_test_world.h"
#include "environment/occlusion_mesh_generator.h"
#include "environment/shadow_casters.h"
#include "environment/spawn_particles_on_shadow_mesh.h"
#include "core/scene2d/particle_emitter.h"
#include "grid/map.h"

namespace pel {
namespace {

struct Cell {
    int x, y;
};

// Cells from (x0, y) to (x1, y) in steps of a cell.
std::vector<Cell> Row(int x0, int x1, int y) {
    std::vector<Cell> out;
    for (int x = x0; x <= x1; x += 2) out.push_back({x, y});
    return out;
}
std::vector<Cell> Column(int x, int y0, int y1) {
    std::vector<Cell> out;
    for (int y = y0; y <= y1; y += 2) out.push_back({x, y});
    return out;
}
std::vector<Cell> Join(std::vector<std::vector<Cell>> parts) {
    std::vector<Cell> out;
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class OcclusionMeshTest : public ::testing::Test {
protected:
    void SetUp() override {
        ShadowCasters::SetLevelAsWide(false);
        GameObject* grid = fx.Object("Grid");
        map = grid->AddComponent<Map>();
        map->waterW = -2;  // no water row
        cells = fx.Object("Cells");

        GameObject* camObj = fx.Object("Main Camera", {0, 0.5f, -10});
        camObj->SetTag("MainCamera");
        camera = camObj->AddComponent<Camera>();
        camera->orthographicSize = 11.25f;

        GameObject* weather = fx.Object("Weather");
        casters = weather->AddComponent<ShadowCasters>();
        GameObject* rain = fx.Inactive("Rain", {0, 0, -1}, weather);
        renderer = rain->AddComponent<MeshRenderer>();
        gen = rain->AddComponent<OcclusionMeshGenerator>();
        gen->rayAngle = 20;
        gen->swayAmount = 0;
        rain->SetActive(true);
    }

    MapElementRef Solid(Cell c, bool ignoreShadows = false) {
        return map->AddMapElement(cells, Vec2i{c.x, c.y}, ObstacleType::Solid, EffectType::None, ignoreShadows);
    }
    void Build(const std::vector<Cell>& set) {
        for (Cell c : set) Solid(c);
        fx.Step();
    }

    // Whether a world point lies inside a triangle of the drawn mesh.
    bool Lit(Vec2 p) const {
        const Mesh& m = renderer->mesh();
        const auto& v = m.vertices();
        const auto& t = m.triangles();
        const Vec3 at = renderer->gameObject()->position();
        for (size_t i = 0; i + 2 < t.size(); i += 3) {
            const Vec2 a = v[size_t(t[i])].xy() + at.xy(), b = v[size_t(t[i + 1])].xy() + at.xy(),
                       c = v[size_t(t[i + 2])].xy() + at.xy();
            auto cross = [](Vec2 o, Vec2 u, Vec2 w) { return (u.x - o.x) * (w.y - o.y) - (u.y - o.y) * (w.x - o.x); };
            const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
            const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
        return false;
    }

    test::FxWorld fx;
    Map* map = nullptr;
    GameObject* cells = nullptr;
    Camera* camera = nullptr;
    ShadowCasters* casters = nullptr;
    MeshRenderer* renderer = nullptr;
    OcclusionMeshGenerator* gen = nullptr;
};

// The slant is 20.05 degrees (20 after rounding to x.x5): rays climb 1 up for tan(20.05) = 0.365 across,
// so light falling down-left moves 0.365 left per unit it drops.
struct GeometryCase {
    const char* name;
    std::vector<Cell> cells;
    float angle;
    std::vector<Vec2> lit, dark;
};

TEST_F(OcclusionMeshTest, ShadowsOfSmallCellSetsFallWhereTheSlantPutsThem) {
    const std::vector<Cell> floor = Row(-30, 30, -8);
    const std::vector<GeometryCase> cases = {
        // A wall from the floor up to y 5: its shadow leans left from its top-left corner (-1, 5) and meets
        // the floor (y -7) at x -5.38.
        {"wall", Join({floor, Column(0, -6, 4)}), 20,
         {{-8, -6}, {-6, -6.5f}, {3, 0}, {6, -6}, {-3, 4}, {0, 8}},
         {{-2, -6}, {-1.3f, 0}, {-4.5f, -6.5f}, {-1.5f, 3}}},
        // A roof at y 3..5 with a one-cell hole over x -1..1: only a slanted shaft gets through, from the
        // hole's lower-left corner (-1, 3) and upper-right corner (1, 5) down to the floor at x -4.65..-3.38.
        {"gap", Join({floor, Row(-30, -2, 4), Row(2, 30, 4)}), 20,
         {{-4, -6.5f}, {-2.2f, -2}, {0, 4}, {5, 8}, {-10, 8}},
         {{-6, -6}, {-2, -6}, {0, -2}, {3, 0}, {-10, -3}}},
        // One floating block at (0, 0): its shadow runs between the rays through its top-left corner
        // (-1, 1) and its bottom-right corner (1, -1), reaching the floor at x -3.92..-1.19.
        {"floating block", Join({floor, {{0, 0}}}), 20,
         {{-5, -6.5f}, {0, -6.5f}, {0, 3}, {2, -3}},
         {{-2.5f, -6.5f}, {0, -2}, {-1.5f, -4}}},
        // Two blocks touching at a corner, (0, 2) above-right of (-2, 0), under 45 degrees, where the ray from
        // the upper block's top-left corner would run exactly through the lower block's top-left corner.
        // The slant is moved to 45.3 so that it grazes just past it; shadows stay whole.
        {"corner graze", Join({floor, {{0, 2}, {-2, 0}}}), 45,
         {{-7, -2}, {0, -2}, {0.5f, 0}, {-12, -6.5f}, {1, -6.5f}},
         {{-4, -2}, {-0.5f, 0.5f}, {-7, -5}, {-6, -4}}},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        map->ClearMap();
        gen->rayAngle = c.angle;
        Build(c.cells);
        ASSERT_GT(renderer->mesh().triangleCount(), 0);
        for (Vec2 p : c.lit) EXPECT_TRUE(Lit(p)) << "lit point (" << p.x << ", " << p.y << ")";
        for (Vec2 p : c.dark) EXPECT_FALSE(Lit(p)) << "shadowed point (" << p.x << ", " << p.y << ")";
        // Light never lands inside a solid cell.
        for (Cell cell : c.cells) {
            if (std::abs(cell.x) < 20) EXPECT_FALSE(Lit(Vec2(float(cell.x), float(cell.y)))) << cell.x << ", " << cell.y;
        }
    }
}

TEST_F(OcclusionMeshTest, TheSlantIsRoundedAndMovedOffAnglesThatRunThroughCorners) {
    const std::vector<std::pair<float, float>> cases = {
        {20, 20.05f}, {20.04f, 20.05f}, {45, 45.3f}, {-45, -44.7f}, {26.6f, 26.9f}, {0, 0.3f}, {-0.02f, 0.3f}, {33.33f, 33.35f},
    };
    for (auto [in, out] : cases) EXPECT_NEAR(OcclusionMeshGenerator::QuantiseAngle(in), out, 1e-4f) << in;
}

TEST_F(OcclusionMeshTest, AStepGoesToTheNearestCellBorderAlongTheRay) {
    const float s = std::sin(0.35f), c = std::cos(0.35f);
    const Vec2 up{s, c};
    // From a corner the next crossing is the next horizontal border (y 3 to 5), 0.73 across.
    Vec2 p = OcclusionMeshGenerator::Step({-1, 3}, up);
    EXPECT_NEAR(p.x, -1 + 2 * s / c, 1e-5f);
    EXPECT_NEAR(p.y, 5, 1e-5f);
    // Close to a vertical border, that one comes first.
    p = OcclusionMeshGenerator::Step({0.9f, 3}, up);
    EXPECT_NEAR(p.x, 1, 1e-5f);
    EXPECT_NEAR(p.y, 3 + 0.1f * c / s, 1e-4f);
    // Straight down crosses whole cells; no direction stays put.
    p = OcclusionMeshGenerator::Step({0, -1}, {0, -1});
    EXPECT_EQ(p, Vec2(0, -3));
    EXPECT_EQ(OcclusionMeshGenerator::Step({0.5f, 0.5f}, {0, 0}), Vec2(0.5f, 0.5f));
}

TEST_F(OcclusionMeshTest, CellsThatLetRaysThroughAndCellsOutsideTheScanCastNothing) {
    Solid({0, 0});
    Solid({4, 0}, true);   // ignores shadow rays
    Solid({34, 0});        // beyond the half width of 33
    Solid({0, 14});        // above the scanned rows
    fx.Step();
    ASSERT_EQ(casters->GetShadowCasters().size(), 1u);
    EXPECT_EQ(casters->GetShadowCasters()[0], Vec2i(0, 0));
    EXPECT_TRUE(casters->ShadowCasterAt({0.9f, -0.9f}));
    EXPECT_FALSE(casters->ShadowCasterAt({4, 0}));
    ShadowCasters::SetLevelAsWide(true);
    fx.Step();
    EXPECT_TRUE(casters->ShadowCasterAt({34, 0})) << "a wide level scans further out";
    ShadowCasters::SetLevelAsWide(false);
}

TEST_F(OcclusionMeshTest, AMovedBlockMovesItsShadowInTheNextFrameAndAStillFrameRebuildsNothing) {
    for (Cell c : Row(-30, 30, -8)) Solid(c);
    MapElementRef block = Solid({0, 0});
    fx.Step();
    const Vec2 underOld{-2.5f, -6.5f}, underNew{5.5f, -6.5f};
    EXPECT_FALSE(Lit(underOld));
    EXPECT_TRUE(Lit(underNew));

    const uint64_t builds = gen->rebuildCount(), scans = casters->scanCount();
    fx.Step(30);
    EXPECT_EQ(gen->rebuildCount(), builds) << "nothing moved, so nothing is rebuilt";
    EXPECT_EQ(casters->scanCount(), scans);

    map->SetMapElementPos(block, Vec2i{8, 0});
    fx.Step();
    EXPECT_TRUE(Lit(underOld));
    EXPECT_FALSE(Lit(underNew));
    EXPECT_EQ(gen->rebuildCount(), builds + 1);
}

TEST_F(OcclusionMeshTest, TheSwayChangesTheSlantAndTheMeshFollowsOnlyAtEachTenthOfADegree) {
    for (Cell c : Row(-30, 30, -8)) Solid(c);
    Solid({0, 0});
    gen->swayAmount = 15;
    gen->swaySpeed = 0.1f;
    fx.Step();
    const float first = gen->currentRayAngle;
    const uint64_t builds = gen->rebuildCount();
    fx.StepSeconds(2);
    EXPECT_GT(gen->currentRayAngle, first + 1) << "the slant sways";
    const uint64_t swayed = gen->rebuildCount() - builds;
    EXPECT_GT(swayed, 0u);
    EXPECT_LT(swayed, 120u) << "fewer rebuilds than frames: only whole tenths of a degree rebuild";
}

TEST_F(OcclusionMeshTest, TheMeshReachesPastBothEdgesOfAScrolledView) {
    for (Cell c : Row(-30, 30, -8)) Solid(c);
    camera->gameObject()->SetPosition({12, 0.5f, -10});
    fx.Step();
    const float half = camera->orthographicSize * camera->aspect();
    ASSERT_GE(gen->lines.size(), 2u);
    const auto& first = gen->lines.front();
    const auto& last = gen->lines.back();
    EXPECT_LE(std::max(first.vtxStart.x, first.vtxEnd.x), gen->camLeft + 1e-3f);
    EXPECT_GE(std::min(last.vtxStart.x, last.vtxEnd.x), gen->camRight - 1e-3f);
    // The whole sky over the view is lit, edge to edge.
    for (float x : {12 - half + 0.2f, 12.f, 12 + half - 0.2f}) EXPECT_TRUE(Lit({x, 10})) << x;
}

TEST_F(OcclusionMeshTest, NoCastersMeansNoMeshAndTheEmptyMeshIsReportedOnce) {
    fx.Step();
    EXPECT_EQ(renderer->mesh().triangleCount(), 0);
    Vec2 spot{5, 5};
    EXPECT_FALSE(gen->TryGetHotspot(spot));
    EXPECT_EQ(gen->GetHotspot(), Vec2(0, 0));
    EXPECT_EQ(fx.world.CountLog("Occlusion mesh has no vertices."), 1);

    for (Cell c : Row(-30, 30, -8)) Solid(c);
    fx.Step();
    ASSERT_TRUE(gen->TryGetHotspot(spot));
    EXPECT_NEAR(spot.y, -7.125f, 1e-3f) << "hotspots lie on the lower edge: the floor top";
}

// Splashes where the rain lands: a few particles every interval, on the lower edge of the mesh.
class RainSplashTest : public OcclusionMeshTest {
protected:
    void SetUp() override {
        OcclusionMeshTest::SetUp();
        GameObject* o = fx.Inactive("Splashes", {0, 0, -2});
        o->AddComponent<MeshRenderer>();
        gen = o->AddComponent<OcclusionMeshGenerator>();
        renderer = o->GetComponent<MeshRenderer>();
        o->SetParent(casters->gameObject(), true);
        gen->swayAmount = 0;
        emitter = o->AddComponent<ParticleEmitter>();
        emitter->playOnAwake = false;
        emitter->emissionRate = 0;
        emitter->maxParticles = 1000;
        emitter->startLifetime = {100, 100};
        spawner = o->AddComponent<SpawnParticlesOnShadowMesh>();
        spawner->emitInterval = 0.1f;
        spawner->countMin = 2;
        spawner->countMax = 3;  // exactly two a round
        o->SetActive(true);
    }
    ParticleEmitter* emitter = nullptr;
    SpawnParticlesOnShadowMesh* spawner = nullptr;
};

TEST_F(RainSplashTest, SplashesAppearEveryIntervalWhereTheRainLandsAndStopWhileSwitchedOff) {
    for (Cell c : Row(-30, 30, -8)) Solid(c);
    Solid({0, 0});
    fx.StepSeconds(0.55);
    ASSERT_EQ(emitter->particleCount(), 10) << "five rounds of two";
    for (const Particle& p : emitter->particles()) {
        // On the floor or on the block's top and lit side (the mesh is dropped by 0.125 into the cells).
        const float x = p.position.x, y = p.position.y;
        const bool onFloor = std::fabs(y + 7.125f) < 1e-3f;
        const bool onTop = std::fabs(y - 0.875f) < 1e-3f && x >= -1.001f && x <= 1.001f;
        const bool onSide = std::fabs(x - 1) < 1e-3f && y >= -1.126f && y <= 0.876f;
        EXPECT_TRUE(onFloor || onTop || onSide) << "(" << x << ", " << y << ")";
        EXPECT_EQ(p.position.z, -2);
        EXPECT_FALSE(p.position.x > -3.9f && p.position.x < -1.2f) << "none in the block's shadow: " << p.position.x;
    }
    spawner->gameObject()->SetActive(false);
    fx.StepSeconds(0.5);
    spawner->gameObject()->SetActive(true);
    EXPECT_EQ(emitter->particleCount(), 10);
    fx.StepSeconds(0.25);
    EXPECT_EQ(emitter->particleCount(), 14) << "switched on again, the rounds start over";
}

TEST_F(RainSplashTest, AnEmptyMeshEmitsNothingAndIsReportedOnce) {
    fx.StepSeconds(1);
    EXPECT_EQ(emitter->particleCount(), 0);
    EXPECT_EQ(fx.world.CountLog("Occlusion mesh has no vertices."), 1);
}

}  // namespace
}  // namespace pel
