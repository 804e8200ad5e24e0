/*
 * Turns a progress value into the fill of a radial image, fetching that image on first need.
 */
#include "ui/radial_bar.h"

#include <algorithm>

#include "core/registry.h"
#include "core/ui/operations.h"
#include "grid/utils.h"

namespace pel {

PEL_REGISTER_COMPONENT(RadialBar) {
    type.State("fill", [](const RadialBar& r) { return r.image ? r.image->fillAmount : 0.f; });
}
PEL_REGISTER_OPERATION(RadialBar, "SetFill", &RadialBar::SetFill);

void RadialBar::OnStart() { image = gameObject()->GetComponent<UiImage>(); }

void RadialBar::SetFill(float amount) {
    if (!image) image = gameObject()->GetComponent<UiImage>();  // a call before the first frame
    // Assuming 0.5 comes in, -0.75 + 0.5 * 1.85 gives a fill of 0.175. The mapped ends lie outside
    // 0..1, hence the clamp.
    if (UiImage* i = image.get()) i->fillAmount = std::clamp(Utils::Map(amount, 0, 1, -0.75f, 1.1f), 0.f, 1.f);
}

// Depth stays fixed at -7.5.
void RadialBar::SetPosition(Vec2 pos) { gameObject()->SetPosition(Vec3(pos.x, pos.y, -7.5f)); }

}  // namespace pel
