#pragma once
// Minimal player movement: only what the grid map's player registration reads (the body width, the body
// cell and whether the robot may move). The full walking, climbing and falling replaces this.
#include "core/math.h"
#include "core/object.h"

namespace pel {

class Movement : public Component {
public:
    float width = 0;       // body width in world units; the feet sit at x +/- width / 2
    Vec2i centerGridPos;   // the cell holding the body centre
    bool canMove = false;
};

}  // namespace pel
