#pragma once
// Blinks a block between its own sprites and a flash set when an action on it is refused. A flash always
// ends on the sprite set the block had when it was made; a new flash cuts the running one short and
// starts over.
#include <vector>

#include "blocks/presentation/directional_sprites.h"
#include "core/object.h"
#include "core/sequence.h"

namespace pel {

class FlashSprite : public Component {
public:
    // ---- set on the scene object ----
    std::vector<SpriteRef> flashSprites;  // 4, in Dir order (fewer repeat the last one)
    int flashCount = 0;
    float flashTime = 0;

    // ---- run-time state ----
    Ref<DirectionalSprites> directionalSprites;  // in the children, taken at creation
    DirectionalSprites::SpriteSet originalSprites;

    void StartFlash();
    bool isFlashing() const;

    void OnCreate() override;

private:
    Sequence Flash();
    DirectionalSprites::SpriteSet FlashSet() const;
    SequenceHandle flash_;
};

}  // namespace pel
