#include "levels/scene_reference.h"

#include <gtest/gtest.h>

#include "levels/game_manager.h"
#include "support/test_world.h"

namespace pel {
namespace {

TEST(SceneReferenceTest, ReadsAsItsPath) {
    SceneReference s("levels/test-level");
    EXPECT_EQ(s.ScenePath(), "levels/test-level");
    EXPECT_EQ(std::string(s), "levels/test-level");
    s.SetScenePath("scenes/boot");
    EXPECT_EQ(s.scenePath, "scenes/boot");
    EXPECT_TRUE(SceneReference().scenePath.empty());
}

// Scene names in data: a scene: name or a string, checked against the content when it is read.
TEST(SceneReferenceTest, DataNamesAScene) {
    struct Case {
        const char* value;
        const char* path;   // expected, when it loads
        const char* error;  // expected part of the message, when it does not
    };
    const Case cases[] = {
        {"scene:levels/a", "levels/a", nullptr},
        {"\"levels/a\"", "levels/a", nullptr},
        {"none", "", nullptr},
        {"scene:levels/missing", nullptr, "no scene 'levels/missing'"},
        {"12", nullptr, "expected a scene name"},
        {"\"\"", nullptr, "empty scene name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        test::TestWorld world;
        world.WriteAsset("levels/a.scene", "object A\n");
        world.WriteAsset("scenes/s.scene", std::string("object GM\n  component GameManager\n    worldMap = ") + c.value + "\n");
        Scene* s = world.engine().LoadSceneNow("scenes/s");
        if (c.path) {
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(world.engine().FindObjectOfType<GameManager>()->worldMap.scenePath, c.path);
        } else {
            EXPECT_EQ(s, nullptr);
            EXPECT_TRUE(world.LogContains(c.error));
            EXPECT_TRUE(world.LogContains("scenes/s.scene:3")) << "the message names the file and line";
        }
    }
}

}  // namespace
}  // namespace pel
