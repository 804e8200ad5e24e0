#pragma once
// The one headless GL window a test process uses (SDL's offscreen driver, Mesa through EGL). Made on first
// use and kept until the process ends, like the game's own (see sdl/sdl_window.h). Tests that need GL
// start with PEL_REQUIRE_GL(window, width, height), which skips them with the reason when there is none.
#include <gtest/gtest.h>

#include <string>

#include "core/render/image.h"
#include "core/render/window.h"

namespace pel::test {

// Null when no GL context can be made; `why` then says what failed.
Window* HeadlessGlWindow(std::string* why);

// Reads a pixel of a frame picture in GL's convention (x right, y up from the bottom row).
inline Rgba8 PixelAt(const Image& frame, int x, int y) { return frame.Get(x, frame.height() - 1 - y); }

// Colour comparison with a tolerance of a couple of steps per channel (blending rounds).
::testing::AssertionResult NearColor(Rgba8 actual, Rgba8 expected, int tolerance = 2);

}  // namespace pel::test

#define PEL_REQUIRE_GL(var, w, h)                                                    \
    std::string pel_gl_why_;                                                         \
    ::pel::Window* var = ::pel::test::HeadlessGlWindow(&pel_gl_why_);                \
    if (!var) GTEST_SKIP() << "no OpenGL in this environment: " << pel_gl_why_;      \
    var->SetSize(w, h)
