#pragma once
// Walking the interface: every shown element in draw order, what to draw for it, and what lies under a
// screen point. The renderer's interface pass draws CollectUiDrawItems() in order, bottom first.
#include <functional>
#include <string>
#include <vector>

#include "core/object.h"
#include "core/scene2d/sprite_ref.h"
#include "core/scene2d/text_label.h"
#include "core/ui/ui_image.h"
#include "core/ui/ui_label.h"
#include "core/ui/ui_layout.h"

namespace pel {

class Canvas;

struct UiElement {
    GameObject* object = nullptr;
    const Canvas* rootCanvas = nullptr;
    UiNode node;
    Rect screenRect;
};

// Visits, for each enabled root canvas in draw order, its object and then its children depth first (a
// child draws over its parent, a later sibling over an earlier one). Inactive objects and everything
// below a disabled nested canvas are skipped with their children.
void ForEachUiElement(const std::function<void(const UiElement&)>& visit);

enum class UiDrawKind { Image, Text };

// One thing to draw, in screen pixels. Pointers stay valid until the scene changes; read them the same
// frame.
struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    const GameObject* object = nullptr;  // null for immediate labels
    const Component* source = nullptr;   // the UiImage or TextLabel; null for immediate labels
    int canvasSortingOrder = 0;
    Rect rect;                           // images: after preserveAspect; text: the box it is laid out in
    Color color{1, 1, 1, 1};             // final colour (tint and alpha applied)

    // Images. No sprite means a plain rectangle of `color`.
    const SpriteRef* sprite = nullptr;
    ImageType imageType = ImageType::Simple;
    FillShape fill;  // the visible part in the rect's unit square (all of it unless Filled)

    // Text.
    const std::string* text = nullptr;
    const TextLabel* label = nullptr;  // for a cached layout; null for immediate labels
    TextAlign align = TextAlign::Center;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Middle;
    float fontScale = 1;  // screen pixels per font pixel
    float wrapWidth = 0;  // screen pixels; 0 = no wrapping
};

// Everything the interface draws this frame: the canvases in order, then the immediate labels.
void CollectUiDrawItems(std::vector<UiDrawItem>& out);

struct UiHit {
    GameObject* object = nullptr;  // the object of the graphic that caught the point
    Component* graphic = nullptr;
    const Canvas* rootCanvas = nullptr;
};

// The graphics that catch a screen point (enabled raycast targets of shown canvases whose rect holds it),
// topmost first.
std::vector<UiHit> RaycastUi(Vec2 screen);
GameObject* RaycastUiTopmost(Vec2 screen);

// Whether any interface element catches the point.
bool IsPointerOverUi(Vec2 screen);
// The same for the input's pointer (which also follows the first finger); false without an input system.
bool IsPointerOverUi();

}  // namespace pel
