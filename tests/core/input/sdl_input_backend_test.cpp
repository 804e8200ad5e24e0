// The SDL backend fed with real SDL events: a window from SDL's headless video driver for coordinates,
// and one of SDL's virtual joysticks for controller hot-plug.
#include "sdl/sdl_input_backend.h"

#include <gtest/gtest.h>

#include "core/log.h"

namespace pel {
namespace {

// Runs SdlInputBackend against real SDL and reads the outcome back through the InputSystem it was
// built on. SetUp puts both around a hidden 200 x 100 window. Hand-made events go straight in
// through Feed, while the controller case uses PollAndFrame, because its events come out of SDL's
// own queue. Input queries are made after a BeginFrame, and the frame counter runs on through both
// paths, so a test can mix them.
class SdlInputBackendTest : public testing::Test {
protected:
    void SetUp() override {
        // Both hints go in before SDL_InitSubSystem, because the video driver is picked during
        // that call.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        // The test window never has focus, and SDL drops controller input for unfocused windows.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        // A skip returns from SetUp but TearDown still runs, with started false and both window
        // and backend null.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0)
            GTEST_SKIP() << "SDL could not start: " << SDL_GetError();
        // Set before the window is made, so a failed window assertion still leads to SDL being
        // shut down in TearDown.
        started = true;
        window = SDL_CreateWindow("input test", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        backend = std::make_unique<SdlInputBackend>(input, window);
        Log::SetConsoleEnabled(false);
    }
    void TearDown() override {
        Log::SetConsoleEnabled(true);
        // The backend was given the window pointer and may hold open controllers, so it goes
        // before the window and before SDL quits.
        backend.reset();
        if (window) SDL_DestroyWindow(window);
        if (started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
    }
    // Hands everything SDL has queued to the backend, as the main loop does, and begins a frame.
    void PollAndFrame() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) backend->HandleEvent(e);
        input.BeginFrame(frame++);
    }
    void Feed(const SDL_Event& e) { backend->HandleEvent(e); }

    InputSystem input;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlInputBackend> backend;
    bool started = false;
    int64_t frame = 0;
};

// Only the type, key code and repeat flag are filled in. The scancode and window id stay zero, so
// the mapping has to work from keysym.sym.
SDL_Event KeyEvent(SDL_Keycode sym, bool down, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST_F(SdlInputBackendTest, KeysBecomeGameKeysAndActions) {
    Feed(KeyEvent(SDLK_LCTRL, true));
    Feed(KeyEvent(SDLK_t, true));
    Feed(KeyEvent(SDLK_a, true));
    input.BeginFrame(frame++);
    EXPECT_TRUE(input.IsCtrlHeld());
    EXPECT_TRUE(input.GetKeyDown(Key::T));
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), -1);

    // T was never released, so this second key-down must not count as a new press.
    Feed(KeyEvent(SDLK_t, true, true));  // key repeat
    input.BeginFrame(frame++);
    EXPECT_FALSE(input.GetKeyDown(Key::T));
    Feed(KeyEvent(SDLK_a, false));
    input.BeginFrame(frame++);
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Horizontal"), 0);
}

TEST_F(SdlInputBackendTest, MouseAndFingerPositionsAreLowerLeftPixels) {
    Uint32 id = SDL_GetWindowID(window);
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.windowID = id;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 10;  // near the top
    Feed(e);
    input.BeginFrame(frame++);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // SDL counts y from the top of the window: in a height of 100, 10 becomes 100 - 10 = 90.
    EXPECT_EQ(input.pointerPosition(), Vec2(30, 90));

    // Mouse events SDL makes up from touches are dropped: the finger below drives button 0 itself.
    SDL_Event fake{};
    fake.type = SDL_MOUSEMOTION;
    fake.motion.which = SDL_TOUCH_MOUSEID;
    fake.motion.windowID = id;
    fake.motion.x = 199;
    Feed(fake);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.touchId = 1;
    f.tfinger.fingerId = 77;
    f.tfinger.windowID = id;
    // SDL gives finger positions as fractions of the window, from the top. This one is x = 0.25 *
    // 200 = 50 and y = (1 - 0.75) * 100 = 25.
    f.tfinger.x = 0.25f;
    f.tfinger.y = 0.75f;
    Feed(f);
    f.tfinger.fingerId = 78;
    f.tfinger.x = 0.5f;
    Feed(f);
    input.BeginFrame(frame++);
    ASSERT_EQ(input.touchCount(), 2);
    // SDL's own finger ids 77 and 78 must not show through; they become 0 and 1 in the order they
    // landed.
    EXPECT_EQ(input.GetTouch(0)->id, 0) << "fingers get small ids";
    EXPECT_EQ(input.GetTouch(1)->id, 1);
    EXPECT_EQ(input.GetTouch(0)->position, Vec2(50, 25));
    // The pointer stays with the first finger. The second, at (100, 25), does not pull it away.
    EXPECT_EQ(input.pointerPosition(), Vec2(50, 25));

    f.type = SDL_FINGERUP;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.25f;
    Feed(f);
    // The count is read two frames after the lift, so the test leaves open whether the first of
    // them still lists the lifted finger.
    input.BeginFrame(frame++);
    input.BeginFrame(frame++);
    ASSERT_EQ(input.touchCount(), 1);
    // The remaining finger keeps id 1 and is not renumbered when finger 0 goes.
    EXPECT_EQ(input.GetTouch(0)->id, 1);
}

TEST_F(SdlInputBackendTest, FocusLossReleasesHeldKeys) {
    Feed(KeyEvent(SDLK_RIGHT, true));
    input.BeginFrame(frame++);
    // No key-up is fed for the right arrow, so the focus event alone has to release it.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Feed(e);
    input.BeginFrame(frame++);
    EXPECT_FALSE(input.GetKey(Key::Right));
}

TEST_F(SdlInputBackendTest, ControllerHotPlugButtonsAndSticks) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With as many axes and buttons as SDL's controller layout, the SDL_CONTROLLER_ constants can
    // be used below as raw joystick indices.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* joy = SDL_JoystickOpen(index);  // the handle that drives the virtual device
    ASSERT_NE(joy, nullptr) << SDL_GetError();

    PollAndFrame();
    PollAndFrame();
    ASSERT_EQ(input.controllerCount(), 1);
    EXPECT_EQ(backend->openControllerCount(), 1);
    backend->OpenConnectedControllers();  // already open: must not open it twice
    EXPECT_EQ(backend->openControllerCount(), 1);

    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    // SDL's stick y grows downwards, so full up is the lowest 16-bit value. The backend has to
    // flip the sign and still land on exactly 1.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    // Values set on a virtual joystick turn into events only when the joysticks are updated.
    SDL_JoystickUpdate();
    PollAndFrame();
    EXPECT_TRUE(input.GetButtonDown(kPlayerZero, "Use"));
    EXPECT_FLOAT_EQ(input.GetAxis(kPlayerZero, "Vertical"), 1) << "up on the stick is up in the game";
    EXPECT_EQ(input.GetControllerButtonName("Use"), "A");

    // This closes the test's own handle only; the backend holds a separate one, which it must give
    // up when the removal event arrives.
    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(index);
    PollAndFrame();
    PollAndFrame();
    EXPECT_EQ(input.controllerCount(), 0);
    EXPECT_EQ(backend->openControllerCount(), 0);
    // Button A was never released, so "Use" can only have ended because the pad went away.
    EXPECT_FALSE(input.GetButton(kPlayerZero, "Use"));
}

}  // namespace
}  // namespace pel
