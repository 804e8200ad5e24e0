// Where the world map keeps the large preview: at an anchor of the view plus an offset, in the view of
// the map's own camera even while a level's camera is still loaded on the way back from a level.
#include <gtest/gtest.h>

#include "core/application.h"
#include "core/scene2d/camera.h"
#include "support/test_world.h"
#include "worldmap/level_thumbnail_aligner.h"

namespace pel {
namespace {

constexpr const char* kMap = R"(object "Map Camera"
  tag MainCamera
  at (4, 1, -10)
  component Camera
    orthographicSize = 9
object Preview
  at (0, 0, -1)
  component LevelThumbnailAligner
    offset = (-12, 0.75)
    pivotX = 1
    pivotY = 0
    minAspectRatio = 1.2
    alwaysUpdate = true
)";

// A level's camera: elsewhere, and showing a different size of the world.
constexpr const char* kLevelCommon = R"(object "Level Camera"
  tag MainCamera
  at (40, -20, -10)
  component Camera
    orthographicSize = 5
)";

class PreviewPlacement : public ::testing::Test {
protected:
    test::TestWorld world;
    void SetUp() override {
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
        world.WriteProject(R"(["scenes/level-common", "scenes/world-map"])");
        world.WriteAsset("scenes/world-map.scene", kMap);
        world.WriteAsset("scenes/level-common.scene", kLevelCommon);
    }
    void TearDown() override {
        Application::screenWidth = 1280;
        Application::screenHeight = 720;
    }
    Vec3 Preview() { return world.engine().FindByName("Preview")->position(); }
    // The lower-right corner of the map camera's view, moved by the offset.
    Vec3 Expected() {
        Camera* cam = world.engine().FindByName("Map Camera")->GetComponent<Camera>();
        const Vec3 lowerLeft = cam->ViewportToWorldPoint({0, 0, 0});
        const Vec3 upperRight = cam->ViewportToWorldPoint({1, 1, 0});
        return {upperRight.x - 12, lowerLeft.y + 0.75f, -1};
    }
};

TEST_F(PreviewPlacement, SitsAtItsAnchorOfTheViewAndHidesInNarrowViews) {
    ASSERT_NE(world.engine().LoadSceneNow("scenes/world-map"), nullptr);
    world.Step(2);
    EXPECT_EQ(Preview(), Expected());
    EXPECT_EQ(Preview(), (Vec3{4 + 16 - 12, 1 - 9 + 0.75f, -1})) << "16 units right of the centre at 16:9";
    Application::screenWidth = 700;  // narrower than 1.2 : 1
    world.Step();
    EXPECT_EQ(Preview().y, LevelThumbnailAligner::kHiddenY);
    Application::screenWidth = 1280;
    world.Step();
    EXPECT_EQ(Preview(), Expected());
}

// On the way back from a level the level-common scene, with its own main camera, stays loaded for the
// map's first frames and goes afterwards.
TEST_F(PreviewPlacement, FollowsTheMapsCameraWhileALevelsCameraIsStillLoadedAndAfterItGoes) {
    ASSERT_NE(world.engine().LoadSceneNow("scenes/level-common"), nullptr);
    ASSERT_NE(world.engine().LoadSceneNow("scenes/world-map"), nullptr);
    world.Step(2);
    EXPECT_EQ(Preview(), Expected()) << "placed in the map's view, not the level's";
    world.engine().UnloadSceneAsync("scenes/level-common");
    world.Step(2);
    ASSERT_EQ(world.engine().GetSceneByPath("scenes/level-common"), nullptr);
    world.engine().FindByName("Map Camera")->SetPosition({10, 3, -10});
    world.Step(2);
    EXPECT_EQ(Preview(), Expected()) << "still following the map's camera as it moves";
}

}  // namespace
}  // namespace pel
