#pragma once
// One arm of a lock: switched on it swings half a turn closed and shows its closed sprite, switched off it
// swings back open. The lock hides the arm at its back.
#include "blocks/block_behaviour.h"
#include "core/math.h"
#include "core/scene2d/sprite_ref.h"

namespace pel {

class SpriteRenderer;

class LockArmBehaviour : public BlockBehaviour {
public:
    // ---- set on the scene object ----
    SpriteRef EnabledSprite;   // closed (switched on)
    SpriteRef DisabledSprite;  // open

    // ---- run-time state ----
    Ref<SpriteRenderer> rend;  // on the same object, taken at creation
    float turnDuration = 0;    // copied from the lock before the first frame
    Vec3 rotOpen;              // local angles of the open arm: its placed rotation
    Vec3 rotClosed;            // half a turn further

    // Hidden arms keep working; only their sprite is not drawn.
    void Hide(bool setHidden);
    bool IsHidden() const;

    void OnCreate() override;
    void OnStart() override;
    void OnBeginActivate() override;
    void OnEndActivate() override;

private:
    void Swing(float toDegrees, const SpriteRef& sprite);
};

}  // namespace pel
