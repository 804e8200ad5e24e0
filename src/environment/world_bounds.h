#pragma once
// The world rectangle a drawn object covers, for the effects that ride on a surface or fill a shape
// (a sprite sliding on the water, rain splashes fitted to a mesh). A mesh renderer or any other
// drawing component opts in by implementing IWorldBounds; otherwise a sprite renderer's drawn size is
// used, and failing that the object's position as an empty rectangle.
#include "core/math.h"
#include "core/object.h"

namespace pel {

class IWorldBounds {
public:
    virtual ~IWorldBounds() = default;
    virtual Rect worldBounds() const = 0;
};

// The bounds of the first active, enabled component of the object that implements IWorldBounds, else
// of its sprite renderer (the sliced size, or one unit square, times the object's scale, centred on it).
// False, with an empty rectangle at the object's position, when neither is there; false with a zero
// rectangle for no object.
bool WorldBoundsOf(const GameObject* o, Rect& out);

inline float RectTop(const Rect& r) { return r.y + r.height; }
inline float RectCenterY(const Rect& r) { return r.y + r.height * 0.5f; }

}  // namespace pel
