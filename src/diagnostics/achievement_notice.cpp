/*
 * Shows queued achievement notices one at a time. Each update first ages the current notice and
 * drops it when its time is up, then takes the next from Achievements if none is showing, and
 * finally draws the label afresh with the opacity for the time left.
 */
#include "diagnostics/achievement_notice.h"

#include <algorithm>

#include "core/application.h"
#include "core/engine.h"
#include "core/registry.h"
#include "core/ui/immediate_ui.h"

namespace pel {

PEL_REGISTER_COMPONENT(AchievementNotice) {
    type.Field("showTime", &AchievementNotice::showTime);
    type.Field("fadeTime", &AchievementNotice::fadeTime);
    type.Field("topMargin", &AchievementNotice::topMargin);
    type.Field("fontScale", &AchievementNotice::fontScale);
    type.State("showing", [](const AchievementNotice& n) { return n.showing ? Json(n.showing->id) : Json(nullptr); });
}

void AchievementNotice::OnUpdate() {
    if (showing) {
        shownFor += Time::unscaledDeltaTime();
        if (shownFor >= showTime) showing.reset();
    }
    // Not an else branch: a notice that has just expired is replaced in the same update, leaving
    // no gap between two.
    if (!showing) {
        showing = Achievements::TakeNextNotice();
        shownFor = 0;
        if (!showing) return;
    }
    const float left = showTime - shownFor;
    // With showTime 4 and fadeTime 0.5 the label stays opaque until 3.5 seconds; at 3.75 the 0.25
    // left gives an alpha of 0.5. A fadeTime of 0 skips the division and the fade.
    const float alpha = fadeTime > 0 ? std::clamp(left / fadeTime, 0.f, 1.f) : 1.f;
    std::string text = "Achievement: " + showing->title;
    if (!showing->description.empty()) text += "\n" + showing->description;
    const float padding = 4 * fontScale;
    const Vec2 size = ImmediateUi::Measure(text, fontScale) + Vec2{padding * 2, padding * 2};
    const Vec2 topLeft{(float(Application::screenWidth) - size.x) / 2, float(Application::screenHeight) - topMargin};
    ImmediateUi::LabelAt(topLeft, text, Color{1, 0.92f, 0.6f, alpha}, Color{0.05f, 0.04f, 0.08f, 0.85f * alpha},
                         fontScale, padding);
}

}  // namespace pel
