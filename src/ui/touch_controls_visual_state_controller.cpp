/*
 * Fades the undo and use buttons of the touch overlay according to whether their action is
 * possible now. Each late update reads the two static flags and moves the alpha of each icon and
 * image one step towards its target, so a flag that flips midway simply turns the fade round.
 */
#include "ui/touch_controls_visual_state_controller.h"

#include <cmath>

#include "core/engine.h"
#include "core/registry.h"
#include "player/carry_selector.h"
#include "undo/rewind.h"

namespace pel {

PEL_REGISTER_COMPONENT(TouchControlsVisualStateController) {
    type.Field("useButtonIcon", &TouchControlsVisualStateController::useButtonIcon);
    type.Field("useButtonImage", &TouchControlsVisualStateController::useButtonImage);
    type.Field("undoButtonIcon", &TouchControlsVisualStateController::undoButtonIcon);
    type.Field("undoButtonImage", &TouchControlsVisualStateController::undoButtonImage);
    type.Field("alphaDefault", &TouchControlsVisualStateController::alphaDefault);
    type.Field("alphaDefaultText", &TouchControlsVisualStateController::alphaDefaultText);
    type.Field("alphaFaded", &TouchControlsVisualStateController::alphaFaded);
    type.Field("fadeSpeed", &TouchControlsVisualStateController::fadeSpeed);
}

float TouchControlsVisualStateController::FadeTowards(float current, float target) const {
    // fadeSpeed is alpha per second: at 2 and a frame of 0.02 seconds the step is 0.04.
    const float step = fadeSpeed * Time::deltaTime();
    // Landing exactly on the target within the last step keeps the alpha from swinging around it.
    if (std::fabs(target - current) <= step) return target;
    return current + (target > current ? step : -step);
}

// Image and icon have separate full alphas but share the faded one; a missing part is skipped.
void TouchControlsVisualStateController::Fade(UiImage* icon, UiImage* image, bool canAct) {
    if (image) image->SetAlpha(FadeTowards(image->color.a, canAct ? alphaDefault : alphaFaded));
    if (icon) icon->SetAlpha(FadeTowards(icon->color.a, canAct ? alphaDefaultText : alphaFaded));
}

void TouchControlsVisualStateController::OnLateUpdate() {
    Fade(undoButtonIcon.get(), undoButtonImage.get(), Rewind::canRewind);
    Fade(useButtonIcon.get(), useButtonImage.get(), CarrySelector::canLiftOrDrop);
}

}  // namespace pel
