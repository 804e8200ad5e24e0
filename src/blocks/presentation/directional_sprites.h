#pragma once
// Shows a block's sprite for the direction it faces (or plays the looping animation for it) and nudges
// the sprite towards that side. Behaviours change the block's look through it: a gate swaps the whole
// set with SetSprites, a powered receptor freezes its look by clearing updateSprites.
#include <array>

#include "core/object.h"
#include "core/scene2d/sprite_ref.h"
#include "grid/dir.h"

namespace pel {

class MovableBlock;
class SpriteAnimator;
class SpriteRenderer;

class DirectionalSprites : public Component {
public:
    using SpriteSet = std::array<SpriteRef, 4>;  // in Dir order: Up, Right, Down, Left

    // ---- set on the scene object ----
    bool updateSprites = true;  // false freezes the current look (and stops the animators)
    SpriteRef up, right, down, left;
    // Looping animations per direction; all four or none.
    Ref<SpriteAnimator> animUp, animRight, animDown, animLeft;
    float offset = 0;  // how far the sprite is nudged towards the facing

    // ---- run-time state ----
    Ref<SpriteRenderer> rend;          // on the same object
    Ref<MovableBlock> movableBlock;    // on this object or its nearest ancestor that has one
    SpriteSet sprites;                 // up, right, down, left
    Dir pDir = Dir::Up;                // the direction last applied to the position

    void SetDirection(Dir dir);
    // Plays the animator and pauses the other three; false (nothing changed) when there is none.
    bool TryPlayAnimation(SpriteAnimator* anim);
    void SetSprites(const SpriteSet& spr);
    // The same sprite for all four directions.
    void SetSprites(const SpriteRef& spr);
    const SpriteSet& GetSprites() const { return sprites; }

    void OnCreate() override;
    void OnUpdate() override;

private:
    Dir BlockDir() const;
    SpriteAnimator* AnimatorFor(Dir d) const;
};

}  // namespace pel
