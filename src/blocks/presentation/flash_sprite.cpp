/*
 * StartFlash runs Flash as a sequence, which turns off the directional sprites' own updating,
 * swaps the two sets through SetSprites and turns updating back on at the end. The handle flash_
 * lets a new flash stop the old one and lets isFlashing answer.
 */
#include "blocks/presentation/flash_sprite.h"

#include "core/engine.h"
#include "core/log.h"
#include "core/registry.h"

namespace pel {

PEL_REGISTER_COMPONENT(FlashSprite) {
    type.Field("flashSprites", &FlashSprite::flashSprites);
    type.Field("flashCount", &FlashSprite::flashCount);
    type.Field("flashTime", &FlashSprite::flashTime);
    type.State("isFlashing", [](const FlashSprite& f) { return f.isFlashing(); });
}

void FlashSprite::OnCreate() {
    directionalSprites = gameObject()->GetComponentInChildren<DirectionalSprites>(true);
    // From its authored sprites: the directional sprites may be made after this component.
    if (DirectionalSprites* ds = directionalSprites.get()) originalSprites = {ds->up, ds->right, ds->down, ds->left};
    if (flashSprites.empty())
        Log::Warning("FlashSprite on '" + gameObject()->name() + "' has no flashSprites: its flash shows the block's own sprites");
}

bool FlashSprite::isFlashing() const { return flash_ && Engine::Get().sequences().IsRunning(flash_); }

DirectionalSprites::SpriteSet FlashSprite::FlashSet() const {
    if (flashSprites.empty()) return originalSprites;
    DirectionalSprites::SpriteSet set;
    // Two sprites a and b give a, b, b, b. The list is not empty here, so size() - 1 cannot wrap
    // round.
    for (size_t i = 0; i < set.size(); ++i) set[i] = flashSprites[std::min(i, flashSprites.size() - 1)];
    return set;
}

void FlashSprite::StartFlash() {
    if (!directionalSprites) return;
    // Stopping the old run first keeps two runs from swapping the sprites at once.
    StopSequence(flash_);
    flash_ = StartSequence(Flash());
}

Sequence FlashSprite::Flash() {
    const DirectionalSprites::SpriteSet flash = FlashSet();
    auto show = [this](const DirectionalSprites::SpriteSet& set) {
        if (DirectionalSprites* ds = directionalSprites.get()) ds->SetSprites(set);
    };
    // With updating off, DirectionalSprites stops its animators instead of playing one over the
    // swapped sprites.
    if (DirectionalSprites* ds = directionalSprites.get()) ds->updateSprites = false;
    show(originalSprites);
    // A round lasts twice flashTime: 3 rounds at 0.1 seconds take about 0.6 seconds. A count of 0
    // shows only the original set.
    for (int i = 0; i < flashCount; ++i) {
        show(flash);
        co_await WaitSeconds(flashTime);
        show(originalSprites);
        co_await WaitSeconds(flashTime);
    }
    if (DirectionalSprites* ds = directionalSprites.get()) ds->updateSprites = true;
}

}  // namespace pel
