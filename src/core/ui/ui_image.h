#pragma once
// A picture on the interface: a sprite stretched over its object's rectangle (a plain colour rectangle
// when there is no sprite), tinted by `color`. Filled images show only part of the sprite, `fillAmount`
// of it, uncovered in the way `fillMethod` says (see image_fill.h).
//
// `raycastTarget` decides whether the image catches the pointer; a caught pointer reaches the interface
// controls on the image's object and its parents, and the world below does not see it (IsPointerOverUi).
#include <functional>

#include "core/object.h"
#include "core/registry.h"
#include "core/scene2d/sprite_ref.h"
#include "core/ui/image_fill.h"

namespace pel {

class RectTransform;

enum class ImageType { Simple, Sliced, Filled };
PEL_ENUM_NAMES(ImageType, {"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Filled", ImageType::Filled})

class UiImage : public Component {
public:
    SpriteRef sprite;
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    bool preserveAspect = false;  // Simple and Filled: fit the sprite's shape inside the rect
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;

    // Multiplies `color` when drawn: a control's highlight, pressed and disabled looks. Not authored.
    Color tint{1, 1, 1, 1};

    Color drawColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }
    void SetAlpha(float a) { color.a = a; }

    RectTransform* rectTransform() const;
    // Where the sprite is drawn inside a screen rect: the rect itself, or with preserveAspect the largest
    // rect of the sprite's shape that fits, placed by the element's pivot.
    Rect DrawRect(const Rect& screenRect, Vec2 pivot = {0.5f, 0.5f}) const;
    // The fill polygon for a Filled image; the whole unit square otherwise.
    FillShape fillShape() const;

    // Pixel size of a sprite by name; the drawing layer installs it. Without it every sprite is square.
    static inline std::function<Vec2(const SpriteRef&)> spriteSize;
};

}  // namespace pel
