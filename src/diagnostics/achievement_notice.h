#pragma once
// The short notice of a completed achievement: "Achievement: TITLE" and its description in a label at
// the top centre of the screen for `showTime` seconds, fading out over the last `fadeTime`. Completions
// that come together are shown one after the other. Sits in the boot scene, so it shows over levels, the
// world map and the menu alike; it counts real time, so a paused game still shows it for as long.
#include <optional>

#include "core/object.h"
#include "diagnostics/achievements.h"

namespace pel {

class AchievementNotice : public Component {
public:
    // ---- set on the scene object ----
    float showTime = 4;
    float fadeTime = 0.5f;
    float topMargin = 24;  // screen pixels from the top edge
    float fontScale = 3;   // screen pixels per font pixel

    std::optional<AchievementStatus> showing;
    float shownFor = 0;

    void OnUpdate() override;
};

}  // namespace pel
