// The shared environment in shipped levels, played by the real game session: the shadows of the weather
// follow a block the robot lifts and drops, and the swell teleporter makes the water swell.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/game_session.h"
#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/scene_draw/mesh_renderer.h"
#include "core/render/mesh.h"
#include "content/shipped_level_test.h"
#include "environment/grid_generator.h"
#include "environment/occlusion_mesh_generator.h"
#include "grid/block_map_element_handler.h"
#include "grid/map.h"
#include "support/level_play.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

// The weather mesh in play: the rain when this level rains, else the sun shafts (they cast the same
// shadows).
OcclusionMeshGenerator* ActiveWeather() {
    for (const char* tag : {"WeatherRain", "WeatherSun"})
        if (GameObject* o = Engine::Get().FindWithTag(tag))
            if (auto* g = o->GetComponent<OcclusionMeshGenerator>(); g && g->isActiveAndEnabled()) return g;
    return nullptr;
}

// Whether some quad of the mesh has its lower edge (where the light or rain lands) flat at height y and
// across x.
bool LandsAt(const OcclusionMeshGenerator& g, float x, float y) {
    const auto& v = g.GetComponent<MeshRenderer>()->mesh().vertices();
    const Vec3 at = g.gameObject()->position();
    for (size_t q = 0; q + 3 < v.size(); q += 4) {
        const Vec2 ll = v[q].xy() + at.xy(), lr = v[q + 3].xy() + at.xy();
        if (std::fabs(ll.y - y) < 0.01f && std::fabs(lr.y - y) < 0.01f && std::min(ll.x, lr.x) <= x &&
            std::max(ll.x, lr.x) >= x)
            return true;
    }
    return false;
}

TEST(EnvironmentLevels, TheWeatherLandsOnTheCrateWhereItStandsAndFollowsItInTheNextFrame) {
    TempDir data("pellimor-weather");
    LevelPlay play;
    play.level = "levels/03-lift";
    play.inputFile = (ShippedScripts() / "lift-build-step.input").string();
    play.frames = 300;
    play.dataDir = data.path().string();
    play.dump = false;

    struct Frame {
        bool inMap = false;
        Vec2i cell;
        bool landsOnTop = false;
    };
    std::vector<Frame> frames;
    bool sawWeather = false;
    PlayLevel(play, [&](GameSession&, int) {
        Frame f;
        Map* map = Map::instance.get();
        GameObject* crate = nullptr;
        for (GameObject* o : map ? map->GetAllMovableBlocks() : std::vector<GameObject*>{})
            if (o->name() == "Crate") crate = o;
        OcclusionMeshGenerator* g = ActiveWeather();
        if (crate && g) {
            sawWeather = true;
            auto* h = crate->GetComponent<BlockMapElementHandler>();
            f.inMap = h && h->element() && map->Contains(h->element().get());
            f.cell = f.inMap ? map->GetMapElementPos(h->element()) : Vec2i{};
        } else if (g) {
            sawWeather = true;  // lifted: the crate is in no cell
        }
        if (g && (f.inMap || !frames.empty())) {
            const Vec2i c = f.inMap ? f.cell : frames.back().cell;
            // The left part of the crate's top: the wall beside the drop cell may shade its right part.
            f.landsOnTop = LandsAt(*g, float(c.x) - 0.6f, float(c.y) + 1 - 0.125f);
            if (!f.inMap) f.cell = c;
        }
        frames.push_back(f);
        return true;
    });
    ASSERT_TRUE(sawWeather) << "no rain or sun shafts in the level";

    int lifts = 0, drops = 0;
    for (size_t i = 1; i + 1 < frames.size(); ++i) {
        const Frame &a = frames[i], &b = frames[i + 1];
        if (frames[i - 1].inMap && !a.inMap) ++lifts;
        if (!frames[i - 1].inMap && a.inMap) ++drops;
        // Once the map has stood still for a frame, the weather shows it.
        const bool settled = a.inMap == b.inMap && (a.cell == b.cell || !a.inMap);
        if (settled) {
            EXPECT_EQ(b.landsOnTop, b.inMap) << "frame " << i + 1 << ", cell " << b.cell.x << ", " << b.cell.y;
        }
    }
    EXPECT_EQ(lifts, 1);
    EXPECT_EQ(drops, 1);
}

class SwellLevel : public ShippedLevelTest {};

// 09-teleporters: after arriving in the right-hand room, one step left is the swell teleporter, which
// flies the robot back to the left room while the water swells.
TEST_F(SwellLevel, TheSwellTeleporterSendsTheRobotBackAndTheWaterSwells) {
    const std::string script = "09-teleporters-swell.input";
    const Json before = Play("09-teleporters", script, 185);
    const Json* water = Fields(before, "Water", "GridGenerator");
    ASSERT_NE(water, nullptr) << "the level-common water is missing";
    EXPECT_FALSE((*water)["isSwellPlaying"].get<bool>());
    const float rest = (*water)["waterLine"].get<float>();

    const Json during = Play("09-teleporters", script, 230);
    water = Fields(during, "Water", "GridGenerator");
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE((*water)["isSwellPlaying"].get<bool>());
    const float swollen = (*water)["waterLine"].get<float>();
    EXPECT_GT(swollen, rest + 0.3f);
    // The wave crest rides the swollen line (the water line is measured from the main camera's height).
    const Json* crest = Object(during, "Swell Crest");
    const Json* camera = Object(during, "Main Camera");
    ASSERT_NE(crest, nullptr);
    ASSERT_NE(camera, nullptr);
    const float line = swollen + (*camera)["position"][1].get<float>();
    EXPECT_NEAR((*crest)["position"][1].get<float>(), line, 0.1f) << "the crest stays on the water as it swells";
    EXPECT_GT((*crest)["position"][1].get<float>(), -6.f + 0.3f);

    const Json after = Play("09-teleporters", script, 420);
    water = Fields(after, "Water", "GridGenerator");
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE((*water)["isSwellPlaying"].get<bool>());
    EXPECT_FLOAT_EQ((*water)["waterLine"].get<float>(), rest);
    const Json* robot = Object(after, "Player");
    ASSERT_NE(robot, nullptr);
    EXPECT_NEAR((*robot)["position"][0].get<float>(), -8.f, 0.5f) << "back in the left room";
    EXPECT_NEAR((*robot)["position"][1].get<float>(), -4.95f, 0.1f);
}

}  // namespace
}  // namespace pel::test
