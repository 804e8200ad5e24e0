// The world-map selector and its input: captions, moves and their auto-repeat, starting and refusing,
// clicks, drags and the debug keys.
#include <gtest/gtest.h>

#include "camera/parallax_follow.h"
#include "core/scene2d/camera.h"
#include "core/storage.h"
#include "core/ui/canvas.h"
#include "core/ui/rect_transform.h"
#include "core/ui/ui_image.h"
#include "levels/level_manager.h"
#include "progress/settings.h"
#include "worldmap/world_map_fixture.h"

namespace pel {
namespace {

using test::LockText;
using test::NodeText;

// A (0, 0) start with an Atom, B (2, 0) shut, P (4, 2) completed without an Atom, lock L (6, 0) needing
// 3, R (20, 0) far right; the selector keeps within x 0..20, y -2..2; the view is 32 x 18 units around
// (0, 0).
class SelectorTest : public test::WorldMapTest {
protected:
    // The written bounds end at x 0, yet the tests below walk to x 8 and are stopped only at x 20,
    // where R stands, so the limits in use reach further than the written ones. An
    // orthographicSize of 9 is half the view's height of 18 units.
    void SetUp() override {
        WorldMapTest::SetUp();
        WriteMap(NodeText("A", "a", {0, 0}) + NodeText("B", "b", {2, 0}) +
                     NodeText("P", "p", {4, 2}, "      containsNoCollectible = true\n      isCompleted = true\n") +
                     NodeText("R", "r", {20, 0}) + LockText("L", {6, 0}, 3, "@R") +
                     "object Cam\n  tag MainCamera\n  component Camera\n    orthographicSize = 9\n",
                 "@A", {0, 0}, "    boundsMin = (0, -2)\n    boundsMax = (0, 2)\n");
        Open();
        Frame();
    }
    WorldMapSelector* sel() { return Selector(); }
    InputDevices& dev() { return input->devices(); }
    // Press and release each get a frame of their own, so the input sees both edges and the next
    // Tap counts as a new press. One Tap therefore costs two frames, an eighth of a second, which
    // the timed tests have to include.
    void Tap(Key k) {
        dev().OnKey(k, true);
        Frame();
        dev().OnKey(k, false);
        Frame();
    }
    // Puts the selector on a cell at once, as a finished move would.
    void StandOn(Vec2i cell) {
        // Setting the position alone would leave the selection and the caption on the old cell;
        // OnMoveComplete() brings them up to date, and the frame lets the caption be typed. Bounds
        // are not asked, so a test can stand on whatever cell it likes.
        sel()->transform().SetPosition({float(cell.x), float(cell.y), 0});
        sel()->OnMoveComplete();
        Frame();
    }
    // The result holds for the camera's present place only, so a position kept from before a
    // camera move no longer points at the same cell.
    Vec2 ScreenOf(Vec2i cell) {
        Vec3 p = Camera::main()->WorldToScreenPoint({float(cell.x), float(cell.y), 0});
        return {p.x, p.y};
    }
    // Counts since the list was last cleared, not since the last action; tests that need a clean
    // count clear it after StandOn().
    int Count(const char* sound) { return int(std::count(sounds.begin(), sounds.end(), sound)); }
};

TEST_F(SelectorTest, TheCaptionSaysWhatStandsUnderTheSelector) {
    const struct {
        const char* name;
        Vec2i cell;
        const char* caption;
    } cases[] = {
        {"a playable level with its Atom", {0, 0}, "A\nLevel contains Atom!"},
        {"a shut level", {2, 0}, "B\n(locked)"},
        {"a completed level without an Atom", {4, 2}, "P\n(completed)"},
        {"a shut lock", {6, 0}, "Removed when you\nhave 3 Atoms."},
        {"nothing", {8, 0}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StandOn(c.cell);
        EXPECT_EQ(sel()->Caption(), c.caption);
        // Caption() is the text that is meant, CaptionText() what the label shows. An empty
        // caption is typed out as 44 spaces, so the label never compares equal to an empty string
        // here.
        EXPECT_EQ(CaptionText(), *c.caption ? std::string(c.caption) : std::string(44, ' '));
    }
    // The flag is set by hand, and standing on the cell again is what rebuilds the caption.
    // Completion and a waiting Atom are separate lines, so both can appear at once.
    Node("a")->isCompleted = true;
    StandOn({0, 0});
    EXPECT_EQ(CaptionText(), "A\n(completed)\nLevel contains Atom!");
    // Both labels type the caption; only the first takes the colour.
    EXPECT_EQ(engine().FindByName("Shadow")->GetComponent<TextLabel>()->text, CaptionText());
    StandOn({2, 0});
    EXPECT_EQ(engine().FindByName("Caption")->GetComponent<TextLabel>()->color, (Color{128 / 255.f, 128 / 255.f, 128 / 255.f, 1}));
    Lock("L")->isOpen = true;
    StandOn({6, 0});
    EXPECT_EQ(sel()->Caption(), "") << "an open lock has nothing to say";
}

TEST_F(SelectorTest, AnEmptyCaptionTypesSpacesOverTheOldTextFromTheLeft) {
    StandOn({0, 0});
    // The slow speed makes the typing visible; in the other tests one frame is enough for a whole
    // caption.
    sel()->textSpeed = 40;  // 44 characters in 1.1 s
    sel()->SetTexts("");
    Frame(4);  // a quarter second: about ten characters typed
    const std::string mid = CaptionText();
    // Four frames at 40 characters a second type ten spaces. The old text is "A", a line break and
    // "Level contains Atom!", in which "Atom" begins at index 17, so it is still untouched.
    // Sixteen more frames bring the total to 1.25 s, past the 1.1 s needed.
    EXPECT_EQ(mid.substr(0, 10), std::string(10, ' '));
    EXPECT_NE(mid.find("Atom"), std::string::npos) << "the rest of the old text is still there: " << mid;
    Frame(16);
    EXPECT_EQ(CaptionText(), std::string(44, ' '));
}

TEST_F(SelectorTest, HoldingADirectionMovesOnceThenRepeatsOneCellPerMove) {
    dev().OnKey(Key::Right, true);
    // Frame 1 starts the first move (a quarter second, four frames); the repeat waits 0.375 s (six
    // frames) from the first press, then each move starts on the frame after the one before ends.
    std::vector<float> x{0};
    // The vector already holds the starting position, so x[i] is where the selector stands after
    // frame i.
    for (int i = 1; i <= 18; ++i) {
        Frame();
        x.push_back(sel()->position().x);
    }
    EXPECT_GT(x[1], 0);
    EXPECT_EQ(x[4], 2);
    EXPECT_EQ(x[6], 2) << "held, but the repeat delay is not over";
    EXPECT_GT(x[7], 2);
    EXPECT_EQ(x[10], 4);
    EXPECT_GT(x[11], 4);
    EXPECT_EQ(x[14], 6);
    EXPECT_EQ(x[18], 8);
    // The moves start on frames 1, 7, 11 and 15, and each plays its sound once, so four sounds
    // mean four moves and no restarts in between.
    EXPECT_EQ(Count("climb"), 4);
    dev().OnKey(Key::Right, false);
    Frame(12);
    EXPECT_EQ(sel()->position().x, 8) << "the move under way ends, no new one starts";
    EXPECT_FALSE(engine().FindByName("Selector")->GetComponent<WorldMapInput>()->wasInputting);
}

TEST_F(SelectorTest, ADiagonalGoesAlongTheMoreDeflectedAxisAndVerticallyOnATie) {
    // Keys give a full deflection on both axes: a tie.
    dev().OnKey(Key::Right, true);
    dev().OnKey(Key::Up, true);
    // Six frames are the most that give a single move: it ends on frame 4, and a held direction
    // would start the next on frame 7.
    Frame(6);
    EXPECT_EQ(sel()->position(), (Vec3{0, 2, 0}));
    dev().OnKey(Key::Right, false);
    dev().OnKey(Key::Up, false);
    Frame(8);
    StandOn({0, 0});
    dev().OnControllerAdded(1, "pad");
    dev().OnControllerAxis(1, GamepadAxis::LeftX, 0.9f);
    dev().OnControllerAxis(1, GamepadAxis::LeftY, 0.6f);
    // With 0.9 against 0.6 the horizontal axis wins, so the step goes to (2, 0) and the vertical
    // part is dropped entirely, not added as a second step.
    Frame(6);
    EXPECT_EQ(sel()->position().y, 0);
    EXPECT_EQ(sel()->position().x, 2);
    // A small tilt is no input at all.
    dev().OnControllerAxis(1, GamepadAxis::LeftX, 0.25f);
    dev().OnControllerAxis(1, GamepadAxis::LeftY, 0.f);
    // The stick goes from 0.9 straight to 0.25 without passing zero. Twelve frames leave room for
    // repeated moves, so a selector still at x 2 shows that 0.25 also ends the held input.
    Frame(12);
    EXPECT_EQ(sel()->position().x, 2);
}

TEST_F(SelectorTest, AMoveOutOfBoundsIsIgnoredSilently) {
    StandOn({20, 0});
    sounds.clear();
    sel()->Move({1, 0});
    Frame(8);
    EXPECT_EQ(sel()->position(), (Vec3{20, 0, 0}));
    EXPECT_TRUE(sounds.empty());
    // Move() counts in cells of two units: the first step up goes from y 0 to 2, the upper limit,
    // and the second would reach 4 and is refused. That is why only one sound is expected for
    // three calls.
    sel()->Move({0, 1});
    Frame(8);
    sel()->Move({0, 1});
    Frame(8);
    EXPECT_EQ(sel()->position(), (Vec3{20, 2, 0}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"climb"}));
}

TEST_F(SelectorTest, UseOnAnythingButAPlayableLevelShakesAndFails) {
    // A shut level, a shut lock and an empty cell: three different reasons to refuse, with the
    // same answer.
    for (Vec2i cell : {Vec2i{2, 0}, Vec2i{6, 0}, Vec2i{8, 0}}) {
        SCOPED_TRACE(cell.x);
        StandOn(cell);
        sounds.clear();
        Tap(Key::Space);
        EXPECT_EQ(sounds, (std::vector<std::string>{"failed"}));
        EXPECT_FALSE(WorldMapSelector::isStarting);
        // The comparison with this position is exact, so a shake has to put the selector back on
        // its cell and not merely near it. Otherwise repeated refusals would add up to a drift off
        // the grid.
        const Vec3 home{float(cell.x), 0, 0};
        EXPECT_NE(sel()->position(), home) << "shaking";
        Frame(10);
        EXPECT_EQ(sel()->position(), home) << "a shake ends where it began";
    }
    // The save belongs to a successful start, so three refusals must leave no file behind.
    EXPECT_FALSE(SaveLevels::SaveFileExists());
}

// The save keeps the selector's cell. In the middle of a move or a shake it stands between cells, and
// such a point would come back on the next visit as a position off the grid.
TEST_F(SelectorTest, ASaveDuringAMoveOrAShakeKeepsTheCell) {
    sel()->Move({1, 0});
    Frame();
    ASSERT_GT(sel()->position().x, 0);
    ASSERT_LT(sel()->position().x, 2);
    EXPECT_EQ(Saver()->CreateSaveObject().worldMapSelectorPosition, (Vec3{2, 0, 0})) << "the cell it is heading for";
    Frame(8);
    ASSERT_EQ(sel()->position(), (Vec3{2, 0, 0}));

    sel()->StartSelected(false);  // B is shut: a shake
    for (int i = 0; i < 8 && sel()->position() == Vec3{2, 0, 0}; ++i) Frame();
    ASSERT_NE(sel()->position(), (Vec3{2, 0, 0})) << "shaking";
    ASSERT_TRUE(Saver()->Save());
    std::string text, error;
    Json doc;
    ASSERT_TRUE(Storage::ReadAllText(SaveLevels::GetSavePath(1), text));
    ASSERT_TRUE(ParseJson(text, doc, error)) << error;
    EXPECT_EQ(doc["worldMapSelectorPosition"], Json::parse(R"({"x": 2.0, "y": 0.0, "z": 0.0})"));

    // The next visit puts it back on that cell without a word.
    Frame(10);
    SaveLevels::ForgetLatestSave();
    engine().UnloadSceneAsync("scenes/world-map");
    Frame(2);
    Open();
    EXPECT_EQ(Selector()->position(), (Vec3{2, 0, 0}));
    EXPECT_FALSE(world->LogContains("stood outside the map"));
}

// What stands under a selector that does not move can change: the result of the level just won comes
// in after the map has started, a reveal lights up the node, a lock opens.
TEST_F(SelectorTest, TheCaptionFollowsChangesToTheNodeUnderASelectorStandingStill) {
    ASSERT_EQ(CaptionText(), "A\nLevel contains Atom!");
    Node("a")->isCompleted = true;
    Node("a")->isCollectibleCollected = true;
    Frame();
    EXPECT_EQ(CaptionText(), "A\n(completed)");

    StandOn({2, 0});
    ASSERT_EQ(CaptionText(), "B\n(locked)");
    Node("b")->isAccessible = true;
    Frame();
    EXPECT_EQ(CaptionText(), "B\nLevel contains Atom!");
    EXPECT_EQ(engine().FindByName("Caption")->GetComponent<TextLabel>()->color, (Color{1, 1, 1, 1}));

    StandOn({6, 0});
    ASSERT_EQ(CaptionText(), "Removed when you\nhave 3 Atoms.");
    Lock("L")->isOpen = true;
    Frame();
    EXPECT_EQ(CaptionText(), std::string(44, ' ')) << "an open lock has no caption";
}

TEST_F(SelectorTest, UseDuringAMoveFinishesItAndSelectsTheNewCell) {
    dev().OnKey(Key::Right, true);
    Frame();
    dev().OnKey(Key::Right, false);
    dev().OnKey(Key::Space, true);
    // Only two of the move's four frames have passed here. If the move were still running, the
    // selector would be between the cells; that b is selected already shows that the key press
    // brought the move to its end.
    Frame();
    EXPECT_EQ(Count("failed"), 1) << "nothing is selected while moving";
    EXPECT_EQ(sel()->GetSelected(), Node("b"));
    // Long enough for the shake of the refusal to die down, so the position can be compared
    // exactly.
    Frame(10);
    EXPECT_EQ(sel()->position(), (Vec3{2, 0, 0}));
}

TEST_F(SelectorTest, UseOnAPlayableLevelSavesShrinksAndStartsIt) {
    // The selector already stands on A after SetUp(), so no move is needed before the key.
    Tap(Key::Space);
    EXPECT_TRUE(WorldMapSelector::isStarting);
    EXPECT_EQ(sounds, (std::vector<std::string>{"blockLift"}));
    EXPECT_TRUE(SaveLevels::SaveFileExists()) << "saved before the level starts";
    Tap(Key::Space);
    EXPECT_EQ(Count("blockLift"), 1) << "a second start is ignored";
    // Two Taps of two frames each and these four make the eight frames of the half second.
    Frame(4);  // half a second since the start: shrunk, and the map still there
    ASSERT_NE(engine().FindByName("Selector"), nullptr);
    EXPECT_EQ(engine().FindByName("Selector")->transform().localScale(), (Vec3{0, 0, 0}));
    // Once the map's scene is gone the selector is gone with it, so from here on everything is
    // looked up through the engine and sel() must not be used.
    ASSERT_TRUE(world->StepUntil([&] { return engine().GetSceneByPath("scenes/world-map") == nullptr; }, 60));
    EXPECT_EQ(engine().activeScene()->path(), "levels/a");
    auto* lm = engine().FindWithTag("LevelManager")->GetComponent<LevelManager>();
    EXPECT_EQ(lm->GetId(), std::optional<std::string>("a"));
    EXPECT_EQ(lm->GetLevelName(), std::optional<std::string>("A"));
    EXPECT_EQ(lm->currentLevel->scenePath, "levels/a");
}

TEST_F(SelectorTest, TheDebugKeysWorkOnlyWithDebugModeOn) {
    StandOn({2, 0});
    // Ctrl stays down for the rest of the test, so every function key below arrives together with
    // it.
    dev().OnKey(Key::LeftCtrl, true);
    Tap(Key::F1);
    EXPECT_FALSE(WorldMapSelector::isStarting);
    EXPECT_TRUE(sounds.empty()) << "no debug mode: the keys do nothing";

    // The setting is changed while the map is open and the next key press already obeys it, so it
    // is not merely read once on loading.
    Settings::SetInt("DebugMode", 1);
    StandOn({6, 0});
    Tap(Key::F1);
    EXPECT_TRUE(world->LogContains("Debug: force level start."));
    EXPECT_FALSE(WorldMapSelector::isStarting) << "a lock is not a level: only a shake";
    EXPECT_EQ(sounds.back(), "failed");

    StandOn({2, 0});
    Tap(Key::F2);
    EXPECT_TRUE(world->LogContains("Debug: unlock level."));
    EXPECT_TRUE(Node("b")->isCompleted && Node("b")->isCollectibleCollected);
    EXPECT_TRUE(LevelNode::isTransitionPlaying) << "the unlock plays the level's reveal";

    // Shutting b by hand makes sure that only the forced start can explain the result; a completed
    // level would otherwise be playable anyway.
    Node("b")->isAccessible = false;
    Tap(Key::F1);
    EXPECT_TRUE(WorldMapSelector::isStarting) << "forced: a shut level starts";
}

class SelectorPointerTest : public SelectorTest {
protected:
    // The pointer gets a frame at its new place before the button goes down, so the press begins
    // on the cell and does not count as a movement towards it. The release is seen one frame after
    // the held frames.
    void PressFor(Vec2i cell, int frames) {
        dev().OnMouseMove(ScreenOf(cell));
        Frame();
        dev().OnMouseButton(0, true);
        Frame(frames);
        dev().OnMouseButton(0, false);
        Frame();
    }
};

TEST_F(SelectorPointerTest, AShortPressIsAClickAndALongerOneIsADrag) {
    // Together with the five-frame press below, this pins the limit between click and drag: a
    // quarter second still counts as a click and 0.3125 s no longer does. One click also covers
    // both cells from x 0 to x 4.
    PressFor({4, 0}, 4);  // released a quarter second after the press: still a click
    Frame(8);
    EXPECT_EQ(sel()->position(), (Vec3{4, 0, 0}));
    PressFor({6, 0}, 5);  // 0.3125 s
    Frame(8);
    EXPECT_EQ(sel()->position(), (Vec3{4, 0, 0})) << "a drag moves nothing";
    EXPECT_FALSE(WorldMapSelector::isStarting);
    StandOn({0, 0});
    PressFor({0, 0}, 1);
    EXPECT_TRUE(WorldMapSelector::isStarting) << "a click on the selector's own cell starts its level";
}

TEST_F(SelectorPointerTest, APressOnTheInterfaceIsNotForTheMap) {
    // A button-sized interface element right over the cell (4, 0).
    GameObject* canvasObject = engine().CreateObject("Canvas");
    canvasObject->AddComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject* button = engine().CreateObject("Button", canvasObject);
    auto* rt = button->AddComponent<RectTransform>();
    // Anchors and pivot in the corner and a constant pixel size make the anchored position plain
    // screen pixels. Taking off half of the 40 pixels then centres the element on the cell.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
    rt->sizeDelta = {40, 40};
    rt->SetAnchoredPosition(ScreenOf({4, 0}) - Vec2{20, 20});
    button->AddComponent<UiImage>();
    Frame(8);  // well past any earlier press
    dev().OnMouseMove(ScreenOf({4, 0}));
    Frame();
    dev().OnMouseButton(0, true);
    // Space goes down on the same frame as the button, and the selector stands on the playable A.
    // If the key were read, the level would start, so this shows that the whole frame's input is
    // dropped.
    dev().OnKey(Key::Space, true);
    Frame();
    dev().OnMouseButton(0, false);
    dev().OnKey(Key::Space, false);
    Frame();
    Frame(8);
    EXPECT_EQ(sel()->position(), (Vec3{0, 0, 0})) << "no click on the map";
    EXPECT_FALSE(WorldMapSelector::isStarting) << "nothing else is read on that frame either";
    // Off the element the same press is a click.
    canvasObject->SetActive(false);
    // The counter-check: same cell, button and camera, with only the interface element gone.
    // Without it, the first half would also pass if clicks never worked here.
    PressFor({4, 0}, 2);
    Frame(8);
    EXPECT_EQ(sel()->position(), (Vec3{4, 0, 0}));
}

TEST_F(SelectorPointerTest, DraggingPansTheCameraTargetWithinTheBounds) {
    auto* target = engine().FindByName("Target");
    auto* in = engine().FindByName("Selector")->GetComponent<WorldMapInput>();
    // A follow that stays put (no multiplier), so only its damping changes.
    auto* follow = engine().FindByName("Cam")->AddComponent<ParallaxFollow>();
    in->parallaxFollow = follow;
    // Taken once, before the drag, so the later pointer positions are all measured from the same
    // point.
    const Vec2 start = ScreenOf({0, 0});
    dev().OnMouseMove(start);
    dev().OnMouseButton(0, true);
    Frame(2);
    // 128 of 1280 pixels is a tenth of the 32-unit-wide view: the camera goes 3.2 units the other way.
    dev().OnMouseMove({start.x - 128, start.y});
    Frame();
    EXPECT_NEAR(target->position().x, 3.2f, 1e-4);
    EXPECT_EQ(follow->dampen, WorldMapInput::followDampenMouse) << "the camera keeps up with a drag";
    dev().OnMouseMove({start.x + 256, start.y});
    Frame();
    // 256 pixels right of the start are 6.4 units, which would put the target at x -6.4; the map's
    // left bound at x 0 stops it.
    EXPECT_NEAR(target->position().x, sel()->boundsMin.x, 1e-4) << "clamped to the map";
    dev().OnMouseButton(0, false);
    Frame();
    Frame();
    // The looser hold on the camera comes back only after the drag is over; the check allows two
    // frames from the release.
    EXPECT_EQ(follow->dampen, WorldMapInput::followDampenController);
}

}  // namespace
}  // namespace pel
