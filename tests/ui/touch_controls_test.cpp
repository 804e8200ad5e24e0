// The touch overlay: when it shows, how the use and undo buttons fade, how a group of buttons is moved
// and scaled by fingers, the radial bar, and the shipped overlay driving the game with taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/application.h"
#include "core/scene_builder.h"
#include "core/storage.h"
#include "core/ui/ui_layout.h"
#include "core/ui/ui_test_world.h"
#include "levels/level_manager.h"
#include "camera/camera_mouse_pan.h"
#include "grid/map.h"
#include "player/carry.h"
#include "player/carry_selector.h"
#include "player/player_input.h"
#include "progress/settings.h"
#include "ui/menu_world.h"
#include "ui/pause_menu.h"
#include "ui/radial_bar.h"
#include "ui/touch_control_customizer.h"
#include "ui/touch_controls_visibility.h"
#include "ui/touch_controls_visual_state_controller.h"
#include "ui/touch_device_detector.h"
#include "ui/touch_hide_canvas_by_input_mode.h"
#include "ui/touch_layout_store.h"
#include "ui/touch_show_on_platforms.h"
#include "undo/rewind.h"

namespace pel {
namespace {

using Mode = PlayerInput::InputMode;

// The result is in the rectangle's own pixels: (100, 100, 200, 100) gives (200, 150). The tests
// aim fingers and the mouse at it, so a touch still lands on a group that has moved or grown.
Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// Puts the shared flags back as a fresh game has them.
struct FlagGuard {
    // These are static members, so a value left by one test would be seen by the next one in the
    // same process. Doing it in a destructor covers a test that leaves early through a failed
    // ASSERT as well.
    ~FlagGuard() {
        PlayerInput::inputMode = Mode::CONTROLLER;
        CameraMousePan::isScrolling = false;
        Rewind::canRewind = false;
        CarrySelector::canLiftOrDrop = false;
        Application::isMobilePlatform = false;
    }
};

class TouchOverlay : public testing::Test {
protected:
    // Declared before the world so that it is destroyed after it: members go in reverse order, and
    // whatever the world's teardown writes to the flags is then still reset.
    FlagGuard guard;
    test::UiWorld ui;
};

// Runs the overlay and the hints side by side through one table, since the two canvases follow
// different rules. The world is kept between rows, so each row sets every condition it depends on
// before its frame.
TEST_F(TouchOverlay, TheOverlayShowsOnlyWhileItCanBeUsed) {
    Canvas* canvas = ui.MakeCanvas("Touch Overlay");
    auto* vis = canvas->gameObject()->AddComponent<TouchControlsVisibility>();
    Canvas* hints = ui.MakeCanvas("Touch Hints");
    hints->gameObject()->AddComponent<HideCanvasByInputMode>();
    // A closed menu to open and a level map to take away.
    GameObject* menuObject = ui.world.engine().CreateObject("Menu");
    auto* menu = menuObject->AddComponent<PauseMenu>();
    // The component stays disabled and the rows write isActive by hand, so the flag alone stands
    // for an open menu.
    menu->SetEnabled(false);
    GameObject* mapObject = ui.world.engine().CreateObject("Grid Map");
    mapObject->AddComponent<Map>();
    // Adding the component is enough to register the map. The rows played in a level rest on that,
    // so it is checked before the table runs.
    ASSERT_TRUE(Map::instance);

    struct Case {
        const char* what;
        Mode mode;
        bool menuOpen, scrolling, inLevel, showOnWorldMap;
        bool shown;
    };
    // Each of the next four rows changes one condition of the first, so a failure points at one
    // rule. The last row repeats the world map case with showOnWorldMap set, which alone turns the
    // result round.
    const Case cases[] = {
        {"in a level with on-screen controls", Mode::MOUSE, false, false, true, false, true},
        {"keyboard and controller", Mode::CONTROLLER, false, false, true, false, false},
        {"the menu is open", Mode::MOUSE, true, false, true, false, false},
        {"the view is being dragged", Mode::MOUSE, false, true, true, false, false},
        {"on the world map", Mode::MOUSE, false, false, false, false, false},
        {"on the world map, shown there too", Mode::MOUSE, false, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInput::inputMode = c.mode;
        menu->isActive = c.menuOpen;
        CameraMousePan::isScrolling = c.scrolling;
        mapObject->SetActive(c.inLevel);
        // Leaving the level means that the map object is gone, not just inactive. The pointer must
        // not be used again until a new map replaces it after the checks.
        if (!c.inLevel) ui.world.engine().Destroy(mapObject);
        vis->showOnWorldMap = c.showOnWorldMap;
        ui.Frame();
        EXPECT_EQ(canvas->enabled(), c.shown);
        // The hints ignore dragging and the map: in the row where the view is dragged the overlay
        // is hidden while the hints stay enabled.
        EXPECT_EQ(hints->enabled(), c.mode == Mode::MOUSE && !c.menuOpen) << "the hints follow the mode and the menu";
        if (!c.inLevel) {
            // The next row starts by calling SetActive on mapObject, so it needs a live map again.
            mapObject = ui.world.engine().CreateObject("Grid Map");
            mapObject->AddComponent<Map>();
        }
    }
}

// Idle frames come first, to show that the detector's mere presence does not switch the mode. The
// switch then has to outlast the finger, and it changes only the running mode: no settings file
// may appear.
TEST_F(TouchOverlay, AFingerOnTheScreenBringsUpTheOnScreenControls) {
    ui.world.engine().CreateObject("Touch Detector")->AddComponent<TouchDeviceDetector>();
    ui.Frames(3);
    EXPECT_EQ(PlayerInput::inputMode, Mode::CONTROLLER) << "no touch yet";
    ui.devices().OnTouchDown(0, {50, 50});
    ui.Frame();
    EXPECT_EQ(PlayerInput::inputMode, Mode::MOUSE);
    ui.devices().OnTouchUp(0);
    ui.Frames(2);
    EXPECT_EQ(PlayerInput::inputMode, Mode::MOUSE) << "and they stay up";
    EXPECT_FALSE(Settings::SaveFileExists()) << "the player's option is not changed for them";
}

// The flag that counts is the one for the running platform: mobile on a mobile platform, pc
// elsewhere. With mobilePlatform true, pc true and mobile false the object is switched off,
// because pc has no say there.
TEST_F(TouchOverlay, ShowOnPlatformsKeepsAnObjectOnlyWhereItBelongs) {
    struct Case {
        bool mobilePlatform, pc, mobile, kept;
    };
    const Case cases[] = {{false, true, false, true}, {false, false, true, false}, {true, true, false, false},
                          {true, false, true, true},  {true, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mobile platform " << c.mobilePlatform << " pc " << c.pc << " mobile " << c.mobile);
        Application::isMobilePlatform = c.mobilePlatform;
        GameObject* o = ui.world.engine().CreateObject("Platform Only");
        auto* s = o->AddComponent<ShowOnPlatforms>();
        // Both flags are set after the component is added, so the choice has to be made in the
        // frame that follows and not on adding.
        s->pc = c.pc;
        s->mobile = c.mobile;
        ui.Frame();
        EXPECT_EQ(o->activeSelf(), c.kept);
        ui.world.engine().Destroy(o);
    }
}

// Undo follows Rewind::canRewind and use follows CarrySelector::canLiftOrDrop. The two flags are
// set opposite to each other in both halves, so a button wired to the wrong flag fails.
TEST_F(TouchOverlay, UseAndUndoFadeWhileTheyWouldDoNothingAndKeepTheirColour) {
    Canvas* canvas = ui.MakeCanvas("Touch Overlay");
    auto image = [&](const char* name, Color c) {
        UiImage* i = ui.MakeBox(canvas->gameObject(), name, {0, 0}, {10, 10})->GetComponent<UiImage>();
        i->color = c;
        return i;
    };
    // Red, green and blue differ from one another, so a fade that touched more than alpha or mixed
    // up the channels would show in the checks below.
    UiImage* undoBack = image("Undo", {0.2f, 0.4f, 0.6f, 0.6f});
    UiImage* undoIcon = image("Undo Icon", {1, 1, 1, 0.9f});
    UiImage* useBack = image("Use", {0.6f, 0.4f, 0.2f, 0.6f});
    UiImage* useIcon = image("Use Icon", {1, 1, 1, 0.9f});
    auto* fader = canvas->gameObject()->AddComponent<TouchControlsVisualStateController>();
    fader->undoButtonImage = undoBack;
    fader->undoButtonIcon = undoIcon;
    fader->useButtonImage = useBack;
    fader->useButtonIcon = useIcon;
    // Backgrounds and icons have their own bright ends, 0.6 and 0.9, but share the faded end of
    // 0.2. An icon therefore has further to go and takes longer at the same speed.
    fader->alphaDefault = 0.6f;
    fader->alphaDefaultText = 0.9f;
    fader->alphaFaded = 0.2f;
    fader->fadeSpeed = 4;

    Rewind::canRewind = false;
    CarrySelector::canLiftOrDrop = true;
    ui.Frame(0.05f);
    EXPECT_NEAR(undoBack->color.a, 0.4f, 1e-5f) << "0.2 a frame at 4 a second over 0.05 s";
    EXPECT_NEAR(undoIcon->color.a, 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(useBack->color.a, 0.6f) << "the use button can act: it stays bright";
    // Ten frames could move alpha by 2.0, while only 0.2 is left for the background and 0.5 for
    // the icon. The exact value checked next proves that the fade stops at its end.
    ui.Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(undoBack->color.a, 0.2f) << "faded, without overshooting";
    EXPECT_FLOAT_EQ(undoIcon->color.a, 0.2f);
    EXPECT_FLOAT_EQ(undoBack->color.r, 0.2f);
    EXPECT_FLOAT_EQ(undoBack->color.g, 0.4f);
    EXPECT_FLOAT_EQ(undoBack->color.b, 0.6f);

    // A snapshot exists: undo brightens again; nothing to lift: use fades.
    Rewind::canRewind = true;
    CarrySelector::canLiftOrDrop = false;
    // At 0.2 a frame the background is back at 0.6 after two frames and the icon at 0.9 after
    // four, the fourth cut short by the limit.
    ui.Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(undoBack->color.a, 0.6f);
    EXPECT_FLOAT_EQ(undoIcon->color.a, 0.9f);
    EXPECT_FLOAT_EQ(useBack->color.a, 0.2f);
    EXPECT_FLOAT_EQ(useIcon->color.a, 0.2f);
    EXPECT_FLOAT_EQ(useBack->color.r, 0.6f);
}

// A group of two touch buttons at (100..300, 100..200) of the screen.
class TouchCustomizing : public TouchOverlay {
protected:
    // The event system is made before any touch is sent, and the two buttons fill the group from
    // edge to edge, so a finger anywhere on the group is also on a button. The closing frame lets
    // the components start before a test acts on them.
    void SetUp() override {
        canvas = ui.MakeCanvas("Touch Overlay");
        ui.MakeEventSystem();
        group = ui.MakeBox(canvas->gameObject(), "Buttons", {100, 100}, {200, 100});
        customizer = group->AddComponent<TouchControlCustomizer>();
        for (float x : {0.f, 100.f}) {
            OnScreenButton* b = ui.MakeBox(group, "Button", {x, 0}, {100, 100})->AddComponent<OnScreenButton>();
            b->action = "Use";
            buttons.push_back(b);
        }
        ui.Frame();
    }
    // Measured anew on each call, because drags and pinches change the group's place and size.
    Vec2 groupCentre() const { return Centre(ScreenRectOf(group)); }
    Vec2 groupSize() const { return {ScreenRectOf(group).width, ScreenRectOf(group).height}; }
    bool allButtonsEnabled() const {
        for (OnScreenButton* b : buttons)
            if (!b->enabled()) return false;
        return true;
    }
    // Two fingers down on the group, then moved apart (or together) by `spread` pixels within one frame.
    void Pinch(float spread) {
        // Taken once, before the fingers land, so both move symmetrically about a fixed point.
        // Their distance goes from 40 to 60 and then to 60 + spread: for a spread of 100 they end
        // 80 pixels either side of the centre, 160 apart.
        const Vec2 c = groupCentre();
        ui.devices().OnTouchDown(0, c - Vec2{20, 0});
        ui.devices().OnTouchDown(1, c + Vec2{20, 0});
        ui.Frame();
        // Past the drag threshold first, so the drag has begun before the measured frame.
        ui.devices().OnTouchMove(0, c - Vec2{30, 0});
        ui.devices().OnTouchMove(1, c + Vec2{30, 0});
        ui.Frame();
        // Read after the opening move, so lastChange holds the effect of the last move only and
        // not what the threshold step may have added.
        const float before = transform().localScale().x;
        ui.devices().OnTouchMove(0, c - Vec2{30 + spread / 2, 0});
        ui.devices().OnTouchMove(1, c + Vec2{30 + spread / 2, 0});
        ui.Frame();
        lastChange = transform().localScale().x - before;
        ui.devices().OnTouchUp(0);
        ui.devices().OnTouchUp(1);
        // Both fingers must be up and processed before the next pinch, since the tests call this
        // in a loop with the same finger numbers.
        ui.Frames(2);
    }
    const Transform& transform() const { return group->transform(); }

    Canvas* canvas = nullptr;
    GameObject* group = nullptr;
    TouchControlCustomizer* customizer = nullptr;
    std::vector<OnScreenButton*> buttons;
    float lastChange = 0;
};

// The rate is 0.5 of scale for 100 pixels. If each finger's drag event were applied separately,
// the same pinch would give 1.0.
TEST_F(TouchCustomizing, SpreadingTwoFingersBy100PixelsGrowsTheGroupByHalfAndTheScaleStaysWithinItsEnds) {
    customizer->customizationActive = true;
    Pinch(100);
    EXPECT_NEAR(lastChange, 0.5f, 1e-4f) << "once a frame, though both fingers report a drag";
    EXPECT_NEAR(transform().localScale().y, transform().localScale().x, 1e-6f);
    EXPECT_FLOAT_EQ(transform().localScale().z, 1);
    EXPECT_FALSE(allButtonsEnabled()) << "the fingers pressed nothing while placing the group";

    // At that rate 400 pixels are worth 2.0, so twelve pinches go far past the upper end. A spread
    // of -50 takes off 0.25 and leaves the fingers 10 pixels apart, so they close in without
    // crossing.
    for (int i = 0; i < 12; ++i) Pinch(400);
    EXPECT_FLOAT_EQ(transform().localScale().x, TouchControlCustomizer::maxScale);
    for (int i = 0; i < 30; ++i) Pinch(-50);
    EXPECT_FLOAT_EQ(transform().localScale().x, TouchControlCustomizer::minScale);
}

TEST_F(TouchCustomizing, OneFingerMovesTheGroupOnlyWhileCustomizing) {
    const Vec2 start = groupCentre();
    // Press, half way and full way each get a frame of their own. The half step crosses the drag
    // threshold, so the last step is reported as part of a running drag.
    auto drag = [&](Vec2 by) {
        const Vec2 c = groupCentre();
        ui.devices().OnTouchDown(0, c);
        ui.Frame();
        ui.devices().OnTouchMove(0, c + by * 0.5f);
        ui.Frame();
        ui.devices().OnTouchMove(0, c + by);
        ui.Frame();
        ui.devices().OnTouchUp(0);
        ui.Frames(2);
    };
    // Switched off by hand first, so finding them enabled after the drag shows that the customizer
    // itself turns them back on when customising is off.
    for (OnScreenButton* b : buttons) b->SetEnabled(false);
    drag({60, 30});
    EXPECT_EQ(groupCentre(), start) << "customisation off: the group stays";
    EXPECT_TRUE(allButtonsEnabled()) << "and its buttons are back on";

    customizer->customizationActive = true;
    drag({60, 30});
    // The drag begins past its threshold, so the group follows from there on, one to one.
    const Vec2 moved = groupCentre() - start;
    // The finger travels 60 pixels across, but what is used up before the drag begins is lost, so
    // only a lower bound is checked. The path is 60 to 30, hence twice the vertical move must
    // match the horizontal one within a pixel.
    EXPECT_GT(moved.x, 20);
    EXPECT_NEAR(moved.y * 2, moved.x, 1.f) << "along the finger's path";
    EXPECT_FALSE(allButtonsEnabled());
}

// Where the player leaves a group is where it stands in the next run: the place is stored when placing
// ends (or the game closes in the middle of it) and put back before the group's first frame.
TEST_F(TouchCustomizing, APlacedGroupStandsWhereItWasLeftInTheNextRun) {
    // The first toggle starts placing and the second, further down, ends it and stores the result.
    // The file must be absent between the two, which ties the writing to the end of placing and
    // not to each drag.
    customizer->ToggleCustomization();
    Pinch(100);
    const Vec2 c = groupCentre();
    ui.devices().OnTouchDown(0, c);
    ui.Frame();
    ui.devices().OnTouchMove(0, c + Vec2{30, 15});
    ui.Frame();
    ui.devices().OnTouchMove(0, c + Vec2{60, 30});
    ui.Frame();
    ui.devices().OnTouchUp(0);
    ui.Frames(2);
    // Compared as an anchored position and not as a screen rectangle, because this is the value a
    // restored group must have, whatever its scale does to its outline.
    const Vec2 placed = group->GetComponent<RectTransform>()->anchoredPosition();
    ASSERT_NE(placed, (Vec2{100, 100})) << "the drag moved the group";
    const float scale = transform().localScale().x;
    ASSERT_GT(scale, 1.4f) << "the pinch grew it";
    EXPECT_FALSE(Storage::Exists(TouchLayoutStore::Path())) << "nothing is stored while placing";
    customizer->ToggleCustomization();
    EXPECT_TRUE(Storage::Exists(TouchLayoutStore::Path()));

    // The next run: the same group, authored where it was before the player moved it.
    auto nextRun = [&](const std::string& name) {
        GameObject* again = ui.MakeBox(canvas->gameObject(), name, {100, 100}, {200, 100});
        again->AddComponent<TouchControlCustomizer>();
        ui.Frame();
        return again;
    };
    // The fixture's group, customizer and buttons pointers refer to destroyed objects from here
    // on; the rest of the test works through the object that nextRun returns.
    Engine::Destroy(group);
    GameObject* again = nextRun("Buttons");
    EXPECT_EQ(again->GetComponent<RectTransform>()->anchoredPosition(), placed);
    EXPECT_FLOAT_EQ(again->transform().localScale().x, scale);
    EXPECT_FLOAT_EQ(again->transform().localScale().y, scale);
    EXPECT_EQ(nextRun("Other Buttons")->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{100, 100}))
        << "a group the player never placed keeps its own place";

    // Closed in the middle of placing: the place reached is kept too.
    again->GetComponent<TouchControlCustomizer>()->SetCustomizationActive(true);
    again->GetComponent<RectTransform>()->SetAnchoredPosition({300, 40});
    Engine::Destroy(again);
    ui.Frame();
    EXPECT_EQ(nextRun("Buttons")->GetComponent<RectTransform>()->anchoredPosition(), (Vec2{300, 40}));
}

// A layout file that cannot be used costs at most the groups it speaks of: each keeps its authored place,
// or is brought back within the customizer's range, with one warning naming the file.
TEST_F(TouchCustomizing, ABadLayoutFileLeavesTheGroupsUsable) {
    // The first three rows give nothing usable, so the group keeps (100, 100) and scale 1. In the
    // last two only the bad value is pulled to its limit and the rest of the entry counts: scale
    // 40 becomes 5 at (5, 6), and an x of 1e30 becomes kMaxOffset beside the given y and scale.
    const struct {
        const char* what;
        const char* file;
        Vec2 position;
        float scale;
        const char* warning;
    } cases[] = {
        {"not JSON", "{\"groups\": {", {100, 100}, 1, "touch buttons keep their places"},
        {"the wrong shape", "[1, 2]", {100, 100}, 1, "expected {\"groups\": {...}}"},
        {"an entry without a scale", R"({"groups": {"Buttons": {"position": [5, 6]}}})", {100, 100}, 1,
         "groups.\"Buttons\": expected {\"position\": [x, y], \"scale\": s}"},
        {"a scale past the end", R"({"groups": {"Buttons": {"position": [5, 6], "scale": 40}}})", {5, 6}, 5,
         "the scale is outside 0.5..5"},
        {"a position beyond any screen", R"({"groups": {"Buttons": {"position": [1e30, -6], "scale": 2}}})",
         {TouchLayoutStore::kMaxOffset, -6}, 2, "the position lies beyond 4096"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Written before the component is added, since the place is read when the group starts.
        // The fixture's own group has the same name but has already started, so the file is there
        // for the new one.
        ASSERT_TRUE(Storage::WriteAllText(TouchLayoutStore::Path(), c.file));
        GameObject* g = ui.MakeBox(canvas->gameObject(), "Buttons", {100, 100}, {200, 100});
        g->AddComponent<TouchControlCustomizer>();
        ui.Frame();
        EXPECT_EQ(g->GetComponent<RectTransform>()->anchoredPosition(), c.position);
        EXPECT_FLOAT_EQ(g->transform().localScale().x, c.scale);
        // The log is kept across the rows, so each row counts a text of its own; a second copy
        // would mean the same fault was reported twice.
        EXPECT_EQ(ui.world.CountLog(c.warning), 1) << "told once, naming " << TouchLayoutStore::Path();
        EXPECT_TRUE(ui.world.LogContains(TouchLayoutStore::Path()));
        Engine::Destroy(g);
    }
}

TEST_F(TouchOverlay, TheRadialBarShowsNothingAtFirstAndIsWholeNearTheEnd) {
    Canvas* canvas = ui.MakeCanvas("Bars");
    GameObject* o = ui.MakeBox(canvas->gameObject(), "Radial Bar", {0, 0}, {32, 32});
    o->GetComponent<UiImage>()->type = ImageType::Filled;
    auto* bar = o->AddComponent<RadialBar>();
    ui.Frame();
    const struct {
        float amount, fill;
    } cases[] = {{0, 0}, {0.4f, 0}, {0.5f, 0.175f}, {0.9f, 0.915f}, {0.96f, 1}, {1, 1}, {2, 1}};
    for (auto c : cases) {
        bar->SetFill(c.amount);
        EXPECT_NEAR(o->GetComponent<UiImage>()->fillAmount, c.fill, 1e-4f) << c.amount;
    }
    // The caller gives only x and y; the bar sets its own depth.
    bar->SetPosition({3, 4});
    EXPECT_EQ(o->position(), (Vec3{3, 4, -7.5f}));
}

// The shipped overlay in the lifting level, driven by the mouse alone as a player with on-screen
// controls would: walk to the crate, lift it, undo the lift, open the menu.
class ShippedTouchOverlay : public testing::Test {
protected:
    // Comes before the game for the same reason as in TouchOverlay: the flags are reset once the
    // game has been torn down.
    FlagGuard guard;
    test::MenuWorld game;

    // Loads the boot scene, the common level scene and the level in that order, without going
    // through the menu or the map. Since no one else has told the level manager which level is
    // played, currentLevel is filled in here. False means that a scene failed to load, or that the
    // level manager or the player is absent after the wait.
    bool StartLevel(const std::string& level) {
        Engine& e = game.engine();
        if (!e.LoadSceneNow("scenes/boot") || !e.LoadSceneNow("scenes/level-common")) return false;
        Scene* s = e.LoadSceneNow(level);
        if (!s) return false;
        e.SetActiveScene(s);
        if (LevelManager* lm = game.levelManager()) lm->currentLevel = SceneReference(level);
        game.Frames(90);  // the level's camera drop
        return game.levelManager() && e.FindWithTag("Player");
    }
    // The shipped buttons are spread over two canvases, which are searched in this order; the
    // first button whose object has the name wins. Null means neither canvas holds one.
    GameObject* Button(const std::string& name) {
        for (const char* canvas : {"Touch Overlay", "Level Touch Buttons"})
            if (GameObject* c = game.engine().FindByName(canvas))
                for (OnScreenButton* b : c->GetComponentsInChildren<OnScreenButton>(true))
                    if (b->gameObject()->name() == name) return b->gameObject();
        return nullptr;
    }
    Canvas* OverlayCanvas() {
        GameObject* o = game.engine().FindByName("Touch Overlay");
        return o ? o->GetComponent<Canvas>() : nullptr;
    }
    // The pointer is placed on the button before the mouse button changes, and one frame delivers
    // both. A failed ASSERT leaves only this helper, not the calling test.
    void Hold(const std::string& name, bool down) {
        GameObject* b = Button(name);
        ASSERT_NE(b, nullptr) << name;
        game.devices().OnMouseMove(Centre(ScreenRectOf(b)));
        game.devices().OnMouseButton(0, down);
        game.Frame();
    }
    // Press and release fall in separate frames, so the game sees the button down for one frame
    // before it goes up.
    void Tap(const std::string& name) {
        Hold(name, true);
        Hold(name, false);
        game.Frames(2);
    }
    // Looked up on each call and null without a player. The tap test checks it once before its
    // waiting conditions dereference it.
    Carry* carry() {
        GameObject* p = game.engine().FindWithTag("Player");
        return p ? p->GetComponentInChildren<Carry>() : nullptr;
    }
};

// Covers the default, with no option stored. The enabled side is asserted at the start of the tap
// test, which sets the option first.
TEST_F(ShippedTouchOverlay, IsHiddenWithoutTheOptionAndShownWithIt) {
    ASSERT_TRUE(StartLevel("levels/03-lift"));
    ASSERT_NE(OverlayCanvas(), nullptr);
    EXPECT_FALSE(OverlayCanvas()->enabled()) << "keyboard and controller by default";
}

// The walking hint speaks of the robot: shown in a level played by pointer, gone once the level and its
// grid map are (as on the world map).
TEST_F(ShippedTouchOverlay, TheWalkingHintShowsInALevelOnly) {
    // Set before the boot scene loads, so the option is already in place when the game starts up.
    Settings::SetInt("UseOnScreenControls", 1);
    ASSERT_TRUE(StartLevel("levels/03-lift"));
    GameObject* hint = game.engine().FindByName("Touch Hint");
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->activeSelf()) << "in the level";
    // Both level scenes have to go, and unloading is asynchronous, hence the frames before the
    // check. The hint belongs to neither scene, so its pointer can still be used afterwards.
    game.engine().UnloadSceneAsync("levels/03-lift");
    game.engine().UnloadSceneAsync("scenes/level-common");
    game.Frames(5);
    ASSERT_EQ(game.engine().FindWithTag("Player"), nullptr) << "the level is gone";
    EXPECT_FALSE(hint->activeSelf()) << "no robot to walk, no hint";
}

TEST_F(ShippedTouchOverlay, TapsWalkLiftUndoAndOpenTheMenu) {
    Settings::SetInt("UseOnScreenControls", 1);
    ASSERT_TRUE(StartLevel("levels/03-lift"));
    ASSERT_TRUE(OverlayCanvas()->enabled());
    ASSERT_NE(carry(), nullptr);

    // Scaled with the screen: the same button twice as large on a screen twice as large.
    const float small = ScreenRectOf(Button("Use")).width;
    // The rectangle is worked out from the current screen size, so no frame is needed in between.
    // The size is put back before the taps, which aim at positions on the smaller screen.
    Application::screenWidth = 2560;
    Application::screenHeight = 1440;
    EXPECT_FLOAT_EQ(ScreenRectOf(Button("Use")).width, small * 2);
    Application::screenWidth = 1280;
    Application::screenHeight = 720;

    Hold("Right", true);
    EXPECT_TRUE(game.FramesUntil([] { return CarrySelector::canLiftOrDrop; }, 240)) << "walked up to the crate";
    Hold("Right", false);
    // Gives the robot time to come to rest after the release. The flag is then asserted again,
    // because the lift below needs the crate still within reach where the robot stopped.
    game.Frames(30);
    ASSERT_TRUE(CarrySelector::canLiftOrDrop);

    Tap("Use");
    EXPECT_TRUE(game.FramesUntil([this] { return bool(carry()->carriedBlock); }, 60)) << "the crate is lifted";
    EXPECT_TRUE(Rewind::canRewind);

    Tap("Undo");
    // The wait also needs canRewind to be false: one undo uses up all there is, so the lift was
    // the only step recorded and the walk to the crate added none.
    EXPECT_TRUE(game.FramesUntil([this] { return !carry()->carriedBlock && !Rewind::canRewind; }, 60))
        << "the lift is undone";

    Tap("Menu");
    EXPECT_TRUE(game.FramesUntil([] { return PauseMenu::GetIsActive(); }, 30)) << "the menu opens";
    game.Frames(5);
    EXPECT_FALSE(OverlayCanvas()->enabled()) << "and the overlay stands aside while it is open";
    GameObject* hints = game.engine().FindByName("Touch Hints");
    ASSERT_NE(hints, nullptr);
    EXPECT_FALSE(hints->GetComponent<Canvas>()->enabled()) << "so does the walking hint, not left showing through";
}

}  // namespace
}  // namespace pel
