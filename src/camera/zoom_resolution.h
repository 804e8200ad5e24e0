#pragma once
// The zoom level: an index into a list of reference resolutions for the pixel-perfect camera. It starts
// at the saved zoom setting and the zoom slider changes it; every frame the camera gets the resolution
// of the current index, so a change shows in the same frame.
#include <vector>

#include "core/object.h"

namespace pel {

class PixelPerfectCamera;

class ZoomResolution : public Component {
public:
    static inline int zoom = 2;  // index into resolutions; shared by every camera

    // ---- set on the scene object ----
    std::vector<Vec2i> resolutions;
    float step = 0, multStep = 0;     // kept for the data; unused
    int defaultX = 0, defaultY = 0;   // kept for the data; unused

    // ---- run-time state ----
    Ref<PixelPerfectCamera> pp;  // on the same object

    // Reads the saved zoom into `zoom` (what the zoom slider's load does).
    static void LoadZoomValue();
    // The resolution for the current index; an index outside the list uses the nearest entry.
    Vec2i CurrentResolution() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    int warnedIndex_ = -1;
};

}  // namespace pel
