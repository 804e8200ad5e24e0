// A level's weather and backdrop on the shared environment, and the visual options switching their
// groups: what each option hides, a missing backdrop or missing shared objects, and bad weather values
// in a level file.
#include <gtest/gtest.h>

#include "core/render/material.h"
#include "core/scene2d/particle_emitter.h"
#include "core/scene_draw/mesh_renderer.h"
#include "core/tile_layer.h"
#include "core/scene2d/sprite_renderer.h"
#include "environment/background_data.h"
#include "environment/fx_test_world.h"
#include "environment/occlusion_mesh_generator.h"
#include "environment/reflection.h"
#include "environment/shadow_casters.h"
#include "environment/simplify_visuals.h"
#include "environment/tile_pattern_generator.h"
#include "environment/weather_config.h"
#include "grid/map.h"

namespace pel {
namespace {

// The options are shared flags: each test starts and ends with all of them on.
void AllOptionsOn() {
    SimplifyVisuals::isDecorationsEnabled = SimplifyVisuals::isBackgroundEnabled = true;
    SimplifyVisuals::isWeatherEnabled = SimplifyVisuals::isWaterEnabled = true;
    SimplifyVisuals::isTransitionFXEnabled = true;
    // Clearing the change marks matters as much as the options themselves: a mark left set by one
    // test would make the next test's first step apply the options unasked.
    SimplifyVisuals::settingsChanged = SimplifyVisuals::decorationsSettingChanged = false;
}

// The shared environment as the level-common scene lays it out, plus a level's weather.
class WeatherTest : public ::testing::Test {
protected:
    // Builds the shared objects in the state an earlier scene would leave them. Rain, sun and
    // debris are told apart by tag. Of the backdrop only the root carries a tag, with the middle
    // layer below it and the back layer below the middle one.
    void SetUp() override {
        AllOptionsOn();
        fx.Object("Grid")->AddComponent<Map>()->waterW = -2;
        GameObject* weatherGroup = fx.Object("Weather");
        GameObject* casters = fx.Object("Shadow Casters", {}, weatherGroup);
        casters->AddComponent<ShadowCasters>();
        rain = fx.Inactive("Rain", {}, casters);
        rain->SetTag("WeatherRain");
        rainRays = rain->AddComponent<OcclusionMeshGenerator>();
        rain->SetActive(true);
        sun = fx.Inactive("Sun", {}, casters);
        sun->SetTag("WeatherSun");
        sunRays = sun->AddComponent<OcclusionMeshGenerator>();
        sun->SetActive(true);
        debris = fx.Object("Wind Debris", {}, weatherGroup);
        debris->SetTag("WeatherWindDebris");
        debris->AddComponent<ParticleEmitter>();

        background = fx.Object("Background");
        background->SetTag("Background");
        front = background->AddComponent<SpriteRenderer>();
        // A name no level's backdrop uses, so a test can tell an untouched picture from one that
        // was replaced or cleared.
        front->sprite.name = "authored/front";
        particlesFront = Emitter("Particles Front", background);
        GameObject* middleObject = fx.Object("Background Middle", {}, background);
        middle = middleObject->AddComponent<SpriteRenderer>();
        particlesBack = Emitter("Particles Back", middleObject);
        back = fx.Object("Background Back", {}, middleObject)->AddComponent<SpriteRenderer>();

        night = std::make_shared<BackgroundData>();
        night->back.name = "backgrounds/night/back";
        night->middle.name = "backgrounds/night/middle";
        night->front.name = "backgrounds/night/front";
        // Two colour keys in front and one at the back: the differing counts show whether each
        // gradient reached its own emitter.
        night->particleColorsFront.keys = {{0, {0, 1, 1, 1}}, {1, {0, 1, 0, 1}}};
        night->particleColorsBack.keys = {{0, {0, 0, 1, 1}}};
    }
    // The scan width is shared by all shadow casters and a wide level changes it, so it is reset
    // together with the options. Otherwise it would carry over into the next test.
    void TearDown() override {
        AllOptionsOn();
        ShadowCasters::limitWidth = 0;
    }

    // Turns playOnAwake off before the emitter is first activated, so an emitter found playing
    // later was started by the level's weather and not by itself.
    ParticleEmitter* Emitter(const std::string& name, GameObject* parent) {
        GameObject* o = fx.Inactive(name, {}, parent);
        auto* e = o->AddComponent<ParticleEmitter>();
        e->playOnAwake = false;
        o->SetActive(true);
        return e;
    }
    // Hands back a config that is already active but not yet applied. Tests may go on setting its
    // fields until their first Step, which is when the values reach the shared objects. A null
    // backdrop is allowed and stands for a level without one.
    WeatherConfig* Level(std::shared_ptr<BackgroundData> bg) {
        GameObject* o = fx.Inactive("Level Weather");
        auto* w = o->AddComponent<WeatherConfig>();
        w->background = std::move(bg);
        o->SetActive(true);
        return w;
    }

    test::FxWorld fx;
    GameObject *rain = nullptr, *sun = nullptr, *debris = nullptr, *background = nullptr;
    OcclusionMeshGenerator *rainRays = nullptr, *sunRays = nullptr;
    SpriteRenderer *front = nullptr, *middle = nullptr, *back = nullptr;
    ParticleEmitter *particlesFront = nullptr, *particlesBack = nullptr;
    std::shared_ptr<BackgroundData> night;
};

TEST_F(WeatherTest, ALevelDressesTheSharedObjectsEvenAfterAnEarlierLevelSwitchedThemOff) {
    // The previous level had no sun and no debris: its weather switched them off. Switched-off objects
    // are invisible to a plain search by tag, and the next level must still find them.
    sun->SetActive(false);
    debris->SetActive(false);
    WeatherConfig* w = Level(night);
    w->rainEnabled = true;
    w->sunEnabled = true;
    // Debris is already off and has to stay off, while the sun is off and has to come back: each
    // switch follows the level's own value, not the state it finds.
    w->windDebrisEnabled = false;
    w->isWide = true;
    w->rainAngle = -12;
    w->rainSwayAmount = 4;
    w->rainSwaySpeed = 0.3f;
    w->sunAngle = 33;
    fx.Step(2);

    EXPECT_FALSE(w->updateWeather);
    EXPECT_TRUE(rain->activeSelf());
    EXPECT_TRUE(sun->activeSelf());
    EXPECT_FALSE(debris->activeSelf());
    EXPECT_FLOAT_EQ(rainRays->rayAngle, -12);
    EXPECT_FLOAT_EQ(rainRays->swayAmount, 4);
    EXPECT_FLOAT_EQ(rainRays->swaySpeed, 0.3f);
    EXPECT_FLOAT_EQ(sunRays->rayAngle, 33);
    // The width is read through ScanWidth, the shared value, because isWide acts on the shadow
    // casters as a whole and not on the rain or sun objects.
    EXPECT_EQ(ShadowCasters::ScanWidth(), ShadowCasters::limitWidthWide);
    EXPECT_EQ(front->sprite.name, "backgrounds/night/front");
    EXPECT_EQ(middle->sprite.name, "backgrounds/night/middle");
    EXPECT_EQ(back->sprite.name, "backgrounds/night/back");
    EXPECT_EQ(particlesFront->startColorGradient.keys.size(), 2u);
    EXPECT_EQ(particlesBack->startColorGradient.keys.size(), 1u);
    EXPECT_TRUE(particlesFront->isPlaying());
    EXPECT_TRUE(particlesBack->isPlaying());
    EXPECT_EQ(fx.world.CountLog(WeatherConfig::notFoundMessage), 0);
}

TEST_F(WeatherTest, AMissingBackdropIsReportedOnceAndTheLevelShowsWithoutOne) {
    WeatherConfig* w = Level(nullptr);
    w->rainEnabled = true;
    // Thirty frames, so that a report repeated on every frame would show up as a count above one.
    fx.Step(30);

    EXPECT_EQ(fx.world.CountLog(WeatherConfig::notFoundMessage), 1);
    EXPECT_FALSE(w->updateWeather) << "the weather itself is applied; nothing retries";
    EXPECT_TRUE(rain->activeSelf());
    EXPECT_TRUE(front->sprite.empty()) << "no stale picture of another level";
    EXPECT_TRUE(middle->sprite.empty());
    EXPECT_TRUE(back->sprite.empty());
    EXPECT_FALSE(particlesFront->isPlaying());
}

TEST_F(WeatherTest, MissingSharedObjectsAreReportedOnceAndALateEnvironmentIsStillDressed) {
    background->SetTag("");  // a shared scene without a backdrop object
    WeatherConfig* w = Level(night);
    fx.Step(30);
    EXPECT_EQ(fx.world.CountLog(WeatherConfig::notFoundMessage), 1);
    // The request stays pending, unlike with a missing backdrop, where the weather counts as
    // applied. This is what lets the next frames try again.
    EXPECT_TRUE(w->updateWeather);
    // As long as the shared objects are incomplete, the front picture keeps what it had.
    EXPECT_EQ(front->sprite.name, "authored/front");

    background->SetTag("Background");
    // One step is enough: the pending request finds the root by its restored tag and dresses it,
    // with no new call from the level.
    fx.Step();
    EXPECT_FALSE(w->updateWeather);
    EXPECT_EQ(front->sprite.name, "backgrounds/night/front");
    EXPECT_EQ(fx.world.CountLog(WeatherConfig::notFoundMessage), 1);
}

TEST_F(WeatherTest, EachVisualOptionSwitchesOnlyItsOwnGroupAtOnceAndBack) {
    GameObject* water = fx.Object("Water");
    GameObject* foam = fx.Object("Water Foam");  // in no list: found by its tag
    foam->SetTag("Water");
    GameObject* splash = fx.Object("Level Splash");
    GameObject* scaffolding = fx.Object("Scaffolding");
    scaffolding->SetTag("GridScaffolding");
    GameObject* o = fx.Inactive("Simplify Visuals");
    auto* sv = o->AddComponent<SimplifyVisuals>();
    sv->backgroundObjects = {background};
    // Two levels up from the rain: first the shadow casters, then the weather group, which also
    // holds the wind debris.
    sv->weatherObjects = {rain->parent()->parent()};
    sv->waterObjects = {water};
    sv->transitionFXObjects = {splash};
    o->SetActive(true);
    fx.Step();

    struct Case {
        const char* option;
        bool* flag;
        GameObject* group;
    };
    // Pairs each option with the object it alone may switch. The scaffolding is in none of the
    // lists above, so like the foam it has to be found by its tag.
    const Case cases[] = {
        {"decorations", &SimplifyVisuals::isDecorationsEnabled, scaffolding},
        {"background", &SimplifyVisuals::isBackgroundEnabled, background},
        {"weather", &SimplifyVisuals::isWeatherEnabled, rain->parent()->parent()},
        {"water", &SimplifyVisuals::isWaterEnabled, water},
        {"transition effects", &SimplifyVisuals::isTransitionFXEnabled, splash},
    };
    for (const Case& c : cases) {
        *c.flag = false;  // as the option toggle does
        // Changing an option alone has no effect; this mark is what makes the next step apply it.
        // The decorations case sets only this general mark too, and the scaffolding still has to
        // follow.
        SimplifyVisuals::settingsChanged = true;
        fx.Step();
        // Compares addresses, so exactly the entry being switched off is expected inactive and all
        // others active. Both loops must go by reference; a copy would never match.
        for (const Case& other : cases)
            EXPECT_EQ(other.group->activeSelf(), &other != &c) << c.option << " off: " << other.option;
        // The foam may go off only in the water case. The transition effects case that follows
        // also proves it came back on.
        EXPECT_EQ(foam->activeSelf(), c.flag != &SimplifyVisuals::isWaterEnabled) << c.option << " off: tagged water";
        *c.flag = true;
        SimplifyVisuals::settingsChanged = true;
        fx.Step();
        EXPECT_TRUE(c.group->activeSelf()) << c.option << " back on";
        EXPECT_FALSE(SimplifyVisuals::settingsChanged) << "applied once, then cleared";
    }
}

// The water's material goes plain with the water option and comes back as it was; the other options leave
// it alone.
TEST_F(WeatherTest, TheWaterOptionSimplifiesTheReflectionsMaterialAndRestoresIt) {
    GameObject* water = fx.Object("Water");
    water->SetTag("Water");
    auto* look = water->AddComponent<MeshRenderer>();
    look->material = "Water";
    auto* reflection = water->AddComponent<Reflection>();
    Material& m = look->materialInstance();
    GameObject* o = fx.Inactive("Simplify Visuals");
    o->AddComponent<SimplifyVisuals>()->reflection = reflection;
    o->SetActive(true);
    fx.Step();

    // The cases run in order and build on each other, since nothing is reset between them. Each
    // row gives one option change and the material values expected after it.
    struct Case {
        bool* flag;
        bool on;
        float cutout, blend;
    };
    // In the second row water is still off, so the plain values must survive another option's
    // change. In the third the defaults return although the background stays off. The last row
    // switches water off again, to show that restoring did not use up the ability to simplify.
    const Case cases[] = {
        {&SimplifyVisuals::isWaterEnabled, false, 2, 1},
        {&SimplifyVisuals::isBackgroundEnabled, false, 2, 1},
        {&SimplifyVisuals::isWaterEnabled, true, Reflection::cutoutDefault, Reflection::blendDefault},
        {&SimplifyVisuals::isWeatherEnabled, false, Reflection::cutoutDefault, Reflection::blendDefault},
        {&SimplifyVisuals::isWaterEnabled, false, 2, 1},
    };
    for (const Case& c : cases) {
        *c.flag = c.on;  // as the option toggle does
        SimplifyVisuals::settingsChanged = true;
        fx.Step();
        // The number added to a failure message is the row's index in the table, found from its
        // address.
        EXPECT_FLOAT_EQ(m.GetFloat(Reflection::cutoutName), c.cutout) << (&c - cases);
        EXPECT_FLOAT_EQ(m.GetFloat(Reflection::blendName), c.blend) << (&c - cases);
    }
}

TEST_F(WeatherTest, TheStoredOptionsApplyWhenALevelComesUp) {
    GameObject* o = fx.Inactive("Simplify Visuals");
    auto* sv = o->AddComponent<SimplifyVisuals>();
    sv->backgroundObjects = {background};
    o->SetActive(true);
    fx.Step();
    ASSERT_TRUE(background->activeSelf());

    // The option is off, but nothing said it changed: a new level's layers coming up applies it.
    SimplifyVisuals::isBackgroundEnabled = false;
    SimplifyVisuals::isDecorationsEnabled = false;
    fx.Step(3);
    // Neither change mark is set in this test, so three frames with both options off must leave
    // the background as it is.
    EXPECT_TRUE(background->activeSelf());
    // This new tagged object is the only thing that changes before the next step. Its arrival has
    // to apply the stored options to the whole scene, so the background goes off as well as the
    // scaffolding.
    GameObject* scaffolding = fx.Object("Scaffolding");
    scaffolding->SetTag("GridScaffolding");
    fx.Step();
    EXPECT_FALSE(background->activeSelf());
    EXPECT_FALSE(scaffolding->activeSelf());
}

// A ground set with every edge combination ("g/URDL"), and plain tiles in the checker's entries.
std::shared_ptr<PatternGeneratorData> GroundSet() {
    auto d = std::make_shared<PatternGeneratorData>();
    d->simpleTile = "g/simple";
    // Entries alternate between the two plain tiles, a at even places and b at odd ones. Their
    // weight is 0, while every patterned tile below has weight 1.
    for (int i = 0; i < 6; ++i) d->tileTypes.push_back({i % 2 ? "plain/b" : "plain/a", {}, 0});
    // Counts through all 16 on and off combinations of four sides, one bit per side with the
    // lowest bit first. For m = 5, bits 0 and 2 are set, so sides 0 and 2 have an edge and the
    // tile is named "g/1010". With no combination left out, any neighbourhood of ground has a
    // matching tile.
    for (unsigned m = 0; m < 16; ++m) {
        PatternTileType t;
        t.tile = "g/";
        for (int side = 0; side < 4; ++side) {
            t.edges[size_t(side)] = (m >> side) & 1;
            t.tile += t.edges[size_t(side)] ? "1" : "0";
        }
        t.weight = 1;
        d->tileTypes.push_back(t);
    }
    return d;
}

TEST_F(WeatherTest, DecorationsOffRepaintsTheGroundPlainAtOnceAndOnPaintsItAgain) {
    // The object stays inactive until its tiles and the pattern data are in place, so the
    // generator first becomes active with ground to paint.
    GameObject* ground = fx.Inactive("GridSolid");
    ground->SetTag("GridSolid");
    auto* layer = ground->AddComponent<TileLayer>();
    // Eight columns, -4 to 3, by four rows, -4 to -1: the 32 tiles counted below.
    for (int x = -4; x < 4; ++x)
        for (int y = -4; y < 0; ++y) layer->SetTile({x, y}, "ground");
    ground->AddComponent<TilePatternGenerator>()->data = GroundSet();
    ground->SetActive(true);
    GameObject* o = fx.Inactive("Simplify Visuals");
    o->AddComponent<SimplifyVisuals>();
    o->SetActive(true);
    fx.Step(2);
    auto countPlain = [&] {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the name, so this
        // tests for the prefix. The result counts as 1 or 0 and is added up.
        layer->ForEachTile([&](Vec2i, int id) { n += layer->TileName(id).rfind("plain/", 0) == 0; });
        return n;
    };
    ASSERT_EQ(countPlain(), 0) << "painted with the pattern at load";

    SimplifyVisuals::isDecorationsEnabled = false;
    // Repainting the ground has a mark of its own beside the general one, and a change of
    // decorations sets both.
    SimplifyVisuals::settingsChanged = SimplifyVisuals::decorationsSettingChanged = true;
    fx.Step();
    EXPECT_EQ(countPlain(), 32) << "every ground tile plain in the same frame";

    // Another option changing leaves the ground alone.
    SimplifyVisuals::isWeatherEnabled = false;
    // Only the general mark is set here, so this step applies the weather option without asking
    // for a repaint.
    SimplifyVisuals::settingsChanged = true;
    fx.Step();
    EXPECT_EQ(countPlain(), 32);

    SimplifyVisuals::isDecorationsEnabled = true;
    SimplifyVisuals::settingsChanged = SimplifyVisuals::decorationsSettingChanged = true;
    fx.Step();
    EXPECT_EQ(countPlain(), 0) << "the pattern is back";
}

// Reading a level's weather from its file: a value out of range is reported with the file and line
// and falls back to the default; a backdrop that does not exist leaves the level loading without one.
TEST(WeatherConfigReading, BadValuesAreReportedWithFileAndLineAndTheLevelStillLoads) {
    // Works on a bare world without the shared objects and never steps it: what is checked is the
    // reading of the file, not the applying of the weather.
    test::TestWorld world;
    world.WriteAsset("data/backgrounds/day.asset", "asset BackgroundData\n  back = backgrounds/day/back\n");
    world.WriteAsset("levels/wet.scene",
                     "object \"Level Weather\"\n"
                     "  component WeatherConfig\n"
                     "    background = data:data/backgrounds/day\n"
                     "    rainEnabled = true\n"
                     "    rainAngle = 95\n"
                     "    rainSwayAmount = -4\n"
                     "    sunSwaySpeed = 1000\n"
                     "    sunAngle = -35\n");
    world.WriteAsset("levels/lost.scene",
                     "object \"Level Weather\"\n"
                     "  component WeatherConfig\n"
                     "    background = data:data/backgrounds/nowhere\n");
    world.engine().CreateEmptyScene("holder");

    Scene* wet = world.engine().LoadSceneNow("levels/wet");
    ASSERT_NE(wet, nullptr);
    // Has to stop the test on failure, because the next line reads the first object.
    ASSERT_EQ(wet->objects().size(), 1u) << "the level loads";
    auto* w = wet->objects()[0]->GetComponent<WeatherConfig>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->rainEnabled);
    EXPECT_FLOAT_EQ(w->rainAngle, 20) << "out of range: the default";
    EXPECT_FLOAT_EQ(w->rainSwayAmount, 15);
    EXPECT_FLOAT_EQ(w->sunSwaySpeed, 0.1f);
    EXPECT_FLOAT_EQ(w->sunAngle, -35) << "a slant the other way is fine";
    // A backdrop that does exist is resolved, even in a file with bad values. This sets it apart
    // from the null in the second level.
    ASSERT_NE(w->background, nullptr);
    EXPECT_TRUE(world.LogContains("levels/wet.scene:5")) << "rainAngle's line";
    EXPECT_TRUE(world.LogContains("levels/wet.scene:6"));
    EXPECT_TRUE(world.LogContains("levels/wet.scene:7"));
    // -35 is within range, so its line must not be reported; only the three bad values are.
    EXPECT_FALSE(world.LogContains("levels/wet.scene:8"));

    Scene* lost = world.engine().LoadSceneNow("levels/lost");
    ASSERT_NE(lost, nullptr);
    ASSERT_EQ(lost->objects().size(), 1u) << "a missing backdrop does not empty the level";
    EXPECT_EQ(lost->objects()[0]->GetComponent<WeatherConfig>()->background, nullptr);
    EXPECT_TRUE(world.LogContains("levels/lost.scene:3"));
    // The report has to carry the name of the backdrop that was not found, besides the file and
    // line.
    EXPECT_TRUE(world.LogContains("nowhere"));
}

}  // namespace
}  // namespace pel
