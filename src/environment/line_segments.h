#pragma once
// A wobbly energy line from this object towards a target, drawn as a chain of sprite segments. It leaves
// its start at the target's bearing, wanders and sags by noise and a sine, and is pulled ever harder
// towards the target as it nears it; segments past the target are hidden. The colour beams of the
// activators and the duplicator's links are lines like this, handed out by the effect pool.
//
// The first segment is the prototype (a child whose pivot is at its base and that extends segmentLength
// along its local up); more are made from it on demand, up to kMaxSegments in all, and reused.
#include <vector>

#include "core/object.h"

namespace pel {

class LineSegments : public Component {
public:
    static constexpr int kMaxSegments = 35;

    // ---- set on the scene object ----
    float segmentLength = 0;
    float noiseMaxAmount = 0;  // degrees
    float noiseSpeed = 0;
    float noisePow = 0;
    float noiseSegmentTimeOffset = 0;
    float sine1Amp = 0;  // degrees
    float sine1Speed = 0;
    float sine1SegmentTimeOffset = 0;
    float relativePosPow = 0;
    float joltTime = 0;  // seconds during which the animation clock races ahead after enabling
    float joltStrength = 0;
    float sagAmount = 0;
    float sagPow = 0;  // kept for the data; the sag is linear
    float seed = 0;    // set by the owner so that neighbouring lines differ
    Ref<GameObject> target;            // set by the owner; none hides nothing and keeps the end at the start
    Ref<GameObject> segmentPrototype;  // the first segment
    Ref<GameObject> particles;         // an emitter kept at the line's end

    // ---- run-time state ----
    std::vector<Ref<GameObject>> segments;  // the prototype first, then the made ones
    float startTime = 0;

    // Segments active in the chain right now (the prototype included).
    int activeSegmentCount() const;

    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

private:
    GameObject* SegmentAt(int k);
};

}  // namespace pel
