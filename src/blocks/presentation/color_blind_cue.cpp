#include "blocks/presentation/color_blind_cue.h"

#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"
#include "ui/accessibility.h"

namespace pel {

PEL_REGISTER_COMPONENT(ColorBlindCue) {
    type.Field("plainSprite", &ColorBlindCue::plainSprite);
    type.Field("cueSprite", &ColorBlindCue::cueSprite);
    type.State("isShown", [](const ColorBlindCue& c) { return c.isShown(); });
}

void ColorBlindCue::OnEnable() {
    // At once, so a block made by an undo or a clone never shows a frame of the wrong look.
    applied_ = false;
    Apply(Accessibility::ColorBlindCues());
}

void ColorBlindCue::OnUpdate() { Apply(Accessibility::ColorBlindCues()); }

// Only a change is written: whatever else switches the renderer (a look that hides the whole block)
// keeps its say between changes of the option.
void ColorBlindCue::Apply(bool show) {
    if (applied_ && show == shown_) return;
    applied_ = true;
    shown_ = show;
    SpriteRenderer* r = gameObject()->GetComponent<SpriteRenderer>();
    if (!r) return;
    if (!plainSprite.empty() && !cueSprite.empty())
        r->sprite = show ? cueSprite : plainSprite;
    else
        r->SetEnabled(show);
}

}  // namespace pel
