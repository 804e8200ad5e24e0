#pragma once
// Tweens of scene objects through the engine's tween manager. Each tween's target is the object (or
// component) it moves, so KillTweens/CompleteTweens find it, and it dies quietly with its target.
#include <string>

#include "core/object.h"
#include "core/tween/tween.h"
#include "core/tween/tween_manager.h"

namespace pel {

class SpriteRenderer;
class SoundSource;
class TextLabel;

TweenManager& Tweens();

Tween TweenPosition(GameObject* o, Vec3 end, float duration);
Tween TweenLocalPosition(GameObject* o, Vec3 end, float duration);
Tween TweenPositionX(GameObject* o, float endX, float duration);
Tween TweenPositionY(GameObject* o, float endY, float duration);
Tween TweenLocalPositionX(GameObject* o, float endX, float duration);
Tween TweenLocalScale(GameObject* o, Vec3 end, float duration);
// Local rotation about z to an absolute angle in degrees (no shortest-path wrap: the angle is tweened as a number).
Tween TweenLocalRotationZ(GameObject* o, float endDegrees, float duration);
Tween ShakeLocalPosition(GameObject* o, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                         bool snapping = false, bool fadeOut = true);
Tween ShakeLocalRotationZ(GameObject* o, float duration, float strength, int vibrato = 10, float randomness = 90,
                          bool fadeOut = true);
Tween PunchLocalScale(GameObject* o, Vec3 punch, float duration, int vibrato = 10, float elasticity = 1);
Tween TweenColor(SpriteRenderer* r, Color end, float duration);
Tween TweenVolume(SoundSource* s, float end, float duration);
Tween TweenText(TextLabel* l, std::string end, float duration);

int KillTweens(const Object* target, bool complete = false);
int CompleteTweens(const Object* target, bool withCallbacks = false);
bool IsTweening(const Object* target);

}  // namespace pel
