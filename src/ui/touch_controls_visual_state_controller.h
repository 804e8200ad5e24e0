#pragma once
// Fades the touch "use" and "undo" buttons while they would do nothing: undo while the history is empty,
// use while nothing can be lifted or dropped. Only the alpha changes, never the colour.
#include "core/object.h"
#include "core/ui/ui_image.h"

namespace pel {

class TouchControlsVisualStateController : public Component {
public:
    // ---- set on the scene object ----
    Ref<UiImage> useButtonIcon, useButtonImage;
    Ref<UiImage> undoButtonIcon, undoButtonImage;
    float alphaDefault = 0;      // background opacity while the button can act
    float alphaDefaultText = 0;  // icon opacity while the button can act
    float alphaFaded = 0;        // opacity of both while it cannot
    float fadeSpeed = 0;         // opacity change per second

    // `current` moved toward `target` by at most fadeSpeed x frame time, never past it.
    float FadeTowards(float current, float target) const;

    void OnLateUpdate() override;

private:
    void Fade(UiImage* icon, UiImage* image, bool canAct);
};

}  // namespace pel
