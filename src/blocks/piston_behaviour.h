#pragma once
// A piston block: while switched on, its arm shoots one cell out in the direction the block faces, and it
// pulls back when switched off. The extended arm holds its cell in the grid map as a Solid movable element
// of the piston, so the robot can stand on it and nothing can enter it. A pushable block in the way is
// pushed and the arm follows on a later frame; against a wall, the robot or an unpushable block the piston
// keeps trying every frame. Both the piston and the cell in front must be in the placement area.
#include "blocks/movable_block_behaviour.h"
#include "core/registry.h"
#include "core/tween/easing.h"
#include "grid/map_element.h"

namespace pel {

// An easing chosen by name in data ("OutBack").
struct EaseByName {
    Ease value = Ease::OutBack;
};

template <>
struct FieldCodec<EaseByName> {
    static bool Parse(EaseByName& out, const DataValue& v, LoadContext& ctx);
    static Json Dump(const EaseByName& e) { return std::string(EaseName(e.value)); }
};

class PistonBehaviour : public MovableBlockBehaviour {
public:
    // ---- set on the scene object ----
    Ref<GameObject> extenderTop;     // the arm's head: a child at local (0, 0, 0) when contracted
    Ref<GameObject> extenderMiddle;  // the arm's shaft: a child at local (0, 0, 0.1) when contracted
    float extendTime = 0;            // seconds
    EaseByName ease;                 // easing of the extension
    float overshoot = 0;             // overshoot (or amplitude) of that easing
    float contractTime = 0;          // seconds

    // ---- run-time state ----
    MapElementRef extenderElement;   // the arm's element while it is out
    bool isExtended = false;         // the head is outside the block's cell (recomputed every frame)

    // Extends into the cell in front when it is free (or always when forced, as an undo restoring the
    // piston does); otherwise pushes the block in the way.
    void Extend(bool forceExtend);
    void Contract();
    const MapElementRef& GetExtenderElement() const { return extenderElement; }
    bool GetIsExtended() const { return isExtended; }

    // With its arm out, the piston moves only when the arm can move along.
    bool CanMoveWithBlock(Vec2 dir) const override;

    void OnUpdate() override;
    void OnEndActivate() override { Contract(); }
    void OnDestroy() override;

private:
    void RemoveExtenderElement();
};

}  // namespace pel
