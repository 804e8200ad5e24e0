/*
 * Tries an object's possible sources of a rectangle in a fixed order and returns at the first that
 * applies. Nothing is cached, so a caller following a moving object has to ask again.
 */
#include "environment/world_bounds.h"

#include <cmath>

#include "core/scene2d/sprite_renderer.h"
#include "core/scene_draw/mesh_renderer.h"

namespace pel {

bool WorldBoundsOf(const GameObject* o, Rect& out) {
    out = {};
    if (!o || o->IsDestroyed()) return false;
    for (auto& c : o->components()) {
        if (c->IsDestroyed() || !c->isActiveAndEnabled()) continue;
        if (auto* b = dynamic_cast<const IWorldBounds*>(c.get())) {
            out = b->worldBounds();
            return true;
        }
    }
    // A mesh covers what its vertices cover now: the water's surface as it ripples and swells.
    if (auto* m = o->GetComponent<MeshRenderer>(); m && m->isActiveAndEnabled()) {
        out = m->bounds();
        return true;
    }
    Vec3 p = o->position();
    if (auto* r = o->GetComponent<SpriteRenderer>()) {
        Vec2 size = r->drawMode != SpriteDrawMode::Simple ? r->size : Vec2(1, 1);
        Vec3 s = o->transform().lossyScale();
        // A mirrored object has a negative scale, and fabs keeps the rectangle's size positive:
        // size 2 by 1, scale (-3, 1) at (10, 0) gives x 7, width 6.
        float w = std::fabs(size.x * s.x), h = std::fabs(size.y * s.y);
        out = {p.x - w * 0.5f, p.y - h * 0.5f, w, h};
        return true;
    }
    out = {p.x, p.y, 0, 0};
    return false;
}

}  // namespace pel
