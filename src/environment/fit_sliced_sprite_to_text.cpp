/*
 * Measures the label's text box in world space, resizes the sprite on this object to it with the
 * margin on each side, and moves the sprite to the box's centre plus the offset. Repeating this on
 * each update lets the panel follow changes of text, alignment or scale.
 */
#include "environment/fit_sliced_sprite_to_text.h"

#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"

namespace pel {

PEL_REGISTER_COMPONENT(FitSlicedSpriteToText) {
    type.Field("text", &FitSlicedSpriteToText::text);
    type.Field("offset", &FitSlicedSpriteToText::offset);
    type.Field("margin", &FitSlicedSpriteToText::margin);
}

Rect FitSlicedSpriteToText::TextBounds(const TextLabel& label) {
    Vec2 size = label.PreferredSize();
    Vec3 s = label.transform().lossyScale();
    size = {size.x * s.x, size.y * s.y};
    Vec3 p = label.position();
    // For a label at x 10 with text 4 wide, the left edge is 8 when centred, 10 when left-aligned
    // and 6 when right-aligned.
    float left = p.x - size.x * 0.5f;
    if (label.alignment == TextAlign::Left) left = p.x;
    if (label.alignment == TextAlign::Right) left = p.x - size.x;
    return {left, p.y - size.y * 0.5f, size.x, size.y};
}

void FitSlicedSpriteToText::OnStart() { rend = GetComponent<SpriteRenderer>(); }

void FitSlicedSpriteToText::OnUpdate() {
    SpriteRenderer* r = rend.get();
    if (!r || !text) return;
    Rect b = TextBounds(*text);
    if (b.width < 0.5f) {
        // Only the renderer is switched off, so this update can show it again once the text is
        // wide enough.
        r->SetEnabled(false);
        return;
    }
    r->SetEnabled(true);
    r->drawMode = SpriteDrawMode::Sliced;
    r->size = {b.width + 2 * margin, b.height + 2 * margin};
    Vec3 centre{b.x + b.width * 0.5f, b.y + b.height * 0.5f, text->position().z};
    Vec3 world = centre + offset;
    // Placed in its parent's space, as the label's centre plus the offset.
    if (GameObject* parent = gameObject()->parent())
        transform().SetLocalPosition(parent->transform().InverseTransformPoint(world));
    else
        transform().SetLocalPosition(world);
}

}  // namespace pel
