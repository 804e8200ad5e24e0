// The small decorations and view helpers where the shipped content puts them, played by the real game
// session: each case plays its scene, watches the object that carries the component, and checks that it
// does its job there as a player would see it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "app/game_session.h"
#include "blocks/firework_spawner.h"
#include "core/engine.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene_draw/mesh_renderer.h"
#include "support/level_play.h"
#include "support/game_globals.h"
#include "support/temp_dir.h"

namespace pel::test {
namespace {

// What a case sees: the object it watches (found by name on the first frame it exists, and kept even once
// it is switched off), on the frames it asks about.
struct Watched {
    Ref<GameObject> object;  // gone with the session
    bool found = false;
    bool activeAtStart = false;
    bool activeAtEnd = false;
    float firstY = 0, lastY = 0, minY = 1e9f, maxY = -1e9f;
    float lastX = 0;
    std::string failure;  // set by a case's own check on the last frame
};

struct Case {
    const char* component;
    const char* scene;    // scene path
    const char* object;   // the object that carries it
    const char* script;   // input lines ("50 Use"), or empty
    int frames;
    const char* settings;  // the settings file the run starts with, or empty
    // Checks the watched object on the last frame; returns what is wrong, or an empty text.
    std::function<std::string(Engine& e, GameObject& o, const Watched& w)> check;
    // Something that comes and goes at random moments (a rocket in the air) is asked about on every frame
    // and passes if it held on any of them, so a change to the level's random draws cannot land the one
    // watched frame between two launches.
    bool onAnyFrame = false;
};

std::string Near(const char* what, float got, float want, float tolerance) {
    if (std::fabs(got - want) <= tolerance) return "";
    return std::string(what) + " is " + std::to_string(got) + ", not " + std::to_string(want);
}

Camera* MainCamera(Engine& engine) {
    GameObject* o = engine.FindWithTag("MainCamera");
    return o ? o->GetComponent<Camera>() : nullptr;
}

const Case kCases[] = {
    {"Bob", "levels/01-walk", "Hover", "", 120, "",
     [](Engine&, GameObject&, const Watched& w) {
         return w.maxY - w.minY > 0.15f ? "" : "the Atom does not hover (" + std::to_string(w.maxY - w.minY) + ")";
     }},
    {"DisableOnPlayerEnter", "levels/01-walk", "Butterfly 1", "10 Horizontal=1\n", 200, "",
     [](Engine&, GameObject&, const Watched& w) {
         if (!w.activeAtStart) return std::string("the butterfly is not there at the start");
         return w.activeAtEnd ? std::string("the butterfly stays when the robot walks through it") : std::string();
     }},
    {"DisableTargetWhenCarried", "levels/03-lift", "Moss", "10 Horizontal=1\n28 Horizontal=0\n40 Use\n", 90, "",
     [](Engine&, GameObject&, const Watched& w) {
         if (!w.activeAtStart) return std::string("the crate has no moss at the start");
         return w.activeAtEnd ? std::string("the moss stays on the lifted crate") : std::string();
     }},
    {"DisableOnRewind", "levels/04-beams", "Hint Beams", "10 Horizontal=-1\n40 Horizontal=0\n50 Use\n90 Undo\n", 130, "",
     [](Engine&, GameObject&, const Watched& w) {
         if (!w.activeAtStart) return std::string("the hint is not there at the start");
         return w.activeAtEnd ? std::string("the undo hint stays after an undo") : std::string();
     }},
    {"FireworkSpawner", "levels/40-observatory", "Fireworks", "", 600, "",
     [](Engine&, GameObject& o, const Watched&) {
         // Every launch takes a rocket of the spawner's own pool up from below the view into the sky.
         const auto* s = o.GetComponent<FireworkSpawner>();
         if (!s) return std::string("no spawner");
         int flying = 0;
         for (const Ref<GameObject>& r : s->projectiles)
             if (r && r->activeSelf() && r->position().y > -14) ++flying;
         if (flying == 0) return std::string("no rocket of the spawner is up");
         return s->nextSpawnTime > 2.5f ? std::string() : std::string("the spawner has launched only once");
     },
     true},
    {"FitParticlesToBounds", "levels/01-walk", "Water Glints", "", 60, "",
     [](Engine& engine, GameObject& o, const Watched&) {
         GameObject* water = engine.FindByName("Water");
         auto* e = o.GetComponent<ParticleEmitter>();
         if (!water || !e) return std::string("no water or no emitter");
         const Rect b = water->GetComponent<MeshRenderer>()->bounds();
         std::string why = Near("the glints' width", e->shapeScale.x, b.width * 0.95f, 0.01f);
         if (why.empty()) why = Near("the glints' height", o.position().y + e->shapePosition.y, b.y + b.height - 0.15f, 0.01f);
         if (why.empty() && b.width < 39) why = "the water is only " + std::to_string(b.width) + " wide";
         if (why.empty() && e->particleCount() == 0) why = "no glint shows";
         return why;
     }},
    {"PlayerFollow", "levels/01-walk", "Sun Motes", "10 Horizontal=1\n", 150, "",
     [](Engine& engine, GameObject& o, const Watched&) {
         GameObject* robot = engine.FindWithTag("Player");
         if (!robot) return std::string("no robot");
         if (robot->position().x < -12) return std::string("the robot did not walk");
         return Near("the motes' x", o.position().x, robot->position().x, 0.01f);
     }},
    {"StretchToFitCamera", "levels/01-walk", "Undo Wipe", "", 5, "",
     [](Engine& engine, GameObject& o, const Watched&) {
         Camera* c = MainCamera(engine);
         if (!c) return std::string("no main camera");
         // A quarter of the view's width: a two-unit sprite scaled by a quarter of the half width.
         return Near("the wipe's scale", o.transform().localScale().x, c->orthographicSize * c->aspect() * 0.25f, 0.001f);
     }},
    {"Scroll", "scenes/world-map", "Map Clouds", "", 120, "",
     [](Engine&, GameObject& o, const Watched&) {
         return Near("the clouds' drift", o.position().x, 0.35f * 119.f / 60.f, 0.05f);
     }},
    {"FollowViewportCorner", "scenes/world-map", "Compass", "", 60, "",
     [](Engine& engine, GameObject& o, const Watched&) {
         GameObject* camObject = engine.FindByName("World Map Camera");
         Camera* c = camObject ? camObject->GetComponent<Camera>() : nullptr;
         if (!c) return std::string("no world map camera");
         const Vec3 corner = c->ViewportToWorldPoint({1, 1, 0});
         std::string why = Near("the compass's x", o.position().x, corner.x - 1.4f, 0.05f);
         return why.empty() ? Near("the compass's y", o.position().y, corner.y - 1.4f, 0.05f) : why;
     }},
    // At the widest zoom the camera goes down so that the top of the view stays under the height the
    // robot rises to when it leaves, while the water keeps its line.
    {"CameraVerticalOffset", "levels/09-teleporters", "Main Camera", "", 120,
     R"({"settingsInt": [{"key": "zoom", "value": 3}]})",
     [](Engine& engine, GameObject& o, const Watched&) {
         Camera* c = o.GetComponent<Camera>();
         GameObject* water = engine.FindByName("Water Anchor");
         water = water ? water->FindChild("Water") : nullptr;
         if (!c || !water) return std::string("no camera or no water");
         if (c->orthographicSize < 13) return std::string("the widest zoom is not in use");
         std::string why = Near("the view's top", o.position().y + c->orthographicSize, 11.75f, 0.01f);
         const Rect b = water->GetComponent<MeshRenderer>()->bounds();
         return why.empty() ? Near("the water line", b.y + b.height, -6, 0.05f) : why;
     }},
    {"CameraVerticalOffset", "levels/09-teleporters", "Main Camera", "", 120, "",
     [](Engine&, GameObject& o, const Watched&) {
         Camera* c = o.GetComponent<Camera>();
         if (!c) return std::string("no camera");
         return Near("the camera's height at the default zoom", o.position().y, 0.5f, 0.01f);
     }},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.component << " in " << c.scene; }

class ShippedDecorations : public ::testing::TestWithParam<Case> {
protected:
    ScopedGameGlobals globals;
    TempDir dir{"pellimor-decorations"};
};

TEST_P(ShippedDecorations, DoesItsJobWhereTheContentPutsIt) {
    const Case& c = GetParam();
    SCOPED_TRACE(std::string(c.component) + " on '" + c.object + "' in " + c.scene);
    LevelPlay play;
    play.level = c.scene;
    play.frames = c.frames;
    play.dataDir = (dir / "data").string();
    play.dump = false;
    if (*c.settings) WriteText(dir / "data" / "settings.json", c.settings);
    if (*c.script) {
        play.inputFile = (dir / "input").string();
        WriteText(play.inputFile, c.script);
    }
    Watched w;
    bool checked = false;
    bool passed = false;  // a case asked on every frame has held on one of them
    PlayLevel(play, [&](GameSession& session, int f) {
        Engine& engine = session.engine();
        if (!w.object) {
            w.object = engine.FindByName(c.object);
            if (GameObject* o = w.object.get()) {
                w.found = true;
                w.activeAtStart = o->activeInHierarchy();
                w.firstY = o->position().y;
            }
        }
        GameObject* o = w.object.get();
        if (!o) return true;
        const float y = o->position().y;
        w.lastY = y;
        w.lastX = o->position().x;
        w.minY = std::min(w.minY, y);
        w.maxY = std::max(w.maxY, y);
        if (c.onAnyFrame && !passed) {
            w.failure = c.check(engine, *o, w);
            passed = w.failure.empty();
        }
        if (f == c.frames - 1) {
            w.activeAtEnd = o->activeInHierarchy();
            if (!c.onAnyFrame) w.failure = c.check(engine, *o, w);
            checked = true;
        }
        return true;
    });
    ASSERT_TRUE(w.found) << "no object '" << c.object << "' in the scene";
    ASSERT_TRUE(checked) << "the run ended early";
    EXPECT_EQ(w.failure, "");
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedDecorations, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& i) {
                             return std::string(i.param.component) + (*i.param.settings ? "AtTheWidestZoom" : "");
                         });

}  // namespace
}  // namespace pel::test
