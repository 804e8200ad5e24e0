/*
 * Works out where an image is drawn within its element's rectangle and which part of it is
 * visible, leaving the drawing itself to the caller.
 */
#include "core/ui/ui_image.h"

#include "core/ui/rect_transform.h"

namespace pel {

PEL_REGISTER_COMPONENT(UiImage) {
    type.Field("sprite", &UiImage::sprite);
    type.Field("color", &UiImage::color);
    type.Field("raycastTarget", &UiImage::raycastTarget);
    type.Field("preserveAspect", &UiImage::preserveAspect);
    type.Field("type", &UiImage::type);
    type.Field("fillMethod", &UiImage::fillMethod);
    type.Field("fillOrigin", &UiImage::fillOrigin);
    type.Field("fillAmount", &UiImage::fillAmount);
    type.Field("fillClockwise", &UiImage::fillClockwise);
}

RectTransform* UiImage::rectTransform() const { return GetComponent<RectTransform>(); }

Rect UiImage::DrawRect(const Rect& r, Vec2 pivot) const {
    // Sliced images and plain colour rectangles fill the whole box even when preserveAspect is
    // set.
    if (!preserveAspect || type == ImageType::Sliced || sprite.empty()) return r;
    Vec2 s = spriteSize ? spriteSize(sprite) : Vec2{1, 1};
    if (s.x <= 0 || s.y <= 0 || r.width <= 0 || r.height <= 0) return r;
    float spriteAspect = s.x / s.y;
    Rect out = r;
    // The box is wider than the sprite, so height limits the size. A square sprite in a 200 by 100
    // box becomes 100 wide, and a pivot of 0.5 moves it right by 50.
    if (r.width / r.height > spriteAspect) {
        out.width = r.height * spriteAspect;
        out.x += (r.width - out.width) * pivot.x;
    } else {
        out.height = r.width / spriteAspect;
        out.y += (r.height - out.height) * pivot.y;
    }
    return out;
}

FillShape UiImage::fillShape() const {
    // Other types ignore the fill fields, so a leftover fillAmount does not cut them.
    if (type != ImageType::Filled) return ComputeFill(FillMethod::Horizontal, 0, 1, true);
    return ComputeFill(fillMethod, fillOrigin, fillAmount, fillClockwise);
}

}  // namespace pel
