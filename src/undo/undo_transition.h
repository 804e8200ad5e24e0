#pragma once
// The wipe of an undo: a band that sweeps across the view from the right edge to the left on every
// restore, so the instant in which every block is destroyed and rebuilt is not seen bare. Its sprites
// are the children of this object; they are hidden except while a sweep runs. A new undo during a sweep
// restarts it from the right edge, and the wipe hides only when the last sweep completes.
//
// Put it under a parent that stands at world x 0 (the camera rig): it writes its local x and moves its
// world x.
#include <vector>

#include "core/object.h"
#include "environment/authored_curve.h"

namespace pel {

class Camera;
class SpriteRenderer;

class UndoTransition : public Component {
public:
    // ---- set on the scene object ----
    float tweenTime = 0;  // seconds of one sweep
    AuthoredCurve curve;

    Ref<Camera> cam;  // the main camera, looked up when first needed
    std::vector<Ref<SpriteRenderer>> spriteRenderers;  // every renderer among the children

    // Plays the sweep once (an undo).
    void Begin();
    void Show();
    void Hide();

    void OnStart() override;

private:
    void Gather();
    bool gathered_ = false;
};

}  // namespace pel
