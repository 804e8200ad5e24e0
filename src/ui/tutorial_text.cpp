#include "ui/tutorial_text.h"

#include <algorithm>

#include "core/engine.h"
#include "core/input/input_system.h"
#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/scene2d/text_label.h"
#include "core/tween/scene_tweens.h"

namespace pel {

PEL_REGISTER_COMPONENT(TutorialText) {
    type.Field("text", &TutorialText::text);
    type.Field("keyboardText", &TutorialText::keyboardText);
    type.Field("joystickButtonAction", &TutorialText::joystickButtonAction);
    type.Field("textWhenJoystickPresent", &TutorialText::textWhenJoystickPresent);
    type.Field("area", &TutorialText::area);
    type.Field("delay", &TutorialText::delay);
    type.State("playerInArea", [](const TutorialText& t) { return t.playerInArea; });
    type.State("isVisible", [](const TutorialText& t) { return t.isVisible; });
}

void TutorialText::OnStart() {
    player = Engine::Get().FindWithTag("Player");
    baseText = text;
    placedX = transform().position().x;
    tm = GetComponent<TextLabel>();
    if (!tm) Log::Warning("Tutorial hint '" + gameObject()->name() + "' has no text label to type into");
    else tm->text.clear();
}

// The typing tween is kept after it ends (it may run backwards later), so it would outlive the hint:
// it goes with the level like everything else the level made.
void TutorialText::OnDestroy() { textTween.Kill(); }

// With x at 2 and a width of 3, 2 is inside and 5 is not, so areas that share an edge never both
// hold a point.
bool TutorialText::InArea(Vec2 p) const {
    return p.x >= area.x && p.x < area.x + area.width && p.y >= area.y && p.y < area.y + area.height;
}

void TutorialText::OnUpdate() {
    // The robot lives in another scene, which may arrive after this one.
    if (!player) player = Engine::Get().FindWithTag("Player");
    const float now = float(Time::time());
    if (!playerInArea) timeEntered = now;
    const GameObject* p = player.get();
    playerInArea = p && InArea({p->position().x, p->position().y});
    if (playerInArea && now >= timeEntered + delay)
        Show();
    else
        Hide();
    KeepInsideView();
}

void TutorialText::KeepInsideView() {
    const Camera* cam = Camera::main();
    const TextLabel* label = tm.get();
    if (!cam || !label) return;
    // Measured on the whole text, not the part typed so far, so the hint does not creep while it types.
    const float half = EstimateTextSize(text, label->drawPixelSize()).x / 2 + kBackingMargin;
    const float viewX = cam->transform().position().x, halfView = cam->orthographicSize * cam->aspect();
    const float lo = viewX - halfView + kViewMargin + half, hi = viewX + halfView - kViewMargin - half;
    const float x = lo <= hi ? std::clamp(placedX, lo, hi) : viewX;
    const Vec3 p = transform().position();
    if (x != p.x) gameObject()->SetPosition({x, p.y, p.z});
}

std::string TutorialText::Ending() const {
    if (!InputSystem::Exists() || InputSystem::Get().controllerCount() == 0) return "\n" + keyboardText;
    std::string ending = "\n";
    if (!joystickButtonAction.empty()) {
        // An action with no controller button gets no name rather than a dangling space.
        const std::string button = InputSystem::Get().GetControllerButtonName(joystickButtonAction);
        if (!button.empty()) ending += button + " ";
    }
    return ending + textWhenJoystickPresent;
}

void TutorialText::Show() {
    if (!isVisible) {
        // The ending is chosen only on this change, so a controller connected while the hint is up
        // counts from the next showing.
        text = baseText + Ending();
        SetTexts(text);
    }
    isVisible = true;
}

void TutorialText::Hide() {
    if (isVisible) SetTexts("");
    isVisible = false;
}

void TutorialText::SetTexts(const std::string& str) {
    // Empty text means rewinding the existing tween, not typing an empty string.
    if (str.empty()) {
        textTween.PlayBackwards();
        return;
    }
    TextLabel* label = tm.get();
    if (!label) return;
    textTween.Kill();
    // Speed-based, the 75 is a rate: 150 characters take 2 seconds. Auto-kill is off because a
    // finished tween must survive to be played backwards.
    textTween = TweenText(label, str, textSpeed).SetSpeedBased().SetAutoKill(false);
}

}  // namespace pel
