#pragma once
// The one vertex layout every pipeline shares: position in world (or mesh) units, texture coordinate and a
// colour that multiplies the texture.
#include <cstdint>

#include "core/render/image.h"

namespace pel {

struct Vertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    Rgba8 color{255, 255, 255, 255};
};
static_assert(sizeof(Vertex) == 20, "vertex layout is described to GL by offsets");

}  // namespace pel
