/*
 * Turns an anchor in the camera's view into a world position and moves the object there. OnStart
 * picks the camera and remembers the starting position, of which only the depth is used later.
 * OnUpdate then skips the work while the view's pixel size matches the one last placed for, unless
 * alwaysUpdate is set.
 */
#include "worldmap/level_thumbnail_aligner.h"

#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "core/ui/rect_transform.h"
#include "worldmap/world_map_camera.h"

namespace pel {

PEL_REGISTER_COMPONENT(LevelThumbnailAligner) {
    type.Field("offset", &LevelThumbnailAligner::offset);
    type.Field("pivotX", &LevelThumbnailAligner::pivotX);
    type.Field("pivotY", &LevelThumbnailAligner::pivotY);
    type.Field("minAspectRatio", &LevelThumbnailAligner::minAspectRatio);
    type.Field("followCanvasObject", &LevelThumbnailAligner::followCanvasObject);
    type.Field("followRect", &LevelThumbnailAligner::followRect);
    type.Field("alwaysUpdate", &LevelThumbnailAligner::alwaysUpdate);
}

Camera* LevelThumbnailAligner::FindCamera() const {
    GameObject* parent = gameObject()->parent();
    Camera* c = parent ? parent->GetComponent<Camera>() : nullptr;
    return c ? c : WorldMapCamera(gameObject());
}

void LevelThumbnailAligner::OnStart() {
    cam = FindCamera();
    originalPos = position();
    // The viewport's normalised size never equals a pixel size, so the first frame always places.
    if (cam) {
        camW = cam->viewport.width;
        camH = cam->viewport.height;
    }
    if (followCanvasObject && !followRect)
        Log::Warning("LevelThumbnailAligner on '" + gameObject()->name() +
                     "': followCanvasObject is set but followRect names no interface element; placing by pivotY");
}

void LevelThumbnailAligner::OnUpdate() {
    // A camera that has gone (the level's, on the way back from a level) gives way to the one now showing.
    if (!cam) {
        cam = FindCamera();
        if (!cam) return;
        camW = camH = -1;  // placed anew for the new camera
    }
    const Rect px = cam->pixelRect();
    // Only the size is compared, so a camera that moves without resizing does not cause a new
    // placement unless alwaysUpdate is set.
    if (!alwaysUpdate && px.width == camW && px.height == camH) return;
    const Vec3 lowerLeft = cam->ViewportToWorldPoint({0, 0, 0});
    const Vec3 upperRight = cam->ViewportToWorldPoint({1, 1, 0});
    // For a view from x = -10 to 10, pivotX 0.25 and offset.x 1 this gives 1 - 10 + 20 * 0.25 =
    // -4.
    const float x = offset.x + lowerLeft.x + (upperRight.x - lowerLeft.x) * Clamp01(pivotX);
    float y = offset.y + lowerLeft.y + (upperRight.y - lowerLeft.y) * Clamp01(pivotY);
    if (followCanvasObject && followRect) {
        const Vec2 screen = followRect->screenPosition();
        y = offset.y + cam->ScreenToWorldPoint({screen.x, screen.y, 0}).y;
    }
    // Comes last so that it overrides either height: 1000 x 800 pixels is 1.25, hidden when the
    // minimum is 1.5.
    if (px.height > 0 && px.width / px.height < minAspectRatio) y = kHiddenY;
    transform().SetPosition({x, y, originalPos.z});
    camW = px.width;
    camH = px.height;
}

}  // namespace pel
