/*
 * Turns anchors, pivots and local scales into rectangles on the screen. ResolveUiNode climbs from
 * an object to its outermost canvas, lays that canvas out over the view, then walks back down,
 * passing each node to LayoutChild as the parent of the next. Nothing is kept between calls, so
 * each one repeats the whole chain with the present values.
 */
#include "core/ui/ui_layout.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/application.h"
#include "core/object.h"
#include "core/ui/canvas.h"
#include "core/ui/rect_transform.h"

namespace pel {

Rect UiSpace::ToScreenRect(const Rect& r) const {
    Vec2 a = ToScreen(Vec2{r.x, r.y});
    Vec2 b = ToScreen(Vec2{r.x + r.width, r.y + r.height});
    float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0};
}

UiNode LayoutChild(const UiNode& parent, const UiAnchors& a, Vec2 position, Vec2 localScale) {
    const Rect& p = parent.rect;
    Vec2 parentSize{p.width, p.height};
    // sizeDelta is added to the span between the anchors: in a parent 200 wide, anchors 0 and 1
    // with a sizeDelta of -20 give 180, while equal anchors leave sizeDelta itself as the width.
    Vec2 size = ComponentMul(a.anchorMax - a.anchorMin, parentSize) + a.sizeDelta;
    Vec2 anchorPoint{Lerp(a.anchorMin.x, a.anchorMax.x, a.pivot.x), Lerp(a.anchorMin.y, a.anchorMax.y, a.pivot.y)};
    Vec2 pivotPos = Vec2{p.x, p.y} + ComponentMul(anchorPoint, parentSize) + position;
    Vec2 min = pivotPos - ComponentMul(a.pivot, size);

    UiNode n;
    n.rect = {min.x, min.y, size.x, size.y};
    n.pivot = a.pivot;
    // The child's space is its parent's, scaled about the pivot: parent(pivot + k * (x - pivot)).
    n.space.scale = ComponentMul(parent.space.scale, localScale);
    // Keeps the pivot where the parent puts it. With parent scale 2, parent offset 0, pivot at 100
    // and local scale 0.5, the offset is 2 * (100 - 50) = 100 and the scale 1, so the pivot lands
    // on 100 + 100 = 200, the same as 100 * 2 in the parent.
    n.space.offset = parent.space.offset + ComponentMul(parent.space.scale, pivotPos - ComponentMul(localScale, pivotPos));
    return n;
}

UiNode LayoutCanvas(const Canvas& canvas, int screenWidth, int screenHeight) {
    return LayoutCanvas(canvas, Rect{0, 0, float(screenWidth), float(screenHeight)});
}

UiNode LayoutCanvas(const Canvas& canvas, const Rect& area) {
    const int w = int(std::lround(area.width)), h = int(std::lround(area.height));
    float s = canvas.ScaleFor(w, h);
    UiNode n;
    // Dividing by the scale gives canvas units: 1920 pixels at scale 2 make a rect 960 wide.
    n.rect = {0, 0, float(std::max(w, 0)) / s, float(std::max(h, 0)) / s};
    n.space.scale = {s, s};
    n.space.offset = {area.x, area.y};
    return n;
}

UiAnchors AnchorsOf(const GameObject* o) {
    UiAnchors a;
    if (const auto* rt = o->GetComponent<RectTransform>()) {
        a.anchorMin = rt->anchorMin;
        a.anchorMax = rt->anchorMax;
        a.pivot = rt->pivot;
        a.sizeDelta = rt->sizeDelta;
    }
    return a;
}

bool ResolveUiNode(const GameObject* o, UiNode& out, const Canvas** canvasOut) {
    if (!o) return false;
    // The chain from the object up to its outermost canvas.
    std::vector<const GameObject*> chain;
    const GameObject* root = nullptr;
    for (const GameObject* g = o; g; g = g->parent()) {
        chain.push_back(g);
        // Overwritten at each canvas met, so the outermost wins; a nested canvas is then placed
        // like any other child.
        if (g->GetComponent<Canvas>()) root = g;
    }
    if (!root) return false;
    while (chain.back() != root) chain.pop_back();
    const Canvas* canvas = root->GetComponent<Canvas>();
    UiNode n = LayoutCanvas(*canvas, Application::ViewRect());
    // Starts after the root, which LayoutCanvas has already placed; for the root canvas itself the
    // loop does not run.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        const Transform& t = (*it)->transform();
        n = LayoutChild(n, AnchorsOf(*it), t.localPosition().xy(), t.localScale().xy());
    }
    out = n;
    // The nearest canvas, which under nested canvases is not the root the layout started from.
    if (canvasOut) *canvasOut = FindCanvas(o);
    return true;
}

Rect ScreenRectOf(const GameObject* o) {
    UiNode n;
    if (!ResolveUiNode(o, n)) return {};
    return n.screenRect();
}

Canvas* FindCanvas(const GameObject* o) {
    for (const GameObject* g = o; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool IsOnShownCanvas(const GameObject* o) {
    if (!o || o->IsDestroyed() || !o->activeInHierarchy()) return false;
    bool any = false;
    for (const GameObject* g = o; g; g = g->parent())
        if (auto* c = g->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            any = true;
        }
    return any;
}

}  // namespace pel
