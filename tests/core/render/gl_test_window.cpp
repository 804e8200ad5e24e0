#include "gl_test_window.h"

#include <cstdlib>
#include <memory>

#include "sdl/sdl_window.h"

namespace pel::test {

Window* HeadlessGlWindow(std::string* why) {
    static std::string error;
    static std::unique_ptr<Window> window = [] {
        // As a headless run would: never reach for a display, whatever this machine has.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowSettings s;
        s.title = "render test";
        s.width = 64;
        s.height = 48;
        s.headless = true;
        s.targetFrameRate = 0;
        std::unique_ptr<Window> w = CreateSdlWindow(s, &error);
        // Other tests in this process pick their own SDL drivers.
        unsetenv("SDL_VIDEODRIVER");
        return w;
    }();
    if (!window && why) *why = error;
    return window.get();
}

::testing::AssertionResult NearColor(Rgba8 a, Rgba8 e, int tol) {
    auto d = [](int x, int y) { return x > y ? x - y : y - x; };
    if (d(a.r, e.r) <= tol && d(a.g, e.g) <= tol && d(a.b, e.b) <= tol && d(a.a, e.a) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b) << ", "
                                         << int(a.a) << "), expected (" << int(e.r) << ", " << int(e.g) << ", "
                                         << int(e.b) << ", " << int(e.a) << ")";
}

}  // namespace pel::test
