#pragma once
// Small pieces the drawing tests share: the screen size set for one test, the camera every test scene
// looks through, the shipped font, and where a colour's pixels lie in a drawn frame.
#include <algorithm>
#include <string>

#include "core/application.h"
#include "core/render/gl_test_window.h"
#include "core/render/image.h"
#include "support/linked_content.h"

namespace pel::test {

// Sets the screen size for as long as it lives.
struct ScreenSize {
    ScreenSize(int w, int h) : savedW(Application::screenWidth), savedH(Application::screenHeight) {
        Application::screenWidth = w;
        Application::screenHeight = h;
    }
    ~ScreenSize() {
        Application::screenWidth = savedW;
        Application::screenHeight = savedH;
    }
    int savedW, savedH;
};

// 8 x 6 world units on a 64 x 48 frame, over a dark blue background.
inline const char* kTestCamera = R"(object Cam
  tag MainCamera
  at (0, 0, -10)
  component Camera
    orthographicSize = 3
    backgroundColor = #1a334d
)";

inline std::string ShippedFont() { return LinkedContent::Shipped("fonts/pellimor-5x7.font"); }

// The bounding box of the pixels of one colour in a region of a frame, and how many there are.
struct Ink {
    int minX, maxX, minY, maxY, count = 0;
    double centreX() const { return (minX + maxX + 1) / 2.0; }
    double centreY() const { return (minY + maxY + 1) / 2.0; }
};

// The region is x0 <= x < x1, y0 <= y < y1 in pixels from the bottom-left.
inline Ink InkOf(const Image& frame, Rgba8 colour, int x0, int x1, int y0, int y1) {
    Ink ink{frame.width(), -1, frame.height(), -1};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (PixelAt(frame, x, y) == colour) {
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
                ++ink.count;
            }
    return ink;
}

}  // namespace pel::test
