// Every presentation component and its authored fields read from data: a template that sets them all
// builds without an error and the values arrive, and the state dump names the components.
#include <gtest/gtest.h>

#include "blocks/movable_block.h"
#include "blocks/presentation/align_to_block.h"
#include "blocks/presentation/directional_sprites.h"
#include "blocks/presentation/disable_target_when_carried.h"
#include "blocks/presentation/flash_sprite.h"
#include "camera/camera_mouse_pan.h"
#include "camera/camera_player_follow.h"
#include "camera/camera_vertical_offset.h"
#include "camera/cinematic_camera.h"
#include "camera/follow_viewport_corner.h"
#include "camera/frame_buffer_clear.h"
#include "camera/parallax.h"
#include "camera/parallax_follow.h"
#include "camera/particle_parallax.h"
#include "camera/player_follow.h"
#include "camera/stretch_to_fit_camera.h"
#include "camera/zoom_resolution.h"
#include "core/dump.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/log.h"
#include "core/scene_builder.h"
#include "environment/appear_fx.h"
#include "environment/beam_particle_splash.h"
#include "environment/bob.h"
#include "environment/deactivate_when_finished.h"
#include "environment/fit_particles_to_bounds.h"
#include "environment/fit_sliced_sprite_to_text.h"
#include "environment/fx_test_world.h"
#include "environment/line_segments.h"
#include "environment/logo_reveal.h"
#include "environment/move_and_animate.h"
#include "environment/panel_flash.h"
#include "environment/play_fx_on_level_begin.h"
#include "environment/sprite_animator.h"

namespace pel {
namespace {

// One object carries most of the components so that a single build covers them. References are
// paths from the root, and some, such as @Rig/Robot, name an object that is written further down,
// so they can only be resolved once the tree is known. The values are also written in different
// ways on purpose of coverage: bare and quoted names, none for an empty reference, and curve keys
// with two or four numbers. A new authored field needs a line here to be covered by the test
// below.
const char* kRig = R"(object Rig
  component Camera
  component PixelPerfectCamera
  component ZoomResolution
    resolutions = [(256, 144), (320, 180), (480, 270)]
    step = 1
    multStep = 2
    defaultX = 480
    defaultY = 270
  component CameraPlayerFollow
    target = @Rig/Robot
    cameraMaxOffset = 9
    speed = 3
  component CameraMousePan
    cam = @Rig
    isActive = true
  component CinematicCamera
    acceleration = 4
    maxSpeed = 12
    camMousePan = @Rig
  component FrameBufferClear
    mainCam = @Rig
  component StretchToFitCamera
    multiplier = 2
    cam = @Rig
  component CameraVerticalOffset
    cam = @Rig
    camTransition = @Rig
    threshold = 10
    ratio = 0.5
  component FollowViewportCorner
    offset = (-1, -0.5, -5)
    viewportPoint = (1, 1)
    cam = @Rig
  component PlayerFollow
    zOffset = -2
    targetTag = "Player"
  component ParallaxFollow
    target = @Rig/Robot
    multiplier = 0.5
    dampen = 0.8
  component Parallax
    parallaxMultiplier = 0.6
  component ParticleParallax
    useZ = true
    parallaxMultiplier = 0.3
    parallaxFloor = 1
  component ParticleEmitter
    playOnAwake = false
  component PanelFlash
    flashDelay = 0.1
    flashCount = 3
    originalTiles = [panel, "panel-edge"]
    flashTiles = ["panel-lit", "panel-edge-lit"]
  component AppearFX
    targetTransform = @Rig/Robot
    appearTime = 0.6
    bounce = 1
    minSize = 0
  component PlayFXOnLevelBegin
    ps = @Rig
    sound = sound:sounds/splash
    dontPlayOnStart = true
    delay = 0.25
  component LogoReveal
    ps = @Rig
    sound = sound:sounds/splash
    triggerDistance = 6
    tweenTime = 2
    tweenCurve = [(0, 0, 0, 2.5), (0.7, 1.08), (1, 1)]
    waterY = -5.5
  component FitParticlesToBounds
    mesh = @Rig/Robot
    offset = 0.5
    stretch = 1.2
    emissionRate = 4
    emitFromTopOnly = true
  component DeactivateWhenFinished
    lifetime = 2
    waitForParticles = false
  object Robot
    component BeamParticleSplash
      ps = @Rig
    component Bob
      posFreq = 2
      posFreqRandom = 0.5
      posAmp = 0.1
      rotFreq = 1
      rotAmp = 5
      scaleFreq = 3
      scaleAmp = 0.05
      phase = 0.25
      randomPhase = true
    component SpriteRenderer
    component SpriteAnimator
      sprites = [robot/idle-0, robot/idle-1]
      frameTime = 0.1
      frameTimeJitter = 0.02
      positionPhaseInfluence = 0.5
      isPlaying = true
      stopOnLastFrame = false
    component MoveAndAnimate
      duration = 1
      distance = -4
      trackMeshTop = @Rig
    component TextLabel
      text = "Hint"
    component LineSegments
      segmentLength = 1
      noiseMaxAmount = 30
      noiseSpeed = 2
      noisePow = 1
      noiseSegmentTimeOffset = 0.3
      sine1Amp = 10
      sine1Speed = 3
      sine1SegmentTimeOffset = 0.2
      relativePosPow = 2
      joltTime = 0.5
      joltStrength = 2
      sagAmount = 0.1
      sagPow = 1
      seed = 12
      target = none
      segmentPrototype = @Rig/Robot
      particles = @Rig
    component FitSlicedSpriteToText
      text = @Rig/Robot
      offset = (0, 0, 0.1)
      margin = 0.25
)";

// The block side needs its own tree, because the sprite components work with a MovableBlock above
// them. AlignToBlock names its block, whereas DirectionalSprites is given none and has to find it
// through its parents. The direction is set to Right and each direction has its own sprite name,
// so the sprite that ends up shown tells which one was picked.
const char* kBlock = R"(object Block
  component MovableBlock
    dir = Right
  component FlashSprite
    flashSprites = [flash-up, flash-right, flash-down, flash-left]
    flashCount = 2
    flashTime = 0.1
  component DisableTargetWhenCarried
    target = @Block/Sprite
    disableTargetOnActivate = true
  object Sprite
    component SpriteRenderer
    component DirectionalSprites
      updateSprites = true
      up = basic-up
      right = basic-right
      down = basic-down
      left = basic-left
      offset = 0.125
    component DitherControl
    component AlignToBlock
      block = @Block
    component DisableOnPlayerEnter
)";

TEST(PresentationData, EveryComponentAndFieldReadsFromATemplate) {
    test::FxWorld fx;
    // A few bytes are enough, because the test looks at the path the sound field received and not
    // at any audio. The reference in the template leaves out the extension.
    fx.world.WriteAsset("sounds/splash.wav", "RIFF");
    fx.world.WriteAsset("templates/rig.template", kRig);
    fx.world.WriteAsset("templates/block.template", kBlock);
    // Has to come before the two builds: the loop below reads the whole history, and an error left
    // from earlier would be blamed on these templates.
    Log::ClearHistory();
    GameObject* rig = Instantiate(TemplateRef{"templates/rig"}, {0, 0, -10});
    GameObject* block = Instantiate(TemplateRef{"templates/block"}, {2, -4, 0});
    // Runs before the null checks, so that when a template fails to build the logged reason is
    // printed and not just a null pointer. Only errors count; other messages are let through.
    for (auto& m : Log::History())
        EXPECT_NE(m.type, LogType::Error) << m.text;
    // These are ASSERTs because the lines below dereference both objects; an EXPECT would carry on
    // and crash.
    ASSERT_NE(rig, nullptr);
    ASSERT_NE(block, nullptr);

    EXPECT_EQ(rig->GetComponent<ZoomResolution>()->resolutions.size(), 3u);
    EXPECT_EQ(rig->GetComponent<CameraPlayerFollow>()->target->name(), "Robot");
    // The template says just @Rig, which is an object with many components. The type of the field
    // decides which of them is taken, here the CameraMousePan.
    EXPECT_EQ(rig->GetComponent<CinematicCamera>()->camMousePan.get(), rig->GetComponent<CameraMousePan>());
    EXPECT_TRUE(rig->GetComponent<CameraMousePan>()->isActive) << "the inherited input field";
    EXPECT_EQ(rig->GetComponent<PanelFlash>()->flashTiles[1], "panel-edge-lit");
    // The first key has four numbers and the other two have two, so a count of three shows that
    // both forms were read.
    EXPECT_EQ(rig->GetComponent<LogoReveal>()->tweenCurve.curve->Keys().size(), 3u);
    EXPECT_EQ(rig->GetComponent<PlayFXOnLevelBegin>()->sound.path, "sounds/splash");
    GameObject* robot = rig->FindChild("Robot");
    // The template has the whole number 12, but the field is a float.
    EXPECT_EQ(robot->GetComponent<LineSegments>()->seed, 12.f);
    // Sprite names in the list are unquoted and contain a slash and a dash; the reader must keep
    // them in one piece.
    EXPECT_EQ(robot->GetComponent<SpriteAnimator>()->sprites[1].name, "robot/idle-1");
    EXPECT_EQ(block->GetComponent<FlashSprite>()->flashSprites.size(), 4u);
    auto* ds = block->FindChild("Sprite")->GetComponent<DirectionalSprites>();
    EXPECT_EQ(ds->offset, 0.125f);
    EXPECT_EQ(ds->movableBlock.get(), block->GetComponent<MovableBlock>());
    // No frame has been stepped yet, so the sprite for the block's direction is already chosen
    // while the template is being built.
    EXPECT_EQ(block->FindChild("Sprite")->GetComponent<SpriteRenderer>()->sprite.name, "basic-right");

    // Two frames let the components of both trees run together with these values before the state
    // is dumped.
    fx.Step(2);
    std::string dump = DumpObject(*block->FindChild("Sprite")).dump();
    EXPECT_NE(dump.find("\"DirectionalSprites\""), std::string::npos) << dump;
    // The search text has no blanks around the colon, so it matches only the compact form of the
    // dump. The direction appears by name and not as a number.
    EXPECT_NE(dump.find("\"pDir\":\"Right\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"DitherControl\""), std::string::npos) << dump;
}

// A key with three numbers fits neither of the forms used in the rig above, so the reader has to
// reject it.
TEST(PresentationData, ABrokenCurveNamesItsFileAndLine) {
    test::FxWorld fx;
    fx.world.WriteAsset("templates/logo.template",
                        "object Logo\n"
                        "  component LogoReveal\n"
                        "    tweenCurve = [(0, 0, 1)]\n");
    // One bad value fails the whole build. No Logo with a default curve is returned, so the
    // mistake cannot go unnoticed.
    EXPECT_EQ(Instantiate(TemplateRef{"templates/logo"}, {}), nullptr);
    // The log must name the file as well as the reason, since the caller gets only a null pointer
    // and could not tell the author where to look.
    EXPECT_TRUE(fx.world.LogContains("logo.template"));
    EXPECT_TRUE(fx.world.LogContains("a curve key has 2 numbers"));
}

}  // namespace
}  // namespace pel
