// The hints written into the shipped levels: every level that teaches a mechanism has one (the later
// levels, which combine what was taught, go without), each is filled in, names a button the shipped
// controller bindings really have, its area covers somewhere the robot can stand, and at every text size
// it stays on the screen.
#include <algorithm>
#include <iterator>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/scene2d/camera.h"
#include "core/storage.h"
#include "core/input/input_system.h"
#include "core/scene.h"
#include "core/scene2d/text_label.h"
#include "grid/map.h"
#include "support/level_play.h"
#include "support/temp_dir.h"
#include "support/test_world.h"
#include "ui/tutorial_text.h"

namespace pel::test {
namespace {

namespace fs = std::filesystem;

// Returns stems without ".scene", ready to follow "levels/" in a scene name. Directory iteration
// has no fixed order, so the names are sorted to keep runs comparable.
std::vector<std::string> ShippedLevels() {
    std::vector<std::string> names;
    for (auto& f : fs::directory_iterator(fs::path(PELLIMOR_SOURCE_ASSETS) / "levels"))
        if (f.path().extension() == ".scene" && f.path().stem() != "test-level") names.push_back(f.path().stem());
    std::sort(names.begin(), names.end());
    return names;
}

// Some cell of the map that the robot can stand in has its feet inside the hint's area.
bool AreaHasStandingRoom(const TutorialText& hint, const Map& map) {
    // The scan reaches 2 units past the area on each side, because int() cuts towards zero and the
    // feet lie almost a unit below the cell's centre.
    const Rect& a = hint.area;
    for (int x = int(a.x) - 2; x <= int(a.x + a.width) + 2; ++x)
        for (int y = int(a.y) - 2; y <= int(a.y + a.height) + 2; ++y) {
            // Cells are centred on even coordinates, two units apart. A negative odd value gives
            // -1 here, which also counts as odd.
            if (x % 2 || y % 2) continue;
            const Vec2i cell{x, y};
            // Standing needs a free cell with a solid one directly below it.
            if (map.IsMapSolidAt(cell) || !map.IsMapSolidAt(cell + Vec2i{0, -2})) continue;
            // The feet are 0.95 below the centre: a cell at y 0 is tested at y -0.95.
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

// At every text size the hints of a level stay inside the screen, clear of its edges: a hint placed near
// a wall slides in from where it stands rather than run off the screen's side. Measured at 1280 x 720
// on the climbing level, whose first hint stands near the left wall.
TEST(ShippedHintsTest, AtEveryTextSizeAShownHintStaysInsideTheScreen) {
    for (int textSize : {0, 1, 2}) {
        SCOPED_TRACE("text size " + std::to_string(textSize));
        TempDir data("pellimor-hint-size");
        ASSERT_TRUE(Storage::WriteAllText((data.path() / "settings.json").string(),
                                          R"({"settingsInt": [{"key": "TextSize", "value": )" +
                                              std::to_string(textSize) + "}]}"));
        bool seen = false;
        LevelPlay play;
        play.level = "levels/02-climb";
        play.dataDir = data.path().string();
        play.frames = 160;
        play.dump = false;
        PlayLevel(play, [&](GameSession&, int frame) {
            if (frame + 1 < play.frames) return true;
            const Camera* cam = Camera::main();
            if (!cam) {
                ADD_FAILURE() << "no main camera";
                return false;
            }
            const float viewX = cam->transform().position().x, halfView = cam->orthographicSize * cam->aspect();
            const Scene* level = Engine::Get().GetSceneByPath(play.level);
            if (!level) {
                ADD_FAILURE() << "the level is not loaded";
                return false;
            }
            for (auto& o : level->objects()) {
                const TutorialText* h = o->GetComponent<TutorialText>();
                const TextLabel* label = o->GetComponent<TextLabel>();
                if (!h || !label || !h->isVisible) continue;
                seen = true;
                // The backing reaches a quarter unit past the text on each side.
                const float half = EstimateTextSize(h->text, label->drawPixelSize()).x / 2 + 0.25f;
                const float x = h->transform().position().x;
                EXPECT_GE(x - half, viewX - halfView + 0.5f) << h->gameObject()->name() << " runs off the left";
                EXPECT_LE(x + half, viewX + halfView - 0.5f) << h->gameObject()->name() << " runs off the right";
            }
            return false;
        });
        EXPECT_TRUE(seen) << "the first hint shows where the robot starts";
    }
}

}  // namespace
}  // namespace pel::test
