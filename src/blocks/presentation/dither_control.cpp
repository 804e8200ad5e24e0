/*
 * Writes white with a computed alpha to the renderer on each late update: 1 while the root's block
 * is not carried, otherwise a value from a wave over game time.
 */
#include "blocks/presentation/dither_control.h"

#include <cmath>

#include "blocks/movable_block.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/scene2d/sprite_renderer.h"

namespace pel {

PEL_REGISTER_COMPONENT(DitherControl) {
    type.State("alpha", [](const DitherControl& d) {
        return d.mat ? d.mat->GetColor(DitherControl::propertyName).a : 1.f;
    });
}

float DitherControl::AlphaAt(double gameTime, bool carried) {
    if (!carried) return 1;
    // A triangle wave between 0 and 0.5: the alpha runs 0.25 -> 0.75 -> 0.25 once every 1/speed seconds.
    double phase = std::fmod(gameTime * double(speed), 1.0);
    // At phase 0, p is 0 and the alpha 0.5 + 0 - 0.25 = 0.25; at phase 0.5, p is 0.5 and the alpha
    // 0.75.
    float p = 0.5f - std::fabs(float(phase) - 0.5f);
    return ditherAmount + p - amp;
}

void DitherControl::OnCreate() {
    mat = GetComponent<SpriteRenderer>();
    mb = gameObject()->root()->GetComponent<MovableBlock>();
}

void DitherControl::OnLateUpdate() {
    SpriteRenderer* r = mat.get();
    if (!r) return;
    bool carried = mb && mb->isCarried;
    r->SetColor(propertyName, Color(1, 1, 1, AlphaAt(Time::time(), carried)));
}

}  // namespace pel
