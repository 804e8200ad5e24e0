// The small components around the main camera: pinning to the view, stretching, following the player,
// parallax layers and particles, the vertical offset and the development camera.
#include <gtest/gtest.h>

#include <functional>

#include "camera/camera_player_follow.h"
#include "camera/camera_vertical_offset.h"
#include "camera/cinematic_camera.h"
#include "camera/follow_viewport_corner.h"
#include "camera/parallax.h"
#include "camera/parallax_follow.h"
#include "camera/particle_parallax.h"
#include "camera/player_follow.h"
#include "camera/stand_in_camera.h"
#include "camera/stretch_to_fit_camera.h"
#include "core/application.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/particle_emitter.h"
#include "environment/fx_test_world.h"

namespace pel {
namespace {

// Each test gets its own world holding one tagged main camera, adds the component to be checked,
// lets frames run and compares the result with numbers worked out by hand. The camera sits at x
// and y zero, so a change to its position, its size or the screen's aspect here shifts the
// expected values of the tests that use the view.
class CameraHelpersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The screen size is static and outlives a single test, so it is set again here; the view
        // widths below rely on the 16:9 aspect.
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
        camObj = fx.Object("Main Camera", {0, 0, -10});
        camObj->SetTag("MainCamera");
        cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 9;  // 16 x 9 half extents at 16:9
    }
    test::FxWorld fx;
    GameObject* camObj = nullptr;
    Camera* cam = nullptr;
};

// The boot scene's stand-in draws the screen exactly while no main camera is on, whichever way the main
// camera comes and goes: its component switched, its object or a parent switched, or destroyed.
TEST_F(CameraHelpersTest, TheStandInCameraDrawsExactlyWhileNoMainCameraIsOn) {
    GameObject* standInObject = fx.Object("Stand-in Camera", {0, 0, -10});
    Camera* standIn = standInObject->AddComponent<Camera>();
    standInObject->AddComponent<StandInCamera>();
    GameObject* rig = fx.Object("Rig", {0, 0, 0});
    // Under a parent the main camera can also be switched off from above, while its own component
    // stays enabled.
    camObj->SetParent(rig, false);
    fx.Step();
    EXPECT_FALSE(standIn->enabled()) << "beside a main camera";
    const struct {
        const char* what;
        std::function<void()> change;
        bool standInOn;
    } steps[] = {
        {"the main camera switched off", [&] { cam->SetEnabled(false); }, true},
        {"switched on again", [&] { cam->SetEnabled(true); }, false},
        {"its parent switched off", [&] { rig->SetActive(false); }, true},
        {"its parent switched on again", [&] { rig->SetActive(true); }, false},
        {"a second main camera comes", [&] {
             GameObject* o = fx.Object("Second Camera", {0, 0, -10});
             o->SetTag("MainCamera");
             o->AddComponent<Camera>();
         }, false},
        {"the first destroyed", [&] { Engine::Destroy(camObj); }, false},
        {"the second destroyed", [&] { Engine::Destroy(Engine::Get().FindByName("Second Camera")); }, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        fx.Step();
        EXPECT_EQ(standIn->enabled(), s.standInOn);
        fx.Step(3);
        EXPECT_EQ(standIn->enabled(), s.standInOn) << "and stays so while nothing changes";
    }
}

TEST_F(CameraHelpersTest, APinnedObjectIsReplacedEveryFrameForHalfASecondThenOnlyWhenTheViewChanges) {
    // Created inactive so that the camera, the viewport point and the offset are all set before
    // the component first runs.
    GameObject* o = fx.Inactive("Level Name");
    auto* pin = o->AddComponent<FollowViewportCorner>();
    pin->cam = cam;
    pin->viewportPoint = {1, 1};
    pin->offset = {-1, -0.5f, -5};
    o->SetActive(true);
    fx.Step(2);
    // 16 - 1 = 15 and 9 - 0.5 = 8.5. The z is the offset's own -5, not added to the camera's -10.
    EXPECT_EQ(o->position(), Vec3(15, 8.5f, -5)) << "the top right corner plus the offset";

    camObj->SetPosition({4, 0, -10});  // the camera moves without changing its view size
    fx.StepSeconds(0.2);
    EXPECT_EQ(o->position(), Vec3(19, 8.5f, -5)) << "still re-pinned during the first half second";

    // With the 0.2 seconds above this passes the half second. A re-pin after the move back to x 0
    // would give 15, so an unchanged 19 shows that none took place.
    fx.StepSeconds(0.4);
    camObj->SetPosition({0, 0, -10});
    fx.Step(3);
    EXPECT_EQ(o->position(), Vec3(19, 8.5f, -5)) << "afterwards a move alone does not re-pin";

    // The re-pin also picks up the earlier move back to x 0: the half width is now 17.78, less 1
    // gives 16.78, where a camera still taken to be at x 4 would give 20.78.
    cam->orthographicSize = 10;
    fx.Step(2);
    EXPECT_NEAR(o->position().x, 10 * 16.f / 9.f - 1, 1e-4) << "a zoom re-pins";
    EXPECT_NEAR(o->position().y, 9.5f, 1e-4);
}

TEST_F(CameraHelpersTest, StretchToFitSpansHalfTheViewWidth) {
    GameObject* o = fx.Object("Backdrop");
    o->transform().SetLocalScale({1, 3, 1});
    auto* s = o->AddComponent<StretchToFitCamera>();
    s->cam = cam;
    s->multiplier = 2;
    fx.Step();
    // Half the view width, 16, times the multiplier 2 gives 32; the y scale keeps its 3.
    EXPECT_NEAR(o->transform().localScale().x, 9 * 16.f / 9.f * 2, 1e-4);
    EXPECT_EQ(o->transform().localScale().y, 3.f);
}

TEST_F(CameraHelpersTest, PlayerFollowFindsThePlayerByTagAndFollowsFromTheNextFrame) {
    GameObject* debris = fx.Object("Wind Debris", {0, 0, 0});
    auto* f = debris->AddComponent<PlayerFollow>();
    f->zOffset = -2;
    fx.Step();
    EXPECT_EQ(debris->position(), Vec3(0, 0, 0)) << "no player yet";
    GameObject* player = fx.Object("Robot", {5, -3, 0.5f});
    player->SetTag("Player");
    fx.Step();
    EXPECT_EQ(f->target.get(), player);
    EXPECT_EQ(debris->position(), Vec3(0, 0, 0)) << "the frame that finds it does not move yet";
    // Finding the target and moving to it take separate frames. The z offset is added to the
    // player's z: 0.5 - 2 = -1.5.
    fx.Step();
    EXPECT_EQ(debris->position(), Vec3(5, -3, -1.5f));
}

TEST_F(CameraHelpersTest, ParallaxLayersMoveWithTheCameraByTheirFactor) {
    GameObject* layer = fx.Object("Background Middle", {0, 2, 3});
    layer->AddComponent<Parallax>()->parallaxMultiplier = 0.6f;
    // The camera moves in y as well, so the layer's unchanged y of 2 shows that only x is shifted:
    // 10 * 0.6 = 6.
    camObj->SetPosition({10, 5, -10});
    fx.Step();
    EXPECT_EQ(layer->transform().localPosition(), Vec3(6, 2, 3));
}

TEST_F(CameraHelpersTest, ParallaxFollowSnapsToTheArtPixelGridAndDampsTowardsItsGoal) {
    auto* pp = camObj->AddComponent<PixelPerfectCamera>();
    pp->assetsPixelsPerUnit = 8;
    GameObject* player = fx.Object("Robot", {3.33f, -4, 0});
    GameObject* layer = fx.Inactive("Background Back", {0, 1, 2});
    auto* f = layer->AddComponent<ParallaxFollow>();
    f->target = player;
    f->multiplier = 0.5f;
    layer->SetActive(true);
    fx.Step();
    // The player's x on the 1/8 grid is 3.375; half of it.
    EXPECT_EQ(layer->transform().localPosition(), Vec3(1.6875f, 1, 2));

    f->dampen = 0.5f;
    player->SetPosition({-4, -4, 0});
    fx.Step();
    Vec3 p = layer->transform().localPosition();
    // The goal is -4 * 0.5 = -2 and the layer starts 3.6875 away from it. Half that distance
    // leaves it at -0.15625, which the 1/8 grid rounds to -0.125.
    EXPECT_EQ(p.x, pp->RoundToPixel({-2 + (1.6875f + 2) * 0.5f, 0, 0}).x) << "half way, on the pixel grid";
    fx.Step(40);
    EXPECT_NEAR(layer->transform().localPosition().x, -2, 0.125f) << "settles on the goal";
    EXPECT_EQ(layer->transform().localPosition().y, 1.f);
}

TEST_F(CameraHelpersTest, ParticleParallaxShiftsParticlesByDepthAndStartsFromCameraXZero) {
    GameObject* o = fx.Inactive("Particles Back", {}, camObj);
    auto* ps = o->AddComponent<ParticleEmitter>();
    // The emitter must not add particles of its own, because the checks below address the two
    // emitted by hand as 0 and 1.
    ps->playOnAwake = false;
    auto* par = o->AddComponent<ParticleParallax>();
    par->parallaxMultiplier = 0.5f;
    par->parallaxFloor = 1;
    o->SetActive(true);
    ps->Emit({0, 2, 0}, {}, 0.25f, 100, Color());
    ps->Emit({0, -3, 4}, {}, 0.25f, 100, Color());
    camObj->SetPosition({2, 0, -10});
    // Called directly instead of stepping the world, so the change in x comes from the parallax
    // alone.
    par->OnUpdate();
    EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 0.5f * 2 * (1 + 2)) << "as if the camera had come from 0";
    // The depth is the size of y whatever its sign, so -3 counts as 3 and the shift is 0.5 * 2 *
    // (1 + 3) = 4.
    EXPECT_FLOAT_EQ(ps->particles()[1].position.x, 0.5f * 2 * (1 + 3));
    EXPECT_EQ(par->px, 2.f);

    // Shifts add up from one update to the next. The camera goes back by 1 from the remembered 2,
    // which takes the particles from 3 to 2.5 (z 0) and from 4 to 1.5 (z 4).
    par->useZ = true;
    camObj->SetPosition({1, 0, -10});
    par->OnUpdate();
    EXPECT_FLOAT_EQ(ps->particles()[0].position.x, 3 - 0.5f * (1 + 0)) << "by z now";
    EXPECT_FLOAT_EQ(ps->particles()[1].position.x, 4 - 0.5f * (1 + 4));
}

TEST_F(CameraHelpersTest, TheVerticalOffsetLowersItsObjectOnceZoomedOutPastTheThreshold) {
    GameObject* water = fx.Object("Water", {0, 0, 0}, camObj);
    water->transform().SetLocalPosition({1, 0, 5});
    auto* v = water->AddComponent<CameraVerticalOffset>();
    v->cam = cam;
    v->threshold = 10;
    v->ratio = 0.5f;
    fx.Step();
    EXPECT_EQ(v->offset, 0.f);
    EXPECT_EQ(water->transform().localPosition(), Vec3(1, 0, 5));
    // 12 is 2 past the threshold, and 2 * 0.5 lowers the object by 1. Below the threshold the
    // offset is held at 0: size 9 did not raise the object by 0.5.
    cam->orthographicSize = 12;
    fx.Step();
    EXPECT_EQ(v->offset, -1.f);
    EXPECT_EQ(water->transform().localPosition(), Vec3(1, -1, 5));
}

TEST_F(CameraHelpersTest, TheCinematicCameraSwitchesItselfOffOutsideTheAuthoringTool) {
    // The follow has to be there first, because the link to it is checked before any frame has
    // run.
    auto* follow = camObj->AddComponent<CameraPlayerFollow>();
    auto* cine = camObj->AddComponent<CinematicCamera>();
    EXPECT_FALSE(cine->enabled());
    EXPECT_EQ(cine->camPlayerFollow.get(), follow);
    fx.Step(3);
    EXPECT_TRUE(follow->enabled()) << "the follow is left as it was";
}

}  // namespace
}  // namespace pel
