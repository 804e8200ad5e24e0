/*
 * Builds tweens that read and write scene objects and components through small lambdas. Plain
 * values go through Make, while shakes, punches and text call the manager directly. Each path ends
 * in SetTarget, which ties the tween to the pointer it captured and to that object's life token.
 * The kill, complete and query calls at the end hand such a pointer to the same manager.
 */
#include "core/tween/scene_tweens.h"

#include "core/engine.h"
#include "core/scene2d/sound_source.h"
#include "core/scene2d/sprite_renderer.h"
#include "core/scene2d/text_label.h"

namespace pel {

// Tweens made here share this one manager, which also lets them be combined: SequenceNode::Insert
// refuses a member that belongs to a different manager.
TweenManager& Tweens() { return Engine::Get().tweens(); }

namespace {
// T is named by the caller because a lambda is not itself a std::function, so the value type
// cannot be deduced from get and set. The lambdas hold raw pointers that own nothing; the life
// token is what lets the tween notice that its target is gone before it calls them.
template <class T, class G, class S>
Tween Make(const Object* key, std::weak_ptr<void> life, G get, S set, T end, float duration) {
    return Tweens().To(TweenManager::Getter<T>(get), TweenManager::Setter<T>(set), end, duration).SetTarget(key, life);
}
}  // namespace

Tween TweenPosition(GameObject* o, Vec3 end, float d) {
    return Make<Vec3>(o, o->LifeToken(), [o] { return o->position(); }, [o](const Vec3& v) { o->SetPosition(v); }, end, d);
}
Tween TweenLocalPosition(GameObject* o, Vec3 end, float d) {
    return Make<Vec3>(o, o->LifeToken(), [o] { return o->transform().localPosition(); },
                      [o](const Vec3& v) { o->transform().SetLocalPosition(v); }, end, d);
}
Tween TweenPositionX(GameObject* o, float x, float d) {
    return Make<float>(o, o->LifeToken(), [o] { return o->position().x; },
                       [o](const float& v) {
                           // The whole position is read again on each write and only x is
                           // replaced. Movement in y and z made by other code or by a
                           // TweenPositionY in the meantime is therefore kept, where a position
                           // captured at the start would undo it.
                           Vec3 p = o->position();
                           p.x = v;
                           o->SetPosition(p);
                       },
                       x, d);
}
Tween TweenPositionY(GameObject* o, float y, float d) {
    return Make<float>(o, o->LifeToken(), [o] { return o->position().y; },
                       [o](const float& v) {
                           Vec3 p = o->position();
                           p.y = v;
                           o->SetPosition(p);
                       },
                       y, d);
}
Tween TweenLocalPositionX(GameObject* o, float x, float d) {
    return Make<float>(o, o->LifeToken(), [o] { return o->transform().localPosition().x; },
                       [o](const float& v) {
                           Vec3 p = o->transform().localPosition();
                           p.x = v;
                           o->transform().SetLocalPosition(p);
                       },
                       x, d);
}
Tween TweenLocalScale(GameObject* o, Vec3 end, float d) {
    return Make<Vec3>(o, o->LifeToken(), [o] { return o->transform().localScale(); },
                      [o](const Vec3& v) { o->transform().SetLocalScale(v); }, end, d);
}
// The angle is a plain float. If the getter returns 350 and end is 10, the value falls through 180
// and turns back 340 degrees; pass 370 to go on forward by 20.
Tween TweenLocalRotationZ(GameObject* o, float end, float d) {
    return Make<float>(o, o->LifeToken(), [o] { return o->transform().localRotationZ(); },
                       [o](const float& v) { o->transform().SetLocalRotationZ(v); }, end, d);
}
Tween ShakeLocalPosition(GameObject* o, float d, Vec3 strength, int vibrato, float randomness, bool snapping, bool fadeOut) {
    return Tweens()
        .Shake(TweenManager::Getter<Vec3>([o] { return o->transform().localPosition(); }),
               TweenManager::Setter<Vec3>([o](const Vec3& v) { o->transform().SetLocalPosition(v); }), d, strength, vibrato,
               randomness, snapping, fadeOut)
        .SetTarget(o, o->LifeToken());
}
// Duration and strength are both floats here, so swapping them still compiles; keep the duration
// first. The fixed false turns snapping off, so angles are not rounded to whole numbers.
Tween ShakeLocalRotationZ(GameObject* o, float d, float strength, int vibrato, float randomness, bool fadeOut) {
    return Tweens()
        .Shake(TweenManager::Getter<float>([o] { return o->transform().localRotationZ(); }),
               TweenManager::Setter<float>([o](const float& v) { o->transform().SetLocalRotationZ(v); }), d, strength,
               vibrato, randomness, false, fadeOut)
        .SetTarget(o, o->LifeToken());
}
// The manager's Punch takes the punch before the duration, the reverse of the order Shake uses for
// its strength.
Tween PunchLocalScale(GameObject* o, Vec3 punch, float d, int vibrato, float elasticity) {
    return Tweens()
        .Punch(TweenManager::Getter<Vec3>([o] { return o->transform().localScale(); }),
               TweenManager::Setter<Vec3>([o](const Vec3& v) { o->transform().SetLocalScale(v); }), punch, d, vibrato,
               elasticity)
        .SetTarget(o, o->LifeToken());
}
// The target is the renderer, not the GameObject that carries it, so this is the pointer to give
// KillTweens. TweenVolume and TweenText likewise use their component.
Tween TweenColor(SpriteRenderer* r, Color end, float d) {
    return Make<Color>(r, r->LifeToken(), [r] { return r->color; }, [r](const Color& c) { r->color = c; }, end, d);
}
// Reads come straight from the field, but writes go through SetVolume so that whatever it does on
// a change also happens on every tween step.
Tween TweenVolume(SoundSource* s, float end, float d) {
    return Make<float>(s, s->LifeToken(), [s] { return s->volume; }, [s](const float& v) { s->SetVolume(v); }, end, d);
}
Tween TweenText(TextLabel* l, std::string end, float d) {
    return Tweens()
        .ToText(TweenManager::Getter<std::string>([l] { return l->text; }),
                TweenManager::Setter<std::string>([l](const std::string& t) { l->text = t; }), std::move(end), d)
        .SetTarget(l, l->LifeToken());
}

int KillTweens(const Object* target, bool complete) { return Tweens().KillTweensOf(target, complete); }
int CompleteTweens(const Object* target, bool withCallbacks) { return Tweens().CompleteTweensOf(target, withCallbacks); }
bool IsTweening(const Object* target) { return Tweens().IsTweening(target); }

}  // namespace pel
