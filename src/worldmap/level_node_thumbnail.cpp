/*
 * Polls the thumbnail of the level node above it each frame and rebuilds the sprite only when a
 * different picture comes back.
 */
#include "worldmap/level_node_thumbnail.h"

#include <algorithm>

#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "worldmap/level_node.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelNodeThumbnail) {
    type.State("view", [](const LevelNodeThumbnail& t) { return t.view.resource; });
}

void LevelNodeThumbnail::OnCreate() {
    rend = GetComponent<SpriteRenderer>();
    level = gameObject()->GetComponentInParent<LevelNode>();
}

void LevelNodeThumbnail::OnUpdate() {
    if (!level) return;
    // The pictures are cached, so asking every frame costs a lookup.
    auto img = LevelThumbnails::Load(level->id);
    if (!img) {
        view = {};
        // Forgetting the picture lets a later one pass the comparison below, which is what enables
        // the renderer again.
        shown_.reset();
        if (rend) rend->SetEnabled(false);
        return;
    }
    if (img == shown_) return;  // the view is already made from this picture
    shown_ = img;
    view.resource = LevelThumbnails::ResourceName(level->id);
    // A 40 pixel wide picture is cut to 16 columns, 2 world units at 8 pixels per unit; a 10 pixel
    // wide one keeps its 10.
    view.rect = {0, 0, float(std::min(kColumns, img->width())), float(img->height())};
    view.pivot = {0, 0};
    view.pixelsPerUnit = float(kPixelsPerUnit);
    if (rend) {
        rend->SetEnabled(true);
        rend->sprite = SpriteRef{view.resource, {view.rect, view.pivot, view.pixelsPerUnit}};
    }
}

}  // namespace pel
