#pragma once
// Pops an object in with an elastic scale and a flash when a level begins, and out again when it ends.
// Objects of the level scene itself (the blocks) are made anew at every level start and hear no level
// events: with appearOnStart they pop in when they first come up, except when an undo rebuilds them or
// the transition effects are off.
#include "core/object.h"
#include "core/sequence.h"
#include "levels/level_event_target.h"

namespace pel {

class AppearFX : public Component, public ILevelEventTarget {
public:
    static constexpr float flashDelay = 0.1f;
    static constexpr float flashHeight = 1;  // the flash sits this far above the object

    // ---- set on the scene object ----
    Ref<GameObject> targetTransform;  // what scales; none: this object
    float appearTime = 0;
    float bounce = 0;  // amplitude of the out-elastic easing
    float minSize = 0;
    bool appearOnStart = false;

    // From minSize to full size.
    void Appear();
    // From the current size to nothing.
    void Disappear();

    void OnStart() override;
    void Begin() override { Appear(); }
    void End() override { Disappear(); }

private:
    GameObject* Target();
    void ScaleTo(float size);
    Sequence FlashAfterDelay();
};

}  // namespace pel
