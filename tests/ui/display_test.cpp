// Full screen and the frame-rate cap: the game's Display, and the window loop's memory of them and of
// the window size (through the host's window interface, with a window that only pretends).
#include "ui/display.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "app/windowed_state.h"
#include "core/application.h"
#include "core/log.h"
#include "core/ui/ui_test_world.h"
#include "progress/settings.h"

namespace pel {
namespace {

// Keeps the application's requests as a test found them.
class ApplicationGuard {
public:
    // The snapshot is taken by the member initialisers below, at the moment the guard is built.
    // Both fixtures therefore declare the guard as their first member: it reads the values before
    // the world exists and, being destroyed last, puts them back after the world is gone.
    ApplicationGuard() = default;
    ~ApplicationGuard() {
        Application::fullScreen = fullScreen_;
        Application::targetFrameRate = frameRate_;
        Application::isMobilePlatform = mobile_;
        // Cleared rather than restored, because a running Display sets it and the next test must
        // start with the keys untaken.
        Application::fullScreenKeysTaken = false;
    }

private:
    bool fullScreen_ = Application::fullScreen;
    int frameRate_ = Application::targetFrameRate;
    bool mobile_ = Application::isMobilePlatform;
};

// Searches all that the log's history holds, so callers pass a fragment with the key, and mostly
// the value too, to count just the warning they mean.
int CountWarnings(const std::string& part) {
    int n = 0;
    for (auto& m : Log::History())
        if (m.type == LogType::Warning && m.text.find(part) != std::string::npos) ++n;
    return n;
}

// A desktop window that resizes and switches when asked, unless told to refuse full screen.
class FakeWindow final : public Window {
public:
    explicit FakeWindow(Vec2i size) : windowed_(size) {}
    // Full screen reports the desktop's size but leaves windowed_ alone, so switching back returns
    // to the size the window had before.
    Vec2i size() const override { return fullScreen_ ? desktop_ : windowed_; }
    bool headless() const override { return false; }
    void SetSize(int w, int h) override {
        if (!fullScreen_) windowed_ = {w, h};
    }
    bool fullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool on) override {
        // A refusal raises no error and changes nothing; the caller learns of it only by reading
        // fullScreen() afterwards.
        if (!refuseFullScreen) fullScreen_ = on;
    }
    bool vsync() const override { return false; }
    void SetVSync(bool) override {}

    bool refuseFullScreen = false;
    Vec2i desktop_{1920, 1080};

protected:
    void ShowFrame(RenderTexture&) override {}

private:
    Vec2i windowed_;
    bool fullScreen_ = false;
};

class DisplayTest : public testing::Test {
protected:
    ApplicationGuard guard;
    test::UiWorld ui;

    // Sets only the cap to use when none is stored. Callers run a frame afterwards, before they
    // look at what the Display has done.
    Display* MakeDisplay(int fps = 60) {
        GameObject* o = ui.world.engine().CreateObject("Display");
        auto* d = o->AddComponent<Display>();
        d->targetFrameRate = fps;
        return d;
    }
    // The held keys go down before the key and come up only after it, so the game sees them
    // together. The closing frame runs with the modifiers already released, which keeps them out
    // of the next Press. An empty list presses the key alone.
    void Press(std::initializer_list<Key> held, Key key) {
        for (Key k : held) ui.devices().OnKey(k, true);
        ui.PressKey(key);
        for (Key k : held) ui.devices().OnKey(k, false);
        ui.Frame();
    }
};

TEST_F(DisplayTest, StartPutsTheStoredFullScreenAndFrameRateIntoEffect) {
    struct Case {
        const char* what;
        int storedFullScreen;  // -1: not stored
        int storedRate;        // -1: not stored
        bool mobile;
        bool fullScreen;
        int rate;
    };
    // The limits show in the rates: 3 becomes 10, 100000 becomes 1000, and 0 or less means no cap.
    // The negative case uses -30 because -1 already stands for "not stored" in this table.
    const Case cases[] = {
        {"nothing stored: windowed, the scene's cap", -1, -1, false, false, 50},
        {"stored full screen and cap", 1, 144, false, true, 144},
        {"0 is no cap at all", 0, 0, false, false, 0},
        {"a cap too low is raised", -1, 3, false, false, 10},
        {"a cap too high is lowered", -1, 100000, false, false, 1000},
        {"a negative cap is no cap", -1, -30, false, false, 0},
        {"mobile keeps the platform's own full screen", 1, -1, true, false, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with no stored settings. Otherwise the last case, which stores no rate,
        // would still find the -30 of the case before it and get 0 instead of 50.
        std::filesystem::remove(Settings::GetPath());
        if (c.storedFullScreen >= 0) Settings::SetInt("UseFullScreen", c.storedFullScreen);
        // Tested against -1 and not for being negative, since -30 has to reach the file.
        if (c.storedRate != -1) Settings::SetInt("TargetFrameRate", c.storedRate);
        // An earlier case may have left this true. Starting from false also makes the mobile case
        // tell something: 1 is stored there, yet the flag must stay false.
        Application::fullScreen = false;
        Application::isMobilePlatform = c.mobile;
        // 50 differs from MakeDisplay's own default of 60, so a resulting 50 can only be the cap
        // given to this component.
        Display* d = MakeDisplay(50);
        ui.Frame();
        EXPECT_EQ(Application::fullScreen, c.fullScreen);
        EXPECT_EQ(Application::targetFrameRate, c.rate);
        // The Display goes before the next case makes its own, and the frame gives the engine a
        // step to finish with it.
        ui.world.engine().Destroy(d->gameObject());
        ui.Frame();
    }
    // The comma ends the number, so a warning about 30 or 3000 would not be counted here.
    EXPECT_EQ(CountWarnings("\"TargetFrameRate\" is 3,"), 1);
    EXPECT_EQ(CountWarnings("\"TargetFrameRate\" is 100000,"), 1);
}

TEST_F(DisplayTest, TheFullScreenKeysSwitchAndStoreTheChoice) {
    MakeDisplay();
    ui.Frame();
    // The presses below toggle, so their expected results hold only from a windowed start.
    ASSERT_FALSE(Application::fullScreen);
    EXPECT_TRUE(Application::fullScreenKeysTaken) << "the window loop must leave the keys to the game";

    Press({Key::LeftAlt}, Key::Return);
    EXPECT_TRUE(Application::fullScreen);
    EXPECT_EQ(Settings::GetInt("UseFullScreen", -1), 1);
    Press({Key::LeftAlt}, Key::Return);
    EXPECT_FALSE(Application::fullScreen) << "twice is back where it started";
    EXPECT_EQ(Settings::GetInt("UseFullScreen", -1), 0);

    Press({}, Key::F11);
    EXPECT_TRUE(Application::fullScreen);
    EXPECT_EQ(Settings::GetInt("UseFullScreen", -1), 1);

    // Not full-screen keys: Return alone, and F11 with a modifier (another program's shortcut).
    Press({}, Key::Return);
    // The modifiers differ from the Alt of the accepted chord: Alt belongs to Return, while F11
    // counts only when pressed bare.
    Press({Key::LeftCtrl}, Key::F11);
    Press({Key::LeftShift}, Key::F11);
    EXPECT_TRUE(Application::fullScreen);
    EXPECT_EQ(Settings::GetInt("UseFullScreen", -1), 1);
}

TEST_F(DisplayTest, TheMenuToggleSwitchesAndStores) {
    // No Display object is made in this test: the static calls must switch and store by
    // themselves.
    Display::SetFullScreen(true);
    EXPECT_TRUE(Display::IsFullScreen());
    EXPECT_EQ(Settings::GetInt("UseFullScreen", -1), 1);
    Display::ToggleFullScreen();
    EXPECT_FALSE(Display::IsFullScreen());
    EXPECT_EQ(Settings::GetInt("UseFullScreen", -1), 0);
}

class WindowMemoryTest : public testing::Test {
protected:
    ApplicationGuard guard;
    test::TestWorld world;

    // Settling is counted in calls to WindowedState::Frame, not in seconds, so these tests need no
    // clock.
    static void Frames(WindowedState& s, Window& w, int n) {
        for (int i = 0; i < n; ++i) s.Frame(w);
    }
};

TEST_F(WindowMemoryTest, TheWindowOpensAtTheRememberedSizeUnlessTheCommandLineGivesOne) {
    AppOptions options;
    WindowSettings first = WindowedState::Restore(options);
    EXPECT_EQ(first.width, 1280);
    EXPECT_EQ(first.height, 720);
    EXPECT_FALSE(first.fullScreen);

    Settings::SetInt("WindowWidth", 1000);
    Settings::SetInt("WindowHeight", 600);
    Settings::SetInt("UseFullScreen", 1);
    Settings::SetInt("TargetFrameRate", 30);
    WindowSettings again = WindowedState::Restore(options);
    EXPECT_EQ(again.width, 1000);
    EXPECT_EQ(again.height, 600);
    EXPECT_TRUE(again.fullScreen);
    EXPECT_TRUE(Application::fullScreen);
    EXPECT_EQ(again.targetFrameRate, 30);
    EXPECT_EQ(Application::targetFrameRate, 30);

    options.sizeGiven = true;
    options.width = 640;
    options.height = 360;
    // The stored 1000 x 600 is still there, so 640 x 360 shows that a size from the command line
    // wins over it.
    WindowSettings given = WindowedState::Restore(options);
    EXPECT_EQ(given.width, 640);
    EXPECT_EQ(given.height, 360);

    // A damaged size is read as the nearest size a window can have, each with its warning.
    Settings::SetInt("WindowWidth", 5);
    // 1 << 30 is 1073741824, far above the largest height, while the width of 5 is below the
    // smallest. Each side is limited on its own.
    Settings::SetInt("WindowHeight", 1 << 30);
    // Without this the command line's 640 x 360 would be used and the damaged values would not
    // show in the result.
    options.sizeGiven = false;
    WindowSettings odd = WindowedState::Restore(options);
    EXPECT_EQ(odd.width, WindowedState::kMinSize.x);
    EXPECT_EQ(odd.height, WindowedState::kMaxSize.y);
    EXPECT_EQ(CountWarnings("\"WindowWidth\" is 5,"), 1);
    EXPECT_EQ(CountWarnings("\"WindowHeight\" is"), 1);
}

TEST_F(WindowMemoryTest, ASettledWindowedSizeIsStoredOnceAndFullScreenSizesNever) {
    FakeWindow window({1280, 720});
    WindowedState state;
    Frames(state, window, 5);
    EXPECT_FALSE(Settings::SaveFileExists()) << "opening at a size stores nothing";

    // A drag through several sizes ends at 900 x 500: only the size it settles on is stored.
    for (int w = 1200; w >= 900; w -= 100) {
        // Integer division gives 1200 x 666, 1100 x 611, 1000 x 555 and 900 x 500. Three frames at
        // each must stay below kSettleFrames, or a size in the middle of the drag would be stored.
        window.SetSize(w, w * 5 / 9);
        Frames(state, window, 3);
    }
    window.SetSize(900, 500);
    EXPECT_EQ(Settings::GetInt("WindowWidth", -1), -1) << "not while still moving";
    Frames(state, window, WindowedState::kSettleFrames + 1);
    EXPECT_EQ(Settings::GetInt("WindowWidth", -1), 900);
    EXPECT_EQ(Settings::GetInt("WindowHeight", -1), 500);

    // Full screen: the desktop's size is never the player's window size.
    Application::fullScreen = true;
    // The first of these frames passes the request to the window. The rest hold the desktop's size
    // for well over a settling period, long enough for it to be stored if it were taken for a
    // windowed size.
    Frames(state, window, WindowedState::kSettleFrames * 3);
    ASSERT_TRUE(window.fullScreen());
    EXPECT_EQ(window.windowSize(), (Vec2i{1920, 1080}));
    // Finish stores a size that is still pending, so it too has to pass over 1920 x 1080.
    state.Finish(window);
    EXPECT_EQ(Settings::GetInt("WindowWidth", -1), 900);
    EXPECT_EQ(Settings::GetInt("WindowHeight", -1), 500);
}

TEST_F(WindowMemoryTest, ASizeStillPendingWhenTheRunEndsIsStored) {
    FakeWindow window({1280, 720});
    WindowedState state;
    Frames(state, window, 2);
    window.SetSize(800, 450);
    // Two frames are too few to settle, which leaves the storing of 800 x 450 to Finish.
    Frames(state, window, 2);
    state.Finish(window);
    EXPECT_EQ(Settings::GetInt("WindowWidth", -1), 800);
    EXPECT_EQ(Settings::GetInt("WindowHeight", -1), 450);
    AppOptions options;
    const WindowSettings next = WindowedState::Restore(options);
    EXPECT_EQ(next.width, 800) << "the next run opens at it";
    EXPECT_EQ(next.height, 450);
}

TEST_F(WindowMemoryTest, TheGamesRequestsReachTheWindowAndTheGrantedStateComesBack) {
    FakeWindow window({1280, 720});
    WindowedState state;
    Application::fullScreen = true;
    Application::targetFrameRate = 30;
    state.Frame(window);
    EXPECT_TRUE(window.fullScreen());
    EXPECT_EQ(window.targetFrameRate(), 30);

    Application::fullScreen = false;
    state.Frame(window);
    EXPECT_FALSE(window.fullScreen());

    window.refuseFullScreen = true;
    Application::fullScreen = true;
    // One Frame call works in both directions: it hands the request to the window, then copies
    // back what the window reports. The request for true thus ends as false within the same call.
    state.Frame(window);
    EXPECT_FALSE(Application::fullScreen) << "the game sees what the desktop granted";
}

// A whole round: the player switches full screen in one run, the next run's window opens full screen.
TEST_F(DisplayTest, FullScreenChosenInOneRunOpensTheNext) {
    MakeDisplay();
    ui.Frame();
    Press({}, Key::F11);
    ASSERT_TRUE(Application::fullScreen);
    // Only the flag in memory is reset; the stored setting stays, and it is all that Restore has
    // to go on.
    Application::fullScreen = false;  // a new process
    AppOptions options;
    EXPECT_TRUE(WindowedState::Restore(options).fullScreen);
    // Restore sets the game's flag as well as the window's settings, so the two agree from the
    // start.
    EXPECT_TRUE(Application::fullScreen);
}

}  // namespace
}  // namespace pel
