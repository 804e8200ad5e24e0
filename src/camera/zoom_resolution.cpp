/*
 * Passes the resolution chosen by the shared zoom index to the pixel-perfect camera on each
 * update. The index is loaded from the settings at start, and one outside the list is clamped when
 * used, not corrected in place.
 */
#include "camera/zoom_resolution.h"

#include <algorithm>

#include "core/log.h"
#include "core/registry.h"
#include "core/scene2d/camera.h"
#include "progress/settings.h"

namespace pel {

PEL_REGISTER_COMPONENT(ZoomResolution) {
    type.Field("resolutions", &ZoomResolution::resolutions);
    type.Field("step", &ZoomResolution::step);
    type.Field("multStep", &ZoomResolution::multStep);
    type.Field("defaultX", &ZoomResolution::defaultX);
    type.Field("defaultY", &ZoomResolution::defaultY);
    type.State("zoom", [](const ZoomResolution&) { return ZoomResolution::zoom; });
}

void ZoomResolution::LoadZoomValue() { zoom = Settings::GetInt(settings_keys::zoom); }

void ZoomResolution::OnCreate() {
    pp = GetComponent<PixelPerfectCamera>();
    if (resolutions.empty())
        Log::Warning("ZoomResolution on '" + gameObject()->name() + "' has no resolutions: the zoom setting does nothing");
}

// The index is static, so each instance that starts resets it to the saved value for all of them.
void ZoomResolution::OnStart() { LoadZoomValue(); }

Vec2i ZoomResolution::CurrentResolution() const {
    if (resolutions.empty()) return pp ? pp->referenceResolution : Vec2i{};
    // The empty list is handled first because the upper bound would be -1, below the lower one.
    // With 3 resolutions, zoom 5 picks index 2.
    int i = std::clamp(zoom, 0, int(resolutions.size()) - 1);
    return resolutions[size_t(i)];
}

void ZoomResolution::OnUpdate() {
    PixelPerfectCamera* p = pp.get();
    if (!p || resolutions.empty()) return;
    // Remembers the index last reported, so a bad value is not logged again every frame.
    if ((zoom < 0 || zoom >= int(resolutions.size())) && warnedIndex_ != zoom) {
        warnedIndex_ = zoom;
        Log::Warning("ZoomResolution on '" + gameObject()->name() + "': zoom " + std::to_string(zoom) + " is outside its " +
                     std::to_string(resolutions.size()) + " resolutions; using the nearest");
    }
    p->SetReferenceResolution(CurrentResolution());
}

}  // namespace pel
