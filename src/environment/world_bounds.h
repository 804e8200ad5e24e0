#pragma once
// The world rectangle a drawn object covers, for the effects that ride on a surface or fill a shape
// (a sprite sliding on the water, glints fitted to it). A drawing component opts in by implementing
// IWorldBounds; otherwise a mesh renderer's mesh under the object's transform is used, then a sprite
// renderer's drawn size, and failing that the object's position as an empty rectangle.
#include "core/math.h"
#include "core/object.h"

namespace pel {

class IWorldBounds {
public:
    virtual ~IWorldBounds() = default;
    virtual Rect worldBounds() const = 0;
};

// The bounds of the first active, enabled component of the object that implements IWorldBounds, else
// of its enabled mesh renderer's mesh, else of its sprite renderer (the sliced size, or one unit square, times the object's scale, centred on it).
// False, with an empty rectangle at the object's position, when neither is there; false with a zero
// rectangle for no object.
bool WorldBoundsOf(const GameObject* o, Rect& out);

inline float RectTop(const Rect& r) { return r.y + r.height; }
inline float RectCenterY(const Rect& r) { return r.y + r.height * 0.5f; }

}  // namespace pel
