#pragma once
// Keeps a preview at a fixed place in the view: an anchor inside the camera's view (0..1 from the
// lower-left corner) plus a world offset, placed again whenever the view's pixel size changes. Views
// narrower than `minAspectRatio` move the preview out of sight.
//
// With `followCanvasObject` the height comes from an interface element instead of `pivotY`: the world
// height of `followRect`'s pivot on the screen, so the preview keeps its place beside interface texts
// laid out in screen pixels. Without a `followRect` it falls back to `pivotY`.
#include "core/object.h"

namespace pel {

class Camera;
class RectTransform;

class LevelThumbnailAligner : public Component {
public:
    Vec2 offset;            // set on the scene object
    float pivotX = 0, pivotY = 0;  // set on the scene object
    float minAspectRatio = 0;      // set on the scene object
    bool followCanvasObject = false;  // set on the scene object
    Ref<RectTransform> followRect;    // set on the scene object
    bool alwaysUpdate = false;        // set on the scene object

    Ref<Camera> cam;
    float camW = 0, camH = 0;
    Vec3 originalPos;

    static constexpr float kHiddenY = -1000;

    void OnStart() override;
    void OnUpdate() override;

private:
    // The camera on the parent, else the main camera of the preview's own scene, else the main camera.
    Camera* FindCamera() const;
};

}  // namespace pel
