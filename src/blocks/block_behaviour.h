#pragma once
// The base of every mechanism: a component that is switched on or off.
//
// The activation contract every mechanism relies on: whoever switches a behaviour calls the hook first and
// sets the flag after the hook returns, so inside OnBeginActivate the flag is still false and inside
// OnEndActivate it is still true. Switching on an active behaviour, or off an inactive one, does nothing;
// only Toggle always flips. Hooks run synchronously and may switch other behaviours before the caller
// sets its own flag.
#include <vector>

#include "core/math.h"
#include "core/object.h"
#include "grid/map_element.h"

namespace pel {

class BlockBehaviour : public Component {
public:
    bool isActivated = false;                 // may be set on the scene object
    std::vector<MapElementRef> mapElements;   // the effect cells this behaviour put into the grid map

    void Activate();
    void Deactivate();
    void Toggle();

    // An effect element (obstacle None) in the cell of `pos`, with this behaviour's object as its source.
    void AddMapEffect(Vec2 pos, EffectType effectType);
    // Takes every element of mapElements off the map and empties the list.
    void ClearMapEffects();

    virtual void OnBeginActivate() {}
    virtual void OnEndActivate() {}

    // Switches the behaviour off for an undo, before the blocks are rebuilt. Behaviours whose switching
    // off would spread to others (a colour panel flipping every target) override it to keep quiet.
    virtual void ResetActivation() { Deactivate(); }

    // Asked before the block this behaviour rides on is pushed one cell along `dir`: a piston with its arm
    // out answers whether the arm can move along.
    virtual bool CanMoveWithBlock(Vec2 dir) const {
        (void)dir;
        return true;
    }

    void OnDisable() override { ClearMapEffects(); }
    void OnDestroy() override { ClearMapEffects(); }
};

}  // namespace pel
