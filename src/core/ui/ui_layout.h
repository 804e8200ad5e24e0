#pragma once
// How interface rectangles are placed. Every element lives in the space of its parent: canvas units,
// scaled by the canvas to screen pixels and by the local scale of every ancestor around its pivot.
// Screen pixels have their origin at the lower-left corner and y up, like the pointer.
#include "core/math.h"

namespace pel {

class Canvas;
class GameObject;
class RectTransform;

inline Vec2 ComponentMul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
inline Vec2 ComponentDiv(Vec2 a, Vec2 b) { return {b.x != 0 ? a.x / b.x : 0, b.y != 0 ? a.y / b.y : 0}; }

// Maps an element's local coordinates to screen pixels: screen = offset + local * scale.
struct UiSpace {
    Vec2 scale{1, 1};
    Vec2 offset{};
    Vec2 ToScreen(Vec2 p) const { return offset + ComponentMul(p, scale); }
    Vec2 ToLocal(Vec2 screen) const { return ComponentDiv(screen - offset, scale); }
    // A local rectangle on the screen, with positive width and height even under a mirroring scale.
    Rect ToScreenRect(const Rect& r) const;
};

// One laid-out element: its rectangle in its own local space, and that space on the screen.
struct UiNode {
    Rect rect;
    UiSpace space;
    Vec2 pivot{0.5f, 0.5f};  // the point (0..1 of the rect) that local scale keeps in place
    Rect screenRect() const { return space.ToScreenRect(rect); }
    Vec2 screenPivot() const { return space.ToScreen({rect.x + rect.width * pivot.x, rect.y + rect.height * pivot.y}); }
};

// The layout inputs of one element. An object without a RectTransform fills its parent.
struct UiAnchors {
    Vec2 anchorMin{0, 0};
    Vec2 anchorMax{1, 1};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{0, 0};
};

// Places a child inside its parent. `position` is the child's anchored position and `localScale` the
// scale it applies (around its pivot) to itself and everything below it.
UiNode LayoutChild(const UiNode& parent, const UiAnchors& a, Vec2 position, Vec2 localScale);

// The node of a canvas that fills the screen (width x height pixels).
UiNode LayoutCanvas(const Canvas& canvas, int screenWidth, int screenHeight);
// A canvas over `area` of the screen (the framed view, Application::ViewRect(), in the game).
UiNode LayoutCanvas(const Canvas& canvas, const Rect& area);

// Lays out the chain from the object's canvas down to the object, for the present screen size. False
// when the object is not under a canvas.
bool ResolveUiNode(const GameObject* o, UiNode& out, const Canvas** canvas = nullptr);

// The layout inputs of an object: its RectTransform's, or "fill the parent".
UiAnchors AnchorsOf(const GameObject* o);

// The rectangle of an object on the screen; an empty rect when it is not under a canvas.
Rect ScreenRectOf(const GameObject* o);

// The canvas an object is drawn on (its nearest canvas, itself included); null when there is none.
Canvas* FindCanvas(const GameObject* o);
// Active in the hierarchy, under at least one canvas, and every canvas above it enabled.
bool IsOnShownCanvas(const GameObject* o);

}  // namespace pel
