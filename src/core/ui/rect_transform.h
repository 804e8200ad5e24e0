#pragma once
// The rectangle of an interface element inside its parent's rectangle.
//
// Anchors are fractions of the parent rectangle (0,0 lower-left to 1,1 upper-right). The element's size
// is (anchorMax - anchorMin) x parent size + sizeDelta, so with both anchors at one point sizeDelta is
// the size, and with anchors at the parent's corners it is how much larger than the parent it is. The
// pivot (fractions of the element itself) sits at the anchor point given by the pivot, moved by the
// anchored position.
//
// The anchored position is the object's local position (x and y), so transform tweens, shakes and code
// that moves a transform move interface elements too. The local scale scales the element and everything
// below it around its pivot. Rotation is not applied to interface elements.
#include "core/object.h"
#include "core/registry.h"
#include "core/ui/ui_layout.h"

namespace pel {

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const { return transform().localPosition().xy(); }
    void SetAnchoredPosition(Vec2 p);

    // The layout in its parent, for the present screen size.
    UiNode node() const;
    // Width and height in canvas units (before any local scale).
    Vec2 size() const { return {node().rect.width, node().rect.height}; }
    // The rectangle relative to the pivot in canvas units: x = -pivot.x * width, and so on.
    Rect rect() const;
    // On the screen, in pixels, after canvas and local scales.
    Rect screenRect() const { return node().screenRect(); }
    // The pivot on the screen, in pixels.
    Vec2 screenPosition() const { return node().screenPivot(); }
    // Moves the element so that its pivot is at that pixel / by that many pixels.
    void SetScreenPosition(Vec2 pixels);
    void Move(Vec2 pixels);
    // Sets sizeDelta so that the element is that many canvas units wide and high under its present anchors.
    void SetSize(Vec2 size);

    Vec2 localScale() const { return transform().localScale().xy(); }
    void SetLocalScale(Vec2 s) { transform().SetLocalScale({s.x, s.y, 1}); }

    Canvas* canvas() const { return FindCanvas(gameObject()); }
};

}  // namespace pel
