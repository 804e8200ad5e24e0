/*
 * Chooses the world target's size for a window, then the scale and centred rectangle that put it
 * there, with sizes below 1 raised to 1 so that no division meets a zero.
 */
#include "core/render/view_frame.h"

#include <algorithm>
#include <cmath>

namespace pel {

ViewFrame FrameView(Vec2i window, bool pixelPerfect, Vec2i reference) {
    const int rw = std::max(reference.x, 1), rh = std::max(reference.y, 1);
    const int ww = std::max(window.x, 1), wh = std::max(window.y, 1);
    const int multiple = std::clamp(std::min(ww / rw, wh / rh), 1, kMaxTargetMultiple);
    ViewFrame f;
    f.target = {rw * multiple, rh * multiple};
    const float fit = std::min(float(ww) / float(f.target.x), float(wh) / float(f.target.y));
    // A window smaller than the reference can only show it shrunk, and that is never pixel-perfect.
    const bool whole = pixelPerfect && fit >= 1;
    // A 1500 x 800 window gets a 1280 x 720 target and a fit of 1.11; pixel-perfect floors that to
    // 1, leaving margins of 110 and 40.
    const float scale = whole ? std::floor(fit) : fit;
    f.smooth = !whole && scale != 1;
    const int w = std::clamp(int(std::lround(float(f.target.x) * scale)), 1, ww);
    const int h = std::clamp(int(std::lround(float(f.target.y) * scale)), 1, wh);
    f.shown = {float((ww - w) / 2), float((wh - h) / 2), float(w), float(h)};
    return f;
}

}  // namespace pel
