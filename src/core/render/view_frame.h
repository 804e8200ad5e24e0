#pragma once
// How the world view sits in the window. The world is drawn once a frame into a target of the reference
// resolution (640 x 360 art pixels) or the largest whole multiple of it that fits the window, and that
// target is scaled onto the window in one pass: pixel-perfect, by a whole number (the target as it is
// when it fits, centred, the rest of the window left black), otherwise by the largest factor that keeps
// its shape (smoothly filtered). The view so shows the same world at every window size. The interface
// is drawn over the whole window afterwards, at its own scale.
#include "core/math.h"

namespace pel {

inline constexpr Vec2i kReferenceResolution{640, 360};
// Targets larger than this multiple of the reference are not made: a window beyond 3840 x 2160 scales
// the 4K target up instead of holding a huge one.
inline constexpr int kMaxTargetMultiple = 6;

struct ViewFrame {
    Vec2i target{640, 360};  // size of the world target, pixels
    Rect shown{0, 0, 640, 360};  // where it lands in the window: whole pixels, origin bottom-left
    bool smooth = false;         // filtered scaling; false: every target pixel is a square of window pixels

    bool operator==(const ViewFrame&) const = default;
};

// The frame for a window of that drawable size (any size, 1 x 1 included, gives a usable frame).
ViewFrame FrameView(Vec2i window, bool pixelPerfect, Vec2i reference = kReferenceResolution);

}  // namespace pel
