// The hints written into the shipped levels: every level that teaches a mechanism has one (the later
// levels, which combine what was taught, go without), each is filled in, names a button the shipped
// controller bindings really have, and its area covers somewhere the robot can stand.
#include <algorithm>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/scene.h"
#include "core/scene2d/text_label.h"
#include "grid/map.h"
#include "support/test_world.h"
#include "ui/tutorial_text.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (auto& f : fs::directory_iterator(fs::path(PELLIMOR_SOURCE_ASSETS) / "levels"))
        if (f.path().extension() == ".scene" && f.path().stem() != "test-level") names.push_back(f.path().stem());
    std::sort(names.begin(), names.end());
    return names;
}

// Some cell of the map that the robot can stand in has its feet inside the hint's area.
bool AreaHasStandingRoom(const TutorialText& hint, const Map& map) {
    const Rect& a = hint.area;
    for (int x = int(a.x) - 2; x <= int(a.x + a.width) + 2; ++x)
        for (int y = int(a.y) - 2; y <= int(a.y + a.height) + 2; ++y) {
            if (x % 2 || y % 2) continue;
            const Vec2i cell{x, y};
            if (map.IsMapSolidAt(cell) || !map.IsMapSolidAt(cell + Vec2i{0, -2})) continue;
            if (hint.InArea({float(x), float(y) - 1 + 0.05f})) return true;
        }
    return false;
}

// The levels that teach a mechanism, or a new use of one, for the first time.
const char* const kTeachingLevels[] = {"01-walk",       "02-climb",       "03-lift",          "04-beams",
                                       "05-panels",     "06-gates",       "07-locks",         "08-pistons",
                                       "09-teleporters", "10-duplicator", "11-fireworks",     "12-floating-stair",
                                       "13-overhead",   "15-elevator",    "17-cancel-out",    "18-sealed-room",
                                       "19-piston-step", "31-headroom",   "41-return-ticket"};

TEST(ShippedHintsTest, EveryTeachingLevelHasAHintAndEveryHintCanShow) {
    const std::vector<std::string> levels = ShippedLevels();
    ASSERT_GE(levels.size(), 3u);
    for (const std::string& level : levels) {
        SCOPED_TRACE(level);
        TestWorld world(true);
        InputSystem input;
        input.LoadBindings((fs::path(PELLIMOR_SOURCE_ASSETS) / "input/default-bindings.json").string(),
                           world.dataDir());
        Engine& e = world.engine();
        ASSERT_NE(e.LoadSceneNow("scenes/level-common"), nullptr);
        Scene* scene = e.LoadSceneNow("levels/" + level);
        ASSERT_NE(scene, nullptr);
        e.SetActiveScene(scene);
        world.Step(2);
        ASSERT_TRUE(Map::instance);

        std::vector<TutorialText*> hints;
        for (auto& o : scene->objects())
            if (auto* h = o->GetComponent<TutorialText>()) hints.push_back(h);
        const bool teaches =
            std::find(std::begin(kTeachingLevels), std::end(kTeachingLevels), level) != std::end(kTeachingLevels);
        if (teaches) {
            EXPECT_FALSE(hints.empty()) << "a teaching level without a hint";
        } else {
            // A level that combines what was taught leaves the player to find the way.
            EXPECT_TRUE(hints.empty()) << "a hint in a level that teaches nothing new";
        }
        for (TutorialText* h : hints) {
            SCOPED_TRACE(h->gameObject()->name());
            EXPECT_NE(h->gameObject()->GetComponent<TextLabel>(), nullptr);
            EXPECT_FALSE(h->baseText.empty());
            EXPECT_FALSE(h->keyboardText.empty());
            EXPECT_FALSE(h->textWhenJoystickPresent.empty());
            EXPECT_GT(h->area.width, 0);
            EXPECT_GT(h->area.height, 0);
            EXPECT_GT(h->delay, 0);
            if (!h->joystickButtonAction.empty()) {
                EXPECT_NE(input.GetControllerButtonName(h->joystickButtonAction), "")
                    << "the controller ending would start with no button";
            }
            EXPECT_TRUE(AreaHasStandingRoom(*h, *Map::instance)) << "the robot can never stand in the area";
        }
    }
}

}  // namespace
}  // namespace pel::test
