#pragma once
// A small radial progress display: SetFill(0..1) maps onto the image's radial fill so that nothing shows
// up to about 0.41 and the ring is whole from about 0.95 (the quick start and end read as "nothing yet"
// and "done"). Interface data drives it.
#include "core/math.h"
#include "core/object.h"
#include "core/ui/ui_image.h"

namespace pel {

class RadialBar : public Component {
public:
    Ref<UiImage> image;  // a radially filled image on the same object, fetched before the first frame

    void SetFill(float amount);
    void SetPosition(Vec2 pos);

    void OnStart() override;
};

}  // namespace pel
