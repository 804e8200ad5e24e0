/*
 * Follows the map selector and swaps the large preview when the selected level changes. The chosen
 * level is remembered first, so each selection is handled once, and the outcome is a thumbnail,
 * the default picture or no change.
 */
#include "worldmap/level_thumbnail_setter.h"

#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "worldmap/level_node.h"
#include "worldmap/world_map_selector.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelThumbnailSetter) {
    type.Field("selector", &LevelThumbnailSetter::selector);
    type.Field("pixelsPerUnit", &LevelThumbnailSetter::pixelsPerUnit);
    type.Field("defaultSprite", &LevelThumbnailSetter::defaultSprite);
    type.State("level", [](const LevelThumbnailSetter& s) { return s.level ? Json(s.level->id) : Json(nullptr); });
    type.State("view", [](const LevelThumbnailSetter& s) { return s.view.resource; });
}

void LevelThumbnailSetter::OnCreate() { rend = GetComponent<SpriteRenderer>(); }

void LevelThumbnailSetter::OnUpdate() {
    LevelNode* selected = selector ? selector->selectedLevel.get() : nullptr;
    // The first frame always decides, so the default picture shows even when nothing is selected.
    if (started_ && selected == level.get()) return;
    started_ = true;
    level = selected;
    // Accessibility is read only when the selection changes, not on every frame.
    if (selected && selected->isAccessible) {
        auto img = LevelThumbnails::Load(selected->id);
        // The level is already remembered, so loading is not tried again until another selection
        // is made.
        if (!img) return;  // no preview for this level: the picture stays as it was
        view.resource = LevelThumbnails::ResourceName(selected->id);
        view.rect = {0, 0, float(img->width()), float(img->height())};
        view.pivot = {0, 0};
        // A zero or negative setting falls back to 1, keeping the sprite's scale valid.
        view.pixelsPerUnit = float(pixelsPerUnit > 0 ? pixelsPerUnit : 1);
        if (rend) rend->sprite = SpriteRef{view.resource, {view.rect, view.pivot, view.pixelsPerUnit}};
        return;
    }
    view = {};
    if (rend) rend->sprite = defaultSprite;
}

}  // namespace pel
