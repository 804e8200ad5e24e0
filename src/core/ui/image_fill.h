#pragma once
// The part of an image that a fill amount shows, as a polygon in the image's unit square (0,0 lower-left
// to 1,1 upper-right; the same numbers serve as texture coordinates across the sprite). Draw it as a
// triangle fan around its first point: every polygon here is star-shaped from that point.
#include <array>

#include "core/math.h"
#include "core/registry.h"

namespace pel {

// Horizontal and Vertical uncover the image from one edge. The radial kinds sweep around a corner (90),
// the middle of an edge (180) or the centre (360).
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
PEL_ENUM_NAMES(FillMethod, {"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical},
               {"Radial90", FillMethod::Radial90}, {"Radial180", FillMethod::Radial180},
               {"Radial360", FillMethod::Radial360})

// fillOrigin, by method:
//   Horizontal: 0 left, 1 right.              Vertical: 0 bottom, 1 top.
//   Radial90 (the corner swept around): 0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right.
//   Radial180 (the edge swept around):  0 bottom, 1 left, 2 top, 3 right.
//   Radial360 (where the sweep starts): 0 bottom, 1 right, 2 top, 3 left.
// Clockwise is as seen on screen. Out-of-range origins wrap.
struct FillShape {
    std::array<Vec2, 8> points{};
    int count = 0;
    bool empty() const { return count < 3; }
    float Area() const;              // of the polygon, in unit-square units
    bool Contains(Vec2 p) const;     // inside one of the fan's triangles (edges included)
};

FillShape ComputeFill(FillMethod method, int origin, float amount, bool clockwise);

}  // namespace pel
