#pragma once
// The colour registry: every red or blue mechanism (a gate, a piston) registers its behaviour here under
// its colour, and the colour activators (floor panels, receptors) flip a whole colour at once. A flip
// toggles every registered target of that colour, so two flips of one colour cancel out. One registry
// lives in the level-common scene, reached through `instance`.
#include <cstdint>
#include <vector>

#include "core/object.h"
#include "core/registry.h"

namespace pel {

class BlockBehaviour;

class ActivatorTargets : public Component {
public:
    enum class ActivatorType : int32_t { RED = 0, BLUE = 1 };

    struct Activator {
        ActivatorType Type = ActivatorType::RED;
        Ref<BlockBehaviour> Behaviour;
    };

    static Ref<ActivatorTargets> instance;

    // In registration order; the same behaviour may be listed more than once (and is then toggled once per
    // entry on every flip).
    std::vector<Activator> activatorTargets;

    void AddTarget(BlockBehaviour* behaviour, ActivatorType type);
    // Every entry of this behaviour.
    void RemoveTarget(const BlockBehaviour* behaviour);
    // The scene objects of the targets of that colour, in registration order.
    std::vector<GameObject*> GetTargets(ActivatorType type) const;
    // Toggles every target of that colour in registration order. A target's hook may itself flip a colour;
    // that flip runs nested inside this one.
    void ToggleColor(ActivatorType type);

    void OnCreate() override;

    // Flips nested deeper than this are refused: a colour activator registered as a target of its own
    // colour would otherwise flip itself for ever.
    static constexpr int kMaxNestedFlips = 16;

private:
    int flipDepth_ = 0;
};

using ActivatorType = ActivatorTargets::ActivatorType;

PEL_ENUM_NAMES(ActivatorTargets::ActivatorType, {"RED", ActivatorTargets::ActivatorType::RED},
               {"BLUE", ActivatorTargets::ActivatorType::BLUE})

}  // namespace pel
