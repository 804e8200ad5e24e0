#pragma once
// Packs rectangles into one picture, tallest first on shelves. Good enough for sprite sheets of a few
// hundred frames, and deterministic so atlases look the same on every run.
#include <vector>

#include "core/math.h"

namespace pel {

struct PackResult {
    Vec2i size;                  // the whole picture
    std::vector<Vec2i> origins;  // top-left of each input rect, in input order
};

// `padding` pixels are kept free around every rect (atlases fill them with copies of the edge pixels).
PackResult PackRects(const std::vector<Vec2i>& sizes, int padding);

}  // namespace pel
